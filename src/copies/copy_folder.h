// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "copies/copy_name.h"

struct DatabaseLocation;

inline constexpr const char* kCopyFolderName = "copias";

// The two places the copies of one data file can be in.
struct CopyFolders {
  // "copias" in the data file's own folder.
  std::string beside;
  // Under the user's data folder, for a data file whose folder cannot be written:
  // <data home>/copias/<file name>-<16 hex digits of its full path>, so the
  // copies of different files never mix.
  std::string fallback;
};

// The copy folders of the data file at `dataPath` (links resolved, so one file
// always finds the same folders).
CopyFolders CopyFoldersFor(const std::string& dataPath, const DatabaseLocation& location);

// Returns the folder new copies go to, created when missing: the one beside the
// file when it exists and can be written or can be made there, else the fallback.
// Returns the empty text when neither can be made.
std::string MakeCopyFolder(const CopyFolders& folders);

// One copy found in a folder.
struct FoundCopy {
  std::string path;
  CopyStamp stamp;
};

// The copies of data file `stem` in `folder`, oldest first; none when the folder
// is missing. Files of other names are left out.
std::vector<FoundCopy> FindCopies(const std::string& folder, const std::string& stem);

// True when the data file is itself a copy (a copy's name in a folder named
// "copias"): opening one to look at it makes no copy of the copy.
bool IsCopyFile(const std::string& dataPath);
