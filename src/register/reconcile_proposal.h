// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "register/reconciliation.h"

// What the last statement imported into an account said of its end: the day
// and the balance, signed as the statement's movements (money in the account
// positive).
struct StatementEnd {
  std::string date;  // YYYY-MM-DD
  std::int64_t cents = 0;

  bool operator==(const StatementEnd&) const = default;
};

// The end date and ending balance "Conciliar…" starts with.
struct ReconcileProposal {
  std::string date;      // YYYY-MM-DD
  double balance = 0.0;  // as the register shows balances (R+ reversed)
  bool fromStatement = false;

  bool operator==(const ReconcileProposal&) const = default;
};

// The imported statement's end when it is later than the last reconciliation
// (one already reconciled, or older, proposes nothing); else today with the
// last reconciliation's balance; else today with the cleared balance (0 when
// the account has none). `reversed` as the register's: the statement's
// balance is then shown the other way round.
ReconcileProposal ProposeReconciliation(const std::optional<StatementEnd>& imported,
                                        const std::optional<Reconciliation>& last, std::optional<double> cleared,
                                        bool reversed, const std::string& today);
