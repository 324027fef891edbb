// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/date_text.h"

#include <cstdio>
#include <ctime>

namespace {

// The characters [start, start + count) of text, cut to what is there.
std::string_view Piece(std::string_view text, size_t start, size_t count) {
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

// The last `count` characters, or the whole text when it is shorter.
std::string_view Tail(std::string_view text, size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

}  // namespace

std::string ToStoredDate(std::string_view fieldDate) {
  if (fieldDate.empty()) return {};
  std::string result;
  result.append(Tail(fieldDate, 4)).append("-").append(Piece(fieldDate, 3, 2)).append("-").append(Piece(fieldDate, 0, 2));
  return result;
}

std::string ToFieldDate(std::string_view storedDate) {
  if (storedDate.empty()) return {};
  std::string result;
  result.append(Tail(storedDate, 2)).append("-").append(Piece(storedDate, 5, 2)).append("-").append(Piece(storedDate, 0, 4));
  return result;
}

std::string FieldDateText(int day, int month, int year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%d", day, month, year);
  return buffer;
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FieldDateText(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}
