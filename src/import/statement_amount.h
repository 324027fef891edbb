// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The amount in hundredths of a text as statements write it, with `decimal`
// ('.' or ',') as the decimal separator: an optional sign in front ("+", "-",
// "−") or a "-" behind, or parentheses for a negative amount; digits, grouped
// in threes by the other separator, a blank or an apostrophe; up to four
// decimals, those past the second only zeros (the journal keeps cents); a currency sign or code ("€", "EUR") before or after. None for any
// other text, the empty one included.
std::optional<std::int64_t> ParseStatementAmount(std::string_view text, char decimal);

// True for an amount that would read but for decimals past the cents that are
// not zeros ("12,3450"): the reason to give for refusing it.
bool HasDigitsBeyondCents(std::string_view text, char decimal);

// The decimal separator that most of the texts use ('.' or ','): a separator
// followed by one or two digits at the end is a decimal one, one followed by
// three digits or used twice groups thousands. `fallback` when nothing tells.
char GuessDecimalSeparator(const std::vector<std::string_view>& texts, char fallback);

// Hundredths as a signed amount with a point and two decimals: -1250 -> "-12.50".
std::string CentsText(std::int64_t cents);
