// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/amount_mask.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace amount_mask {
namespace {

std::string EnvironmentMonetaryLocale() {
  // POSIX precedence: LC_ALL overrides LC_MONETARY, which overrides LANG. A variable set to the
  // empty string counts as unset.
  for (const char* name : {"LC_ALL", "LC_MONETARY", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

std::string FirstCharacterOf(const char* text) {
  if (text == nullptr || *text == '\0') return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte gives the length of the UTF-8 sequence: 0xE2, which opens U+202F, gives 3. The
  // loop below also stops at the terminator, so a truncated sequence is not read past its end.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::string result;
  for (size_t i = 0; i < length && text[i] != '\0'; ++i) result += text[i];
  return result;
}

bool StartsWith(std::string_view text, size_t at, std::string_view piece) {
  // An empty piece would match everywhere, so it counts as no match. `at` must not exceed the
  // text's size, or substr throws.
  return !piece.empty() && text.substr(at, piece.size()) == piece;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::array<std::string_view, 4> kSpaces = {" ", "\u00A0", "\u202F", "\u2009"};
constexpr std::array<std::string_view, 2> kApostrophes = {"'", "\u2019"};

template <size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), text) != set.end();
}

// The length of the thousands separator at `at`, 0 when there is none. Nobody
// can type a narrow no-break space or a typographic apostrophe, so the
// keyboard's space and apostrophe stand for them.
size_t ThousandsAt(std::string_view text, size_t at, const std::string& thousands) {
  if (thousands.empty()) return 0;
  if (StartsWith(text, at, thousands)) return thousands.size();
  const auto alias = [&](const auto& set) -> size_t {
    if (!IsOneOf(thousands, set)) return 0;
    for (const std::string_view other : set)
      if (StartsWith(text, at, other)) return other.size();
    return 0;
  };
  if (const size_t length = alias(kSpaces)) return length;
  return alias(kApostrophes);
}

struct Scan {
  bool refused = false;
  bool readable = false;
  bool tooManyDecimals = false;
  std::string plain;  // "-1234.5": the digits the text shows, for from_chars
};

Scan Refused() { return Scan{true, false, false, {}}; }

// Reads the text once. `typing` adds the limit that only binds while typing,
// the minus sign, and lets a thousands separator stand after the decimal one
// ("1,234.56" typed the English way under Spanish separators): refusing it, or
// a decimal too many, would drop what is typed after it without a word.
Scan ScanText(std::string_view text, const AmountSyntax& syntax, bool typing) {
  Scan scan;
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text[at] == '-') {
    if (typing && !syntax.negative) return Refused();
    scan.plain += '-';
    ++at;
  }
  std::vector<int> groups;  // digit groups closed by a thousands separator
  int group = 0;            // digits since the last separator
  int integerDigits = 0;
  char firstDigit = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (IsDigit(c)) {
      if (++integerDigits > kMaxIntegerDigits) return Refused();
      if (firstDigit == 0) firstDigit = c;
      scan.plain += c;
      ++group;
      ++at;
      continue;
    }
    if (StartsWith(text, at, syntax.decimal)) break;
    const size_t separator = ThousandsAt(text, at, syntax.thousands);
    // A separator needs a digit before it, so two never stand together.
    if (separator == 0 || group == 0) return Refused();
    groups.push_back(group);
    group = 0;
    at += separator;
  }
  int decimals = 0;
  bool misplaced = false;
  if (at < text.size()) {
    if (syntax.decimals == 0) return Refused();
    // "1.,5": a thousands separator cannot close the integer part.
    if (!groups.empty() && group == 0) return Refused();
    at += syntax.decimal.size();
    scan.plain += '.';
    while (at < text.size()) {
      const char c = text[at];
      if (IsDigit(c)) {
        ++decimals;
        scan.plain += c;
        ++at;
        continue;
      }
      const size_t separator = ThousandsAt(text, at, syntax.thousands);
      if (!typing || separator == 0 || !IsDigit(text[at - 1])) return Refused();
      misplaced = true;
      at += separator;
    }
  }
  // "1,234.56" is mistyped rather than over-precise: its hint is the writing one.
  scan.tooManyDecimals = !misplaced && syntax.decimals >= 0 && decimals > syntax.decimals;
  bool grouped = true;
  if (!groups.empty()) {
    grouped = groups.front() <= 3 && firstDigit != '0' && group == 3;
    for (size_t i = 1; i < groups.size(); ++i) grouped = grouped && groups[i] == 3;
  }
  scan.readable = grouped && !misplaced && !scan.tooManyDecimals && integerDigits + decimals > 0;
  return scan;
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
  // CHAR_MAX is the C library's mark for an unspecified count. It lies outside 0 to 9, so the
  // range check below turns it into 2.
  const int digits = fraction == nullptr ? CHAR_MAX : static_cast<unsigned char>(*fraction);
  // The strings nl_langinfo_l returns belong to the locale object, so all three are read before it
  // is freed.
  freelocale(locale);
  if (syntax.decimal.empty()) syntax.decimal = ".";
  // ScanText tests the decimal separator first, so an equal thousands separator could never be
  // recognised, and grouped output could not be read back.
  if (syntax.thousands == syntax.decimal) syntax.thousands.clear();
  syntax.decimals = (digits >= 0 && digits <= 9) ? digits : 2;
  return syntax;
}

AmountSyntax LocaleMonetarySyntax() { return MonetarySyntaxOfLocale(EnvironmentMonetaryLocale()); }

InputState ClassifyInput(std::string_view text, const AmountSyntax& syntax) {
  const Scan scan = ScanText(text, syntax, true);
  if (scan.refused) return InputState::Refused;
  return scan.readable ? InputState::Readable : InputState::Incomplete;
}

bool HasTooManyDecimals(std::string_view text, const AmountSyntax& syntax) {
  return ScanText(text, syntax, true).tooManyDecimals;
}

std::string TooManyDecimalsHint(const AmountSyntax& syntax) {
  const std::string most = syntax.decimals == 1 ? "un decimal" : std::to_string(syntax.decimals) + " decimales";
  return "lleva como mucho " + most + "; nada se redondea";
}

std::string WhyNoNumber(std::string_view text, const AmountSyntax& syntax) {
  if (HasTooManyDecimals(text, syntax)) return TooManyDecimalsHint(syntax);
  return "no es un número: " + WritingHint(syntax);
}

std::string CleanPastedAmount(std::string_view text) {
  std::string kept;
  std::string letters;  // a run of letters: a currency code goes when it ends
  const auto endRun = [&] {
    if (letters.size() != 3) kept += letters;
    letters.clear();
  };
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string_view piece = text.substr(at, length);
    at += length;
    // Blanks, the currency signs (U+00A2..U+00A5 and U+20A0..U+20CF) and a
    // three-letter currency code go; everything else is kept for the field to judge.
    const bool blank = IsOneOf(piece, kSpaces) || piece == "\t";
    const bool sign = piece == "$" || piece == "\u00A2" || piece == "\u00A3" || piece == "\u00A4" ||
                      piece == "\u00A5" ||
                      (piece.size() == 3 && piece[0] == '\xE2' && piece[1] == '\x82' &&
                       static_cast<unsigned char>(piece[2]) >= 0xA0);
    const bool letter = piece.size() == 1 && ((lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z'));
    if (letter) {
      letters += piece;
      continue;
    }
    endRun();
    if (blank || sign) continue;
    kept += piece;
  }
  endRun();
  // A sign given by a plus is no sign in the field.
  if (!kept.empty() && kept[0] == '+') kept.erase(0, 1);
  return kept;
}

bool IsAcceptableInput(std::string_view text, const AmountSyntax& syntax) {
  return ClassifyInput(text, syntax) != InputState::Refused;
}

std::optional<double> ParseAmount(std::string_view text, const AmountSyntax& syntax) {
  const Scan scan = ScanText(text, syntax, false);
  if (scan.refused || !scan.readable) return std::nullopt;
  const std::string& plain = scan.plain;
  const bool negative = plain[0] == '-';
  // from_chars reads the point whatever the C library's locale says; "12." and
  // ".5" are fine for the field but not for it.
  std::string digits = plain.substr(negative ? 1 : 0);
  // With a decimal comma, "-,5" arrives as plain "-.5": the sign is cut off, ".5" becomes "0.5",
  // and the result is negated to -0.5.
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  if (digits.back() == '.') digits.pop_back();
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

std::string FormatForField(double value, const AmountSyntax& syntax) {
  char buffer[64];
  const int decimals = std::max(syntax.decimals, 0);
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals);
  const std::string plain(buffer, result.ptr);
  // Without decimals there is no point: find gives npos, and the substr below then takes the whole
  // text as the integer part.
  const size_t point = plain.find('.');
  const std::string integer = plain.substr(0, point);
  std::string text;
  // "-0,00" would read as a negative amount that is not there.
  if (value < 0 && plain.find_first_not_of("0.") != std::string::npos) text += '-';
  for (size_t i = 0; i < integer.size(); ++i) {
    // A separator goes wherever the digits left are a multiple of three: in "1234567" before index
    // 1 (six left) and index 4 (three left), giving "1.234.567".
    if (i > 0 && (integer.size() - i) % 3 == 0) text += syntax.thousands;
    text += integer[i];
  }
  if (point != std::string::npos) text += syntax.decimal + plain.substr(point + 1);
  return text;
}

std::string WritingHint(const AmountSyntax& syntax) {
  const std::string example =
      syntax.decimals == 0 ? "1" + syntax.thousands + "234" : "1" + syntax.thousands + "234" + syntax.decimal + "56";
  const std::string decimals =
      syntax.decimals == 0 ? "no lleva decimales" : "los decimales van tras «" + syntax.decimal + "»";
  if (syntax.thousands.empty()) return decimals + ", sin separar los miles, como en " + example;
  // A space would be hard to see between the quotation marks, so it is named in words.
  const std::string separator =
      IsOneOf(std::string_view(syntax.thousands), kSpaces) ? "el espacio" : "«" + syntax.thousands + "»";
  return decimals + " y " + separator + " solo separa grupos de tres cifras, como en " + example;
}

}  // namespace amount_mask
