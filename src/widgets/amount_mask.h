// SPDX-License-Identifier: GPL-3.0-or-later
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
  bool negative = true;  // whether a minus sign may be typed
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

// What a text in the field amounts to while it is typed.
//  Refused:    no number can be made of it by typing on (a letter, a second
//              decimal separator, a tenth integer digit, a minus sign where
//              none may be typed, a thousands separator that follows no digit).
//  Incomplete: may stand in the field but is no number: the empty text, "-",
//              digit groups that are not groups of three ("12.50" and
//              "1.2.3,45" where the point groups thousands), more decimals
//              than the field holds ("12,345"), or a thousands separator after
//              the decimal one ("1,234.56" where the comma is the decimal one).
//              Nothing typed is dropped: the field shows it and marks it.
//  Readable:   the one number ParseAmount gives.
enum class InputState { Refused, Incomplete, Readable };
InputState ClassifyInput(std::string_view text, const AmountSyntax& syntax);

// True when `text` may stand in the field while it is typed (not Refused).
bool IsAcceptableInput(std::string_view text, const AmountSyntax& syntax);

// The one number a text shows under the separators: leading blanks, an optional
// "-", the integer digits either ungrouped or in groups of three after a first
// group of one to three digits that does not begin with 0, then optionally the
// decimal separator and at most `decimals` decimals (any number when it is
// negative). Where the locale groups with a
// space or an apostrophe, the ones on the keyboard group as well. Empty
// optional for every other text: never a value the text does not show.
std::optional<double> ParseAmount(std::string_view text, const AmountSyntax& syntax);

// The field's text for a value: rounded to `decimals`, grouped by thousands,
// no blanks (1234.5 with "," "." 2 -> "1.234,50").
std::string FormatForField(double value, const AmountSyntax& syntax);

// How numbers are written under the separators, for a message about a text that
// is none: "los decimales van tras «,» y «.» solo separa grupos de tres cifras,
// como en 1.234,56".
std::string WritingHint(const AmountSyntax& syntax);

// True when the text has more decimals than the syntax allows: the reason it
// is no number, which the messages then give with TooManyDecimalsHint ("lleva
// como mucho 2 decimales; nada se redondea").
bool HasTooManyDecimals(std::string_view text, const AmountSyntax& syntax);
std::string TooManyDecimalsHint(const AmountSyntax& syntax);
// Why a text is no number, to follow its name in a message: "lleva como mucho
// 2 decimales; nada se redondea" for one with a decimal too many, else "no es
// un número: " and the WritingHint.
std::string WhyNoNumber(std::string_view text, const AmountSyntax& syntax);

// A pasted text as the field takes it: blanks, currency signs and the letters
// of a currency code dropped, a leading "+" too ("-1.234,56 EUR" -> "-1.234,56",
// "45,90 €" -> "45,90"). What is left is for the field to judge.
std::string CleanPastedAmount(std::string_view text);

}  // namespace amount_mask
