#include "data/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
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

std::string FormatNumber(double value, int decimals, const NumberSeparators& separators) {
  std::string text = FixedLiteral(value, decimals, 8);
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separators.decimal);
  // "inf" and "nan" have no digits to group.
  if (!std::isfinite(value) || value < 1000 || separators.thousands.empty()) return text;
  // Both positions are taken in the text before any insertion. With a
  // multi-byte decimal separator the integer part ends earlier by its extra bytes.
  const auto n = static_cast<long>(text.size());
  const long extra = static_cast<long>(separators.decimal.size()) - 1;
  const long three = n - (decimals + 4) - extra;
  const long six = value >= 1000000 ? n - (decimals + 7) - extra : -1;
  if (three < 0) return text;
  std::string grouped;
  grouped.reserve(text.size() + 2 * separators.thousands.size());
  size_t from = 0;
  for (const long at : {six, three}) {
    if (at < 0) continue;
    grouped.append(text, from, static_cast<size_t>(at) - from).append(separators.thousands);
    from = static_cast<size_t>(at);
  }
  grouped.append(text, from, std::string::npos);
  return grouped;
}

}  // namespace

std::string FormatAmount(double value, const NumberSeparators& separators) {
  return FormatNumber(value, 2, separators);
}
std::string FormatAmount(double value) { return FormatAmount(value, CurrentSeparators()); }

std::string FormatFactor(double value, const NumberSeparators& separators) {
  return FormatNumber(value, 4, separators);
}
std::string FormatFactor(double value) { return FormatFactor(value, CurrentSeparators()); }

std::string AmountLiteral(double value) { return FixedLiteral(value, 2, 8); }
std::string FactorLiteral(double value) { return FixedLiteral(value, 4, 8); }

double RoundedAsLiteral(double value, int decimals) {
  const std::string text = FixedLiteral(value, decimals, 0);
  double parsed = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), parsed);
  return parsed;
}
