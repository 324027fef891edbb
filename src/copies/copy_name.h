// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

// The local date and time a copy was made, to the second.
struct CopyStamp {
  int year = 0;
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;
  int second = 0;

  auto operator<=>(const CopyStamp&) const = default;

  // The local time now.
  static CopyStamp Now();
  // "05/03/2024 14:30:00", as the program writes dates.
  std::string Text() const;
};

// The name of the copy of data file `stem` (the file name without ".db") made at
// `stamp`: "Dunro_2024-03-05_14-30-00.db". Such names sort in time order and
// need no quoting in a shell.
std::string CopyFileName(std::string_view stem, const CopyStamp& stamp);

// The stamp of a copy's file name for data file `stem`; none for any other name
// (other files in the folder are never taken for copies).
std::optional<CopyStamp> ParseCopyFileName(std::string_view stem, std::string_view fileName);

// The stem of a data file path: its file name without a final ".db".
std::string DataFileStem(std::string_view dataPath);
