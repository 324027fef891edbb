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
bool IsSeparatorPlace(size_t position) { return position == 2 || position == 5; }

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

bool IsDatePrefix(std::string_view text, char separator) {
  if (text.size() > kCompleteLength) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsSeparatorPlace(i) ? text[i] != separator : !IsDigit(text[i])) return false;
  }
  const std::string_view day = text.substr(0, 2);
  const std::string_view month = text.size() > 3 ? text.substr(3, 2) : std::string_view();
  const std::string_view year = text.size() > 6 ? text.substr(6, 4) : std::string_view();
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
  // Some completion of the typed digits must be a valid date.
  for (int d = 1; d <= 31; ++d) {
    if (!Begins(d, 2, day)) continue;
    for (int m = 1; m <= 12; ++m) {
      if (!Begins(m, 2, month)) continue;
      for (int y = first; y <= last; ++y) {
        if (IsValidDate(d, m, y)) return true;
      }
    }
  }
  return false;
}

std::optional<std::string> AcceptEdit(std::string_view proposed, char separator) {
  std::string result;
  for (const char c : proposed) {
    if (IsSeparatorPlace(result.size())) {
      if (c == separator || c == '/' || c == '-' || c == '.' || c == ' ') {
        result += separator;
        continue;
      }
      if (IsDigit(c)) result += separator;
    }
    result += c;
  }
  if (!IsDatePrefix(result, separator)) return std::nullopt;
  return result;
}

}  // namespace date_mask
