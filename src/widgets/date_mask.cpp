// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/date_mask.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>

namespace date_mask {
namespace {

std::string EnvironmentTimeLocale() {
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Skips the conversions and their flags; the first other character is the separator.
char SeparatorOfDateFormat(const char* format) {
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p == '%') {
      ++p;
      while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#') ++p;
      if (*p == '\0') break;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x80) return '/';  // a multi-byte character cannot be one mask place
    if (!IsAsciiLetter(*p) && *p != ' ' && *p != '\t') return *p;
  }
  return '/';
}

namespace {

// True when the digits typed so far (`prefix`) begin the `width`-digit text of `value`.
bool Begins(int value, int width, std::string_view prefix) {
  char digits[4];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return std::string_view(digits, static_cast<size_t>(width)).substr(0, prefix.size()) == prefix;
}

}  // namespace

char DateSeparatorOfLocale(const std::string& localeName) {
  // A private locale object leaves the process's own locale untouched.
  locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return '/';
  const char separator = SeparatorOfDateFormat(nl_langinfo_l(D_FMT, locale));
  freelocale(locale);
  return separator;
}

char LocaleDateSeparator() { return DateSeparatorOfLocale(EnvironmentTimeLocale()); }

bool IsValidDate(int day, int month, int year) {
  if (year < 1900 || year > 9998 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = (month == 2 && leap) ? 29 : kDays[month - 1];
  return day <= last;
}

namespace {

constexpr size_t kPartLength[] = {2, 2, 4};

bool IsSeparatorLike(char c, char separator) {
  return c == separator || c == '/' || c == '-' || c == '.' || c == ' ';
}

// The field's text in its parts; `count` of them are present (the separators
// plus one), the others are empty.
struct Parts {
  std::string part[3];
  size_t count = 1;

  size_t Start(size_t p) const {
    size_t start = 0;
    for (size_t i = 0; i < p; ++i) start += part[i].size() + 1;
    return start;
  }
  size_t End(size_t p) const { return Start(p) + part[p].size(); }
  // The part the cursor stands in: at its start, inside or at its end.
  size_t At(size_t cursor) const {
    for (size_t p = 0; p + 1 < count; ++p)
      if (cursor <= End(p)) return p;
    return count - 1;
  }
  std::string Join(char separator) const {
    std::string text = part[0];
    for (size_t p = 1; p < count; ++p) text += separator + part[p];
    return text;
  }
};

// The parts of a text the field holds: digits and its own separator only.
std::optional<Parts> Split(std::string_view text, char separator) {
  Parts parts;
  for (const char c : text) {
    if (c == separator) {
      if (parts.count == 3) return std::nullopt;
      ++parts.count;
    } else if (IsDigit(c) && parts.part[parts.count - 1].size() < kPartLength[parts.count - 1]) {
      parts.part[parts.count - 1] += c;
    } else {
      return std::nullopt;
    }
  }
  return parts;
}

// The selection's digits removed; its separators stay, so no part moves.
std::string WithoutDigits(std::string_view text, size_t from, size_t to) {
  std::string result(text.substr(0, from));
  for (size_t i = from; i < to && i < text.size(); ++i)
    if (!IsDigit(text[i])) result += text[i];
  if (to < text.size()) result += text.substr(to);
  return result;
}

// Parts left empty at the end go with their separators.
void DropEmptyTail(Parts& parts) {
  while (parts.count > 1 && parts.part[parts.count - 1].empty()) --parts.count;
}

// The texts a part may still become: typed on to its full length or, for a
// day or a month of one digit, given its leading zero.
bool Completes(int value, size_t width, const std::string& typed) {
  if (Begins(value, static_cast<int>(width), typed)) return true;
  return width == 2 && typed.size() == 1 && value == typed[0] - '0';
}

}  // namespace

DateState Classify(std::string_view text, char separator) {
  if (text.empty()) return DateState::Empty;
  const std::optional<Parts> parts = Split(text, separator);
  if (!parts) return DateState::Impossible;
  const std::string& day = parts->part[0];
  const std::string& month = parts->part[1];
  const std::string& year = parts->part[2];
  // The years that begin with the typed year digits form one range.
  int first = 0;
  int last = 0;
  for (size_t i = 0; i < 4; ++i) {
    const int digit = i < year.size() ? year[i] - '0' : -1;
    first = first * 10 + (digit < 0 ? 0 : digit);
    last = last * 10 + (digit < 0 ? 9 : digit);
  }
  first = std::max(first, 1900);
  last = std::min(last, 9998);
  // Some completion of the typed digits must be a real day.
  for (int d = 1; d <= 31; ++d) {
    if (!Completes(d, 2, day)) continue;
    for (int m = 1; m <= 12; ++m) {
      if (!Completes(m, 2, month)) continue;
      for (int y = first; y <= last; ++y) {
        if (!IsValidDate(d, m, y)) continue;
        const bool complete = day.size() == 2 && month.size() == 2 && year.size() == 4;
        return complete ? DateState::Complete : DateState::Incomplete;
      }
    }
  }
  return DateState::Impossible;
}

namespace {

// Day, month and year of "DD?MM?YYYY" with any one character (UTF-8) as
// separator; false for another shape.
bool ReadDateShape(std::string_view text, int (&numbers)[3]) {
  size_t at = 0;
  for (size_t p = 0; p < 3; ++p) {
    numbers[p] = 0;
    if (p > 0) {
      if (at >= text.size() || IsDigit(text[at])) return false;
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    for (size_t i = 0; i < kPartLength[p]; ++i, ++at) {
      if (at >= text.size() || !IsDigit(text[at])) return false;
      numbers[p] = numbers[p] * 10 + (text[at] - '0');
    }
  }
  return at == text.size();
}

}  // namespace

bool HasDateShape(std::string_view text) {
  int numbers[3];
  return ReadDateShape(text, numbers);
}

bool IsCompleteDate(std::string_view text) {
  int numbers[3];
  return ReadDateShape(text, numbers) && IsValidDate(numbers[0], numbers[1], numbers[2]);
}

bool IsYearFirstPrefix(std::string_view text) {
  if (text.size() < 5 || text[4] != '-') return false;
  for (size_t i = 0; i < 4; ++i)
    if (!IsDigit(text[i])) return false;
  size_t part = 0;  // digits of the month or day being read
  bool day = false;
  for (size_t i = 5; i < text.size(); ++i) {
    if (text[i] == '-' && !day && part > 0) {
      day = true;
      part = 0;
    } else if (IsDigit(text[i]) && part < 2) {
      ++part;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<std::string> FromYearFirst(std::string_view text, char separator) {
  if (!IsYearFirstPrefix(text)) return std::nullopt;
  const size_t second = text.find('-', 5);
  if (second == std::string_view::npos || second + 1 == text.size()) return std::nullopt;
  const auto padded = [](std::string_view digits) { return digits.size() == 1 ? "0" + std::string(digits) : std::string(digits); };
  const std::string day = padded(text.substr(second + 1));
  const std::string month = padded(text.substr(5, second - 5));
  std::string field = day + separator + month + separator + std::string(text.substr(0, 4));
  if (Classify(field, separator) != DateState::Complete) return std::nullopt;
  return field;
}

std::optional<std::string> Normalize(std::string_view text, char separator) {
  if (std::optional<std::string> yearFirst = FromYearFirst(text, separator)) return yearFirst;
  Parts parts;
  for (const char c : text) {
    std::string& part = parts.part[parts.count - 1];
    if (IsSeparatorLike(c, separator)) {
      if (parts.count == 3 || part.empty()) return std::nullopt;
      if (part.size() == 1) part.insert(part.begin(), '0');
      ++parts.count;
    } else if (!IsDigit(c)) {
      return std::nullopt;
    } else if (part.size() < kPartLength[parts.count - 1]) {
      part += c;
    } else if (parts.count < 3) {
      // Digits typed on past a full part begin the next one.
      parts.part[parts.count++] += c;
    } else {
      return std::nullopt;
    }
  }
  return parts.Join(separator);
}

std::optional<DateEdit> TypeDigit(std::string_view text, size_t from, size_t to, char digit, char separator) {
  const std::string rest = from < to ? WithoutDigits(text, from, to) : std::string(text);
  std::optional<Parts> parts = Split(rest, separator);
  if (!parts || !IsDigit(digit)) return std::nullopt;
  size_t cursor = std::min(from, rest.size());
  size_t p = parts->At(cursor);
  for (;;) {
    std::string& part = parts->part[p];
    const size_t offset = cursor - parts->Start(p);
    if (part.size() < kPartLength[p]) {
      part.insert(part.begin() + static_cast<std::ptrdiff_t>(offset), digit);
      return DateEdit{parts->Join(separator), cursor + 1};
    }
    if (offset < part.size()) {
      part[offset] = digit;
      return DateEdit{parts->Join(separator), cursor + 1};
    }
    if (p == 2) return std::nullopt;
    if (parts->count == p + 1) ++parts->count;
    ++p;
    cursor = parts->Start(p);
  }
}

std::optional<DateEdit> TypeSeparator(std::string_view text, size_t from, size_t to, char separator) {
  const std::string rest = from < to ? WithoutDigits(text, from, to) : std::string(text);
  std::optional<Parts> parts = Split(rest, separator);
  if (!parts) return std::nullopt;
  const size_t cursor = std::min(from, rest.size());
  const size_t p = parts->At(cursor);
  std::string& part = parts->part[p];
  if (p == 2 || part.empty() || cursor != parts->End(p)) return std::nullopt;
  if (part.size() == 1) part.insert(part.begin(), '0');
  if (parts->count == p + 1) ++parts->count;
  return DateEdit{parts->Join(separator), parts->Start(p + 1)};
}

DateEdit Erase(std::string_view text, size_t from, size_t to, bool forward, char separator) {
  std::string result(text);
  size_t cursor = std::min(from, text.size());
  if (from < to) {
    result = WithoutDigits(text, from, to);
  } else if (!forward && cursor > 0) {
    --cursor;
    // A separator stays where parts follow it; the cursor only passes it.
    if (IsDigit(text[cursor]) || cursor + 1 == text.size()) result.erase(cursor, 1);
  } else if (forward && cursor < text.size()) {
    if (IsDigit(text[cursor]) || cursor + 1 == text.size())
      result.erase(cursor, 1);
    else
      ++cursor;
  }
  if (from < to) {
    if (std::optional<Parts> parts = Split(result, separator)) {
      DropEmptyTail(*parts);
      result = parts->Join(separator);
    }
  }
  return DateEdit{result, std::min(cursor, result.size())};
}

}  // namespace date_mask
