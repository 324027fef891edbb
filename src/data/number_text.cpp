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
  const auto n = static_cast<long>(text.size());
  // Both positions are taken in the text before any insertion; the later one
  // (further right) goes in first so the earlier position stays valid. With a
  // multi-byte decimal separator the integer part ends earlier by its extra bytes.
  const long extra = static_cast<long>(separators.decimal.size()) - 1;
  const long three = n - (decimals + 4) - extra;
  const long six = n - (decimals + 7) - extra;
  // "inf" and "nan" have no digits to group.
  if (!std::isfinite(value)) return text;
  if (value >= 1000 && three >= 0) text.insert(static_cast<size_t>(three), separators.thousands);
  if (value >= 1000000 && six >= 0) text.insert(static_cast<size_t>(six), separators.thousands);
  return text;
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
