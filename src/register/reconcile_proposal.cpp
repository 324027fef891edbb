// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconcile_proposal.h"

// Chooses the starting date and balance in order of preference. The date comparison is strict, so
// a statement ending on the very day of the last reconciliation is passed over.
ReconcileProposal ProposeReconciliation(const std::optional<StatementEnd>& imported,
                                        const std::optional<Reconciliation>& last, std::optional<double> cleared,
                                        bool reversed, const std::string& today) {
  if (imported && (!last || imported->date > last->date)) {
    const double balance = static_cast<double>(imported->cents) / 100.0;
    // The test for zero keeps a reversed 0.0 from becoming -0.0.
    return {imported->date, reversed && balance != 0.0 ? -balance : balance, true};
  }
  if (last) return {today, last->balance, false};
  return {today, cleared.value_or(0.0), false};
}
