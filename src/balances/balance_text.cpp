// SPDX-License-Identifier: GPL-3.0-or-later
#include "balances/balance_text.h"

#include <algorithm>
#include <cmath>

#include "data/number_text.h"
#include "currencies/conversion_rules.h"

// Turns counted balance figures into amount text and Spanish notes, reading only the structs
// passed in; the zero test is strict, so -0.004 becomes 0 while -0.005 is kept.
double ShownValue(double value) { return std::fabs(value) < 0.005 ? 0.0 : value; }

std::string BalanceText(const BalanceFigure& figure, const NumberSeparators& separators) {
  if (!figure.value) return std::string(kNoBalance);
  // Not a list's text: negative balances are grouped as the locale groups them.
  return FormatGroupedAmount(ShownValue(*figure.value), separators);
}

std::string OwnBalanceNote(const AccountBalance& balance) {
  std::string note = balance.own.reason;
  const std::string leftOut = LeftOutNote(balance.leftOutNoCurrency, balance.leftOutMissingAccount);
  // Both parts can be present, as for an account without a currency that transactions name; the
  // line break goes only between them.
  if (!leftOut.empty()) note += (note.empty() ? "" : "\n") + leftOut;
  return note;
}

std::string TotalBalanceNote(const AccountBalance& balance) {
  if (!balance.total.value) return balance.total.reason;
  // Counts the account itself too: one without a currency above a single convertible account gives
  // 1.
  const int count = balance.accountsLeftOut;
  if (count == 0) return {};
  return count == 1 ? "No suma 1 cuenta de la rama cuya moneda no se puede convertir."
                    : "No suma " + FormatCount(count) + " cuentas de la rama cuya moneda no se puede convertir.";
}
