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
  // "2024-03-05 14:30:00", as dunro-cli writes dates.
  std::string IsoText() const;
};

// The name of the copy of the data file named `fileName` (its whole file name)
// made at `stamp`: "Dunro.db-2024-03-05_14-30-00.db". Such names sort in time
// order, need no quoting in a shell, and the copies of "Dunro.db" and of
// "Dunro" never share one.
std::string CopyFileName(std::string_view fileName, const CopyStamp& stamp);

// The stamp of a copy's name for the data file named `fileName`; none for any
// other name, and for a date that is no real day (other files in the folder
// are never taken for copies).
std::optional<CopyStamp> ParseCopyFileName(std::string_view fileName, std::string_view name);

// The same for the names copies had before: the data file's name without
// ".db", then "_" and the stamp ("Dunro_2024-03-05_14-30-00.db"), the same for
// "Dunro.db" and for "Dunro". `stem` is DataFileStem of the data file.
std::optional<CopyStamp> ParseOldCopyFileName(std::string_view stem, std::string_view name);

// True when `name` is a copy's name of either form, whatever its data file.
bool IsAnyCopyFileName(std::string_view name);

// The stem of a data file path: its file name without a final ".db".
std::string DataFileStem(std::string_view dataPath);
