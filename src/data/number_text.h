// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "data/number_separators.h"

// Amount text with 2 decimals for the lists: "%8.2f" with the user's decimal
// separator, and thousands separators before the last three and six integer
// digits when the unrounded value is at least 1000 and 1000000. Negative values
// never get one. Example (",", "."): 1234.5 -> " 1.234,50".
std::string FormatAmount(double value, const NumberSeparators& separators);
std::string FormatAmount(double value);  // with CurrentSeparators()

// Amount text with 2 decimals as the locale writes it, for the texts that are
// not the lists' (balances, charts, the import preview, dunro-cli's tables):
// no padding, the thousands separator between every group of three digits and
// a minus in front of negative values, which are grouped too; no sign on a
// value that rounds to zero. Example (",", "."): -1234567.5 -> "-1.234.567,50".
std::string FormatGroupedAmount(double value, const NumberSeparators& separators);
std::string FormatGroupedAmount(double value);  // with CurrentSeparators()

// Conversion factors keep up to 10 decimals; a file's factors of four read as before.
inline constexpr int kFactorDecimals = 10;
inline constexpr int kFactorShownDecimals = 4;

// The decimals a factor needs: at least 4, more as its value rounded to 10
// decimals needs them (0.0061234 -> 7, 0.92 -> 4).
int FactorDecimals(double value);

// The same with those decimals, for conversion factors: 1234.5 -> "1.234,5000",
// 0.0061234 -> "  0,0061234".
std::string FormatFactor(double value, const NumberSeparators& separators);
std::string FormatFactor(double value);

// A count for a sentence ("8.162 transacciones"): the thousands separator
// between every group of three digits, no padding.
std::string FormatCount(std::int64_t count, const NumberSeparators& separators);
std::string FormatCount(std::int64_t count);  // with CurrentSeparators()

// "%8.2f", and a factor's "%8.*f" with FactorDecimals, with a point whatever
// the locale: the literals that go into SQL statements, and the values the
// database then keeps.
std::string AmountLiteral(double value);
std::string FactorLiteral(double value);

// The value that a literal of `decimals` decimals denotes (what the database keeps).
double RoundedAsLiteral(double value, int decimals);
