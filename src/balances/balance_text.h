// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "balances/balance_book.h"
#include "data/number_separators.h"

// What a balance without a value shows.
inline constexpr std::string_view kNoBalance = "—";

// Why the columns show "—" after a count that was stopped or failed: the
// figures were not counted, and when they will be.
inline constexpr std::string_view kNotCounted =
    "Los saldos no se han calculado: el cálculo se detuvo o no se pudo leer el archivo de datos. Se "
    "calcularán de nuevo la próxima vez que abra esta página.";

// The amount text of a figure without its leading blanks, or "—". A value that
// rounds to zero shows as "0,00", never as "-0,00".
std::string BalanceText(const BalanceFigure& figure, const NumberSeparators& separators);

// The value with a residue below half a cent made 0, so that it never prints
// as "-0,00" (sums that went up and down by the same amounts leave one).
double ShownValue(double value);

// The Spanish sentences that explain an account's own balance (why it is "—",
// which transactions it leaves out) and its total (why it is "—", how many
// accounts of the branch it leaves out); empty when there is nothing to say.
std::string OwnBalanceNote(const AccountBalance& balance);
std::string TotalBalanceNote(const AccountBalance& balance);
