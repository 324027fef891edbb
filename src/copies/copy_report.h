// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "copies/copy_folder.h"
#include "copies/copy_name.h"

// One copy of a data file as `dunro-cli copies` lists it.
struct CopyReport {
  std::string path;
  CopyStamp stamp;
  std::uintmax_t size = 0;                 // bytes
  std::optional<std::int64_t> transactions;  // none when the copy cannot be read
  // "ok" when SQLite's integrity check passes; else its first finding, or why
  // the copy could not be opened.
  std::string integrity;
};

// The copies of the data file in both folders (FindCopies), newest first, each
// opened for reading only (never written) and checked.
std::vector<CopyReport> ReportCopies(const CopyFolders& folders);
