#include "widgets/amount_mask.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace amount_mask {
namespace {

std::string EnvironmentMonetaryLocale() {
  for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

std::string FirstCharacterOf(const char* text) {
  if (text == nullptr || *text == '\0') return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::string result;
  for (size_t i = 0; i < length && text[i] != '\0'; ++i) result += text[i];
  return result;
}

bool StartsWith(std::string_view text, size_t at, const std::string& piece) {
  return !piece.empty() && text.substr(at, piece.size()) == piece;
}

// The plain "-1234.5" form of an allowed text; empty when not allowed.
// `maxDecimals` < 0 allows any number of decimals.
std::optional<std::string> PlainNumber(std::string_view text, const AmountSyntax& syntax, int maxDecimals) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::string plain;
  if (at < text.size() && text[at] == '-') {
    plain += '-';
    ++at;
  }
  int integerDigits = 0;
  bool lastWasDigit = false;
  while (at < text.size()) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      if (++integerDigits > kMaxIntegerDigits) return std::nullopt;
      plain += c;
      lastWasDigit = true;
      ++at;
    } else if (lastWasDigit && StartsWith(text, at, syntax.thousands)) {
      // Groups are not checked: a misplaced separator changes nothing of the value.
      lastWasDigit = false;
      at += syntax.thousands.size();
    } else {
      break;
    }
  }
  if (at < text.size()) {
    if (!StartsWith(text, at, syntax.decimal) || syntax.decimals == 0) return std::nullopt;
    // A thousands separator cannot stand right before the decimal one.
    if (integerDigits > 0 && !lastWasDigit) return std::nullopt;
    at += syntax.decimal.size();
    plain += '.';
    int decimals = 0;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (c < '0' || c > '9') return std::nullopt;
      if (maxDecimals >= 0 && ++decimals > maxDecimals) return std::nullopt;
      plain += c;
    }
  }
  return plain;
}

}  // namespace

AmountSyntax MonetarySyntaxOfLocale(const std::string& localeName) {
  AmountSyntax syntax;
  // A private locale object leaves the process's own locale untouched.
  locale_t locale = newlocale(LC_MONETARY_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return syntax;
  syntax.decimal = FirstCharacterOf(nl_langinfo_l(MON_DECIMAL_POINT, locale));
  syntax.thousands = FirstCharacterOf(nl_langinfo_l(MON_THOUSANDS_SEP, locale));
  const char* fraction = nl_langinfo_l(FRAC_DIGITS, locale);
  const int digits = fraction == nullptr ? CHAR_MAX : static_cast<unsigned char>(*fraction);
  freelocale(locale);
  if (syntax.decimal.empty()) syntax.decimal = ".";
  if (syntax.thousands == syntax.decimal) syntax.thousands.clear();
  syntax.decimals = (digits >= 0 && digits <= 9) ? digits : 2;
  return syntax;
}

AmountSyntax LocaleMonetarySyntax() { return MonetarySyntaxOfLocale(EnvironmentMonetaryLocale()); }

bool IsAcceptableInput(std::string_view text, const AmountSyntax& syntax) {
  return PlainNumber(text, syntax, syntax.decimals).has_value();
}

std::optional<double> ParseAmount(std::string_view text, const AmountSyntax& syntax) {
  const std::optional<std::string> plain = PlainNumber(text, syntax, -1);
  if (!plain || plain->find_first_of("0123456789") == std::string::npos) return std::nullopt;
  double value = 0;
  // from_chars reads the point whatever the C library's locale says.
  const char* begin = plain->data();
  if (*begin == '-') ++begin;
  const auto [end, error] = std::from_chars(begin, plain->data() + plain->size(), value);
  if (error != std::errc() || end != plain->data() + plain->size()) {
    // "12." and "-.5" are fine for the field but not for from_chars.
    std::string padded = std::string(begin, plain->data() + plain->size());
    if (padded.front() == '.') padded.insert(padded.begin(), '0');
    if (padded.back() == '.') padded.pop_back();
    const auto retry = std::from_chars(padded.data(), padded.data() + padded.size(), value);
    if (retry.ec != std::errc()) return std::nullopt;
  }
  return (*plain)[0] == '-' ? -value : value;
}

std::string FormatForField(double value, const AmountSyntax& syntax) {
  char buffer[64];
  const int decimals = std::max(syntax.decimals, 0);
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals);
  const std::string plain(buffer, result.ptr);
  const size_t point = plain.find('.');
  const std::string integer = plain.substr(0, point);
  std::string text;
  // "-0,00" would read as a negative amount that is not there.
  if (value < 0 && plain.find_first_not_of("0.") != std::string::npos) text += '-';
  for (size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) text += syntax.thousands;
    text += integer[i];
  }
  if (point != std::string::npos) text += syntax.decimal + plain.substr(point + 1);
  return text;
}

}  // namespace amount_mask
