// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_date.h"

#include <cstdio>

namespace {

std::string_view DatePart(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (const size_t blank = text.find(' '); blank != std::string_view::npos) {
    // Only a time may follow the date.
    for (char c : text.substr(blank + 1))
      if (!(c == ':' || c == ' ' || c == '.' || (c >= '0' && c <= '9'))) return {};
    text = text.substr(0, blank);
  }
  return text;
}

// Reads `min` to `max` digits from the front of `text`.
std::optional<int> Digits(std::string_view& text, size_t min, size_t max) {
  size_t count = 0;
  int value = 0;
  while (count < text.size() && count < max && text[count] >= '0' && text[count] <= '9') {
    value = value * 10 + (text[count] - '0');
    ++count;
  }
  if (count < min) return std::nullopt;
  text.remove_prefix(count);
  return value;
}

bool Separator(std::string_view& text, char separator) {
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

const char* DateFormName(DateForm form) {
  switch (form) {
    case DateForm::DdMmYyyy: return "dd/mm/aaaa";
    case DateForm::DdMmYy: return "dd-mm-aa";
    case DateForm::YyyyMmDd: return "aaaa-mm-dd";
    case DateForm::DMYyyy: return "d/m/aaaa";
  }
  return "";
}

std::optional<std::string> StoredDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || year > 9998 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const int last = kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
  if (day > last) return std::nullopt;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return std::string(buffer);
}

std::optional<std::string> ParseStatementDate(std::string_view text, DateForm form) {
  std::string_view rest = DatePart(text);
  std::optional<int> day, month, year;
  switch (form) {
    case DateForm::DdMmYyyy:
      day = Digits(rest, 2, 2);
      if (!day || !Separator(rest, '/')) return std::nullopt;
      month = Digits(rest, 2, 2);
      if (!month || !Separator(rest, '/')) return std::nullopt;
      year = Digits(rest, 4, 4);
      break;
    case DateForm::DdMmYy:
      day = Digits(rest, 2, 2);
      if (!day || !Separator(rest, '-')) return std::nullopt;
      month = Digits(rest, 2, 2);
      if (!month || !Separator(rest, '-')) return std::nullopt;
      year = Digits(rest, 2, 2);
      if (year) *year += *year < 70 ? 2000 : 1900;
      break;
    case DateForm::YyyyMmDd:
      year = Digits(rest, 4, 4);
      if (!year || !Separator(rest, '-')) return std::nullopt;
      month = Digits(rest, 2, 2);
      if (!month || !Separator(rest, '-')) return std::nullopt;
      day = Digits(rest, 2, 2);
      break;
    case DateForm::DMYyyy:
      day = Digits(rest, 1, 2);
      if (!day || !Separator(rest, '/')) return std::nullopt;
      month = Digits(rest, 1, 2);
      if (!month || !Separator(rest, '/')) return std::nullopt;
      year = Digits(rest, 4, 4);
      break;
  }
  if (!day || !month || !year || !rest.empty()) return std::nullopt;
  return StoredDate(*year, *month, *day);
}
