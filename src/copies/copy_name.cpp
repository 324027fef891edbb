// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/copy_name.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr std::string_view kExtension = ".db";
// "_2024-03-05_14-30-00"
constexpr size_t kStampLength = 20;

bool ReadNumber(std::string_view text, size_t at, size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, value);
  return true;
}

bool DaysFit(const CopyStamp& s) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return s.month >= 1 && s.month <= 12 && s.day >= 1 && s.day <= kDays[s.month - 1] && s.hour <= 23 &&
         s.minute <= 59 && s.second <= 60;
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

std::string CopyFileName(std::string_view stem, const CopyStamp& s) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "_%04d-%02d-%02d_%02d-%02d-%02d", s.year, s.month, s.day, s.hour, s.minute,
                s.second);
  return std::string(stem) + stamp + std::string(kExtension);
}

std::optional<CopyStamp> ParseCopyFileName(std::string_view stem, std::string_view name) {
  if (name.size() != stem.size() + kStampLength + kExtension.size() || !name.starts_with(stem) ||
      !name.ends_with(kExtension))
    return std::nullopt;
  const std::string_view stamp = name.substr(stem.size(), kStampLength);
  // Separators at fixed places: "_YYYY-MM-DD_hh-mm-ss"
  static constexpr std::pair<size_t, char> kMarks[] = {{0, '_'}, {5, '-'}, {8, '-'}, {11, '_'}, {14, '-'}, {17, '-'}};
  for (const auto& [at, mark] : kMarks)
    if (stamp[at] != mark) return std::nullopt;
  CopyStamp s;
  if (!ReadNumber(stamp, 1, 4, s.year) || !ReadNumber(stamp, 6, 2, s.month) || !ReadNumber(stamp, 9, 2, s.day) ||
      !ReadNumber(stamp, 12, 2, s.hour) || !ReadNumber(stamp, 15, 2, s.minute) || !ReadNumber(stamp, 18, 2, s.second))
    return std::nullopt;
  if (!DaysFit(s)) return std::nullopt;
  return s;
}

std::string DataFileStem(std::string_view dataPath) {
  std::string name = std::filesystem::path(dataPath).filename().string();
  if (name.size() > kExtension.size() && name.ends_with(kExtension)) name.resize(name.size() - kExtension.size());
  return name;
}
