#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of the masked amount field: an optional minus sign, at most nine
// integer digits, the locale's monetary separators, a set number of decimals.
// Texts are UTF-8; separators are one character each (the thousands one may be empty).
struct AmountSyntax {
  std::string decimal = ".";
  std::string thousands;
  int decimals = 2;
};

namespace amount_mask {

inline constexpr int kMaxIntegerDigits = 9;

// The monetary separators and currency decimals of a named locale (LC_MONETARY):
// mon_decimal_point ("." when empty), mon_thousands_sep (dropped when equal to
// the decimal point), frac_digits (2 when unknown). "." "" 2 for a locale that
// does not exist.
AmountSyntax MonetarySyntaxOfLocale(const std::string& localeName);

// The same for the LC_MONETARY the environment names (LC_ALL, LC_MONETARY, LANG).
AmountSyntax LocaleMonetarySyntax();

// True when `text` may stand in the field while it is typed: leading blanks, an
// optional "-", integer digits with thousands separators between them, then
// optionally the decimal separator and up to `decimals` digits. "", "-" and
// "12," are fine; "1.234.567.890" (ten digits) and "--1" are not.
bool IsAcceptableInput(std::string_view text, const AmountSyntax& syntax);

// The value of a text that IsAcceptableInput allows, with any number of
// decimals; empty optional for texts without a digit or not allowed.
std::optional<double> ParseAmount(std::string_view text, const AmountSyntax& syntax);

// The field's text for a value: rounded to `decimals`, grouped by thousands,
// no blanks (1234.5 with "," "." 2 -> "1.234,50").
std::string FormatForField(double value, const AmountSyntax& syntax);

}  // namespace amount_mask
