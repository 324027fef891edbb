// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_amount.h"

#include <cstdlib>

namespace {

// Reads bank amounts as whole cents without floating point, and guesses which mark separates the
// decimals. ParseStatementAmount peels the text from outside in: blanks, currency, sign, then
// currency again, and only then splits it at the last decimal mark and checks the digits and
// thousands groups. HasDigitsBeyondCents repeats that peeling to explain one kind of refusal. The
// helpers shorten the caller's view in place, so their order matters.
constexpr std::string_view kNbsp = "\xC2\xA0";
constexpr std::string_view kNarrowNbsp = "\xE2\x80\xAF";
constexpr std::string_view kMinus = "\xE2\x88\x92";
constexpr std::string_view kEuro = "\xE2\x82\xAC";
constexpr std::string_view kRightQuote = "\xE2\x80\x99";  // Swiss thousands: 1’234.50
// Enough for any bank balance, and far from overflowing 64 bits.
constexpr int kMaxIntegerDigits = 13;
// "-1500.0000": some banks write four decimals.
constexpr size_t kMaxDecimals = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

void TrimBlanks(std::string_view& text) {
  // Repeats until nothing changes, since taking off one kind of blank can uncover another that was
  // already tried in this pass.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::string_view blank : {std::string_view(" "), std::string_view("\t"), kNbsp, kNarrowNbsp}) {
      if (StartsWith(text, blank)) text.remove_prefix(blank.size()), changed = true;
      if (EndsWith(text, blank)) text.remove_suffix(blank.size()), changed = true;
    }
  }
}

void DropCurrency(std::string_view& text) {
  for (std::string_view sign : {kEuro, std::string_view("$"), std::string_view("\xC2\xA3")}) {
    if (StartsWith(text, sign)) text.remove_prefix(sign.size());
    if (EndsWith(text, sign)) text.remove_suffix(sign.size());
  }
  // Three capitals count as a currency code only when something else remains: "EUR 12,50" leaves
  // "12,50", while a bare "EUR" stays and fails later as not a number.
  if (text.size() > 3 && IsUpper(text[0]) && IsUpper(text[1]) && IsUpper(text[2])) text.remove_prefix(3);
  const size_t n = text.size();
  if (n > 3 && IsUpper(text[n - 1]) && IsUpper(text[n - 2]) && IsUpper(text[n - 3])) text.remove_suffix(3);
  TrimBlanks(text);
}

// The sign, taken off the text: -1, +1, or 0 when there are two.
int TakeSign(std::string_view& text) {
  // Parentheses count as a minus sign, so "(5)" is negative, while "(-5)" and "-5-" carry two
  // signs and give 0.
  int sign = 1;
  int signs = 0;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    text = text.substr(1, text.size() - 2);
    sign = -1;
    ++signs;
  }
  TrimBlanks(text);
  if (StartsWith(text, kMinus)) {
    text.remove_prefix(kMinus.size());
    sign = -1;
    ++signs;
  } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
    ++signs;
  }
  if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
    sign = text.back() == '-' ? -1 : 1;
    text.remove_suffix(1);
    ++signs;
  }
  TrimBlanks(text);
  return signs > 1 ? 0 : sign;
}

// The length of a thousands separator at the front of `text`, or 0.
size_t GroupSeparator(std::string_view text, char decimal) {
  if (text.empty()) return 0;
  // Of comma and point, the one that is not the decimal mark may separate thousands.
  const char other = decimal == ',' ? '.' : ',';
  if (text.front() == other || text.front() == ' ' || text.front() == '\'') return 1;
  if (StartsWith(text, kNbsp)) return kNbsp.size();
  if (StartsWith(text, kRightQuote)) return kRightQuote.size();
  if (StartsWith(text, kNarrowNbsp)) return kNarrowNbsp.size();
  return 0;
}

// The integer part's value; none unless the groups after a separator have three digits.
std::optional<std::int64_t> IntegerPart(std::string_view text, char decimal) {
  std::int64_t value = 0;
  int digits = 0;
  int group = 0;
  bool grouped = false;
  for (size_t i = 0; i < text.size();) {
    if (const size_t separator = GroupSeparator(text.substr(i), decimal)) {
      // A separator needs digits before it, and every group after the first must be full. The
      // first group may have any length, so "12.345" passes with a decimal comma.
      if (group == 0 || (grouped && group != 3)) return std::nullopt;
      grouped = true;
      group = 0;
      i += separator;
      continue;
    }
    // The limit is checked before the digit is added, so neither this value nor its hundredfold
    // can overflow.
    if (!IsDigit(text[i]) || ++digits > kMaxIntegerDigits) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    ++group;
    ++i;
  }
  // The last group has no separator after it to trigger the check: "1.23" with a decimal comma is
  // refused here.
  if (grouped && group != 3) return std::nullopt;
  return value;
}

}  // namespace

// With a decimal comma, "-1.234,5" gives sign -1, whole 1234 and fraction 50, so -123450.
std::optional<std::int64_t> ParseStatementAmount(std::string_view text, char decimal) {
  TrimBlanks(text);
  DropCurrency(text);
  const int sign = TakeSign(text);
  DropCurrency(text);  // inside the sign: "($12.00)", "-$5.00"
  if (sign == 0 || text.empty()) return std::nullopt;
  std::string_view integer = text;
  std::int64_t fraction = 0;
  // An earlier decimal mark stays in the integer part, where it is neither digit nor separator, so
  // "1,234,5" is refused.
  if (const size_t point = text.rfind(decimal); point != std::string_view::npos) {
    integer = text.substr(0, point);
    const std::string_view decimals = text.substr(point + 1);
    if (decimals.empty() || decimals.size() > kMaxDecimals) return std::nullopt;
    for (size_t i = 0; i < decimals.size(); ++i) {
      if (!IsDigit(decimals[i])) return std::nullopt;
      // The journal keeps cents: further digits are read only when they are zeros.
      if (i >= 2 && decimals[i] != '0') return std::nullopt;
      if (i < 2) fraction = fraction * 10 + (decimals[i] - '0');
    }
    // A single decimal means tenths: ",5" is 50 cents.
    if (decimals.size() == 1) fraction *= 10;
  }
  std::int64_t whole = 0;  // ",50" has no integer digits
  if (!integer.empty()) {
    const auto value = IntegerPart(integer, decimal);
    if (!value) return std::nullopt;
    whole = *value;
  }
  // The sign applies to the sum, so "-0.50" keeps its minus although the whole part is zero.
  return sign * (whole * 100 + fraction);
}

// Each text casts at most one vote, by its last comma or point; a tie or no votes gives
// `fallback`.
char GuessDecimalSeparator(const std::vector<std::string_view>& texts, char fallback) {
  int comma = 0;
  int point = 0;
  for (std::string_view text : texts) {
    const size_t last = text.find_last_of(".,");
    if (last == std::string_view::npos) continue;
    const char mark = text[last];
    const char other = mark == ',' ? '.' : ',';
    size_t digits = 0;
    while (last + 1 + digits < text.size() && IsDigit(text[last + 1 + digits])) ++digits;
    bool isDecimal;
    if (text.find(other) != std::string_view::npos) isDecimal = true;  // "1.234,50": the last one
    else if (text.find(mark) != last) isDecimal = false;               // "1.234.567"
    else if (digits == 1 || digits == 2 || digits == 4) isDecimal = true;
    else if (digits == 3) isDecimal = false;
    else continue;
    const char decimalMark = isDecimal ? mark : other;
    (decimalMark == ',' ? comma : point) += 1;
  }
  if (comma == point) return fallback;
  return comma > point ? ',' : '.';
}

bool HasDigitsBeyondCents(std::string_view text, char decimal) {
  TrimBlanks(text);
  DropCurrency(text);
  if (TakeSign(text) == 0) return false;
  DropCurrency(text);
  const size_t point = text.rfind(decimal);
  if (point == std::string_view::npos) return false;
  const std::string_view decimals = text.substr(point + 1);
  if (decimals.size() <= 2 || decimals.size() > kMaxDecimals) return false;
  for (char c : decimals)
    if (!IsDigit(c)) return false;
  // True for "12.345", as a digit past the second is not zero and "12.34" reads well; false for
  // "12.300", which is a plain amount.
  return decimals.find_first_not_of('0', 2) != std::string_view::npos &&
         ParseStatementAmount(text.substr(0, point + 3), decimal).has_value();
}

std::string CentsText(std::int64_t cents) {
  const std::int64_t magnitude = std::llabs(cents);
  // The sign is written apart because dividing loses it: -5 gives 0 whole units and must read
  // "-0.05".
  std::string text = cents < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}
