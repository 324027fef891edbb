// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/copy_name.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

namespace {

// Writes and reads the file names that carry a copy's date and time, and formats that stamp as
// text. Both name forms are parsed by ParseNamed, which checks the frame of the name before
// ParseStamp reads its fixed positions; they differ only in separator and in the prefix the caller
// gives. New names are built from the same separator and extension the parser expects, so changing
// either constant would leave existing copies unrecognised.
constexpr std::string_view kExtension = ".db";
// "2024-03-05_14-30-00"
constexpr size_t kStampLength = 19;
// Between the data file's name and the stamp.
constexpr char kSeparator = '-';
constexpr char kOldSeparator = '_';

bool ReadNumber(std::string_view text, size_t at, size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  // Checked character by character because from_chars alone would accept a minus sign and would
  // stop quietly at the first other character, reading "1x" as 1.
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, value);
  return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool DaysFit(const CopyStamp& s) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Has to come before the table lookup, which month 0 or 13 would take out of bounds.
  if (s.month < 1 || s.month > 12) return false;
  const int days = kDays[s.month - 1] + (s.month == 2 && IsLeapYear(s.year) ? 1 : 0);
  // The time parts need no lower bound here, as ReadNumber lets no sign through. Second 60 passes,
  // which tm_sec may hold for a leap second.
  return s.year >= 1 && s.day >= 1 && s.day <= days && s.hour <= 23 && s.minute <= 59 && s.second <= 60;
}

// "YYYY-MM-DD_hh-mm-ss" with a real date and time.
std::optional<CopyStamp> ParseStamp(std::string_view stamp) {
  // The marks are indexed without a bounds check, so the text must have all 19 characters; the
  // length test in ParseNamed ensures it.
  static constexpr std::pair<size_t, char> kMarks[] = {{4, '-'}, {7, '-'}, {10, '_'}, {13, '-'}, {16, '-'}};
  for (const auto& [at, mark] : kMarks)
    if (stamp[at] != mark) return std::nullopt;
  CopyStamp s;
  if (!ReadNumber(stamp, 0, 4, s.year) || !ReadNumber(stamp, 5, 2, s.month) || !ReadNumber(stamp, 8, 2, s.day) ||
      !ReadNumber(stamp, 11, 2, s.hour) || !ReadNumber(stamp, 14, 2, s.minute) || !ReadNumber(stamp, 17, 2, s.second))
    return std::nullopt;
  if (!DaysFit(s)) return std::nullopt;
  return s;
}

// `prefix`, `separator`, a stamp and ".db".
std::optional<CopyStamp> ParseNamed(std::string_view prefix, char separator, std::string_view name) {
  // The exact length is tested first, which makes the index of the separator valid. For "Dunro.db"
  // it is 8 + 1 + 19 + 3 = 31 characters.
  if (name.size() != prefix.size() + 1 + kStampLength + kExtension.size() || !name.starts_with(prefix) ||
      name[prefix.size()] != separator || !name.ends_with(kExtension))
    return std::nullopt;
  return ParseStamp(name.substr(prefix.size() + 1, kStampLength));
}

}  // namespace

CopyStamp CopyStamp::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string CopyStamp::Text() const {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", day, month, year, hour, minute, second);
  return text;
}

std::string CopyStamp::IsoText() const {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

std::string CopyFileName(std::string_view fileName, const CopyStamp& s) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%c%04d-%02d-%02d_%02d-%02d-%02d", kSeparator, s.year, s.month, s.day, s.hour,
                s.minute, s.second);
  return std::string(fileName) + stamp + std::string(kExtension);
}

std::optional<CopyStamp> ParseCopyFileName(std::string_view fileName, std::string_view name) {
  return ParseNamed(fileName, kSeparator, name);
}

std::optional<CopyStamp> ParseOldCopyFileName(std::string_view stem, std::string_view name) {
  return ParseNamed(stem, kOldSeparator, name);
}

bool IsAnyCopyFileName(std::string_view name) {
  constexpr size_t kSuffix = 1 + kStampLength + kExtension.size();
  // The prefix is whatever stands before the last 23 characters: "Dunro_2024-03-05_14-30-00.db"
  // has 28, which leaves "Dunro". A name with nothing before the separator is refused.
  if (name.size() <= kSuffix) return false;
  const std::string_view prefix = name.substr(0, name.size() - kSuffix);
  return ParseCopyFileName(prefix, name) || ParseOldCopyFileName(prefix, name);
}

std::string DataFileStem(std::string_view dataPath) {
  std::string name = std::filesystem::path(dataPath).filename().string();
  // A file named just ".db" keeps its name, so the stem does not become empty.
  if (name.size() > kExtension.size() && name.ends_with(kExtension)) name.resize(name.size() - kExtension.size());
  return name;
}
