// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// printf("%*.*f") in the C locale, whatever the process's locale is.
std::string FixedLiteral(double value, int decimals, size_t width) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The list's text of a number, built in one pass: the lists format a million
// amounts to draw, sort and filter them.
std::string FormatNumber(double value, int decimals, const NumberSeparators& separators) {
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  const std::string_view fixed(digits, result.ec == std::errc() ? static_cast<size_t>(result.ptr - digits) : 0);
  // "%8.2f": at least 8 characters, blanks in front.
  const size_t pad = fixed.size() < 8 ? 8 - fixed.size() : 0;
  std::string text;
  text.reserve(pad + fixed.size() + separators.decimal.size() + 2 * separators.thousands.size());
  text.append(pad, ' ');
  const size_t point = fixed.find('.');
  // "inf" and "nan" have no digits to group.
  if (point == std::string_view::npos) {
    text += fixed;
    return text;
  }
  // Separators before the last three and six integer digits, for values of at
  // least 1000 and 1000000 before rounding; negative values never get one.
  const bool grouped = std::isfinite(value) && value >= 1000 && !separators.thousands.empty() && point >= 3;
  const size_t three = grouped ? point - 3 : point;
  const size_t six = grouped && value >= 1000000 && point >= 6 ? point - 6 : point;
  for (size_t i = 0; i < point; ++i) {
    if (i == six || i == three) text += separators.thousands;
    text += fixed[i];
  }
  text += separators.decimal;
  text += fixed.substr(point + 1);
  return text;
}

}  // namespace

std::string FormatAmount(double value, const NumberSeparators& separators) {
  return FormatNumber(value, 2, separators);
}
std::string FormatAmount(double value) { return FormatAmount(value, CurrentSeparators()); }

std::string FormatGroupedAmount(double value, const NumberSeparators& separators) {
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, 2);
  const std::string_view fixed(digits, result.ec == std::errc() ? static_cast<size_t>(result.ptr - digits) : 0);
  const bool zero = fixed.find_first_not_of("0.") == std::string_view::npos;
  std::string text = std::signbit(value) && !zero ? "-" : "";
  const size_t point = fixed.find('.');
  if (point == std::string_view::npos) return text + std::string(fixed);  // inf, nan
  for (size_t i = 0; i < point; ++i) {
    if (i > 0 && (point - i) % 3 == 0) text += separators.thousands;
    text += fixed[i];
  }
  text += separators.decimal;
  text += fixed.substr(point + 1);
  return text;
}
std::string FormatGroupedAmount(double value) { return FormatGroupedAmount(value, CurrentSeparators()); }

std::string FormatCount(std::int64_t count, const NumberSeparators& separators) {
  const std::string digits = std::to_string(count);
  const size_t first = count < 0 ? 1 : 0;
  std::string text = digits.substr(0, first);
  for (size_t i = first; i < digits.size(); ++i) {
    if (i > first && (digits.size() - i) % 3 == 0) text += separators.thousands;
    text += digits[i];
  }
  return text;
}
std::string FormatCount(std::int64_t count) { return FormatCount(count, CurrentSeparators()); }

int FactorDecimals(double value) {
  char digits[400];
  // The shortest text that reads back as the value: 1234567.891 has three
  // decimals, though ten of them would show the binary noise behind it.
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return kFactorShownDecimals;
  std::string_view fixed(digits, static_cast<size_t>(result.ptr - digits));
  size_t point = fixed.find('.');
  if (point == std::string_view::npos) return kFactorShownDecimals;  // whole, inf, nan
  if (fixed.size() - point - 1 > static_cast<size_t>(kFactorDecimals)) {
    // More than ten: what is kept is the value rounded to ten.
    result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, kFactorDecimals);
    if (result.ec != std::errc()) return kFactorShownDecimals;
    fixed = std::string_view(digits, static_cast<size_t>(result.ptr - digits));
    point = fixed.find('.');
    while (fixed.back() == '0') fixed.remove_suffix(1);
  }
  return std::max(kFactorShownDecimals, static_cast<int>(fixed.size() - point - 1));
}

std::string FormatFactor(double value, const NumberSeparators& separators) {
  return FormatNumber(value, FactorDecimals(value), separators);
}
std::string FormatFactor(double value) { return FormatFactor(value, CurrentSeparators()); }

std::string AmountLiteral(double value) { return FixedLiteral(value, 2, 8); }
std::string FactorLiteral(double value) { return FixedLiteral(value, FactorDecimals(value), 8); }

double RoundedAsLiteral(double value, int decimals) {
  const std::string text = FixedLiteral(value, decimals, 0);
  double parsed = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), parsed);
  return parsed;
}
