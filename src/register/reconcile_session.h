// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "register/account_register.h"
#include "register/reconciliation.h"

class CppSQLite3DB;

// One reconciliation of an account with the bank's statement while the user
// ticks rows: the rows not yet reconciled up to the statement's end date (the
// cleared ones ticked), the cleared balance they give with the reconciled rows,
// and its difference to the statement's ending balance.
class ReconcileSession {
 public:
  // `endDate` as stored (YYYY-MM-DD); `statementBalance` as the register shows
  // balances (R+ reversed).
  ReconcileSession(const AccountRegister& accountRegister, std::string endDate, double statementBalance);

  // Indexes into the register's rows of the rows to tick, oldest first.
  const std::vector<std::size_t>& Candidates() const { return m_candidates; }
  bool Ticked(std::size_t candidate) const { return m_ticked[candidate]; }
  void Toggle(std::size_t candidate) { m_ticked[candidate] = !m_ticked[candidate]; }

  double ClearedBalance() const;
  double StatementBalance() const { return m_statementBalance; }
  void SetStatementBalance(double balance) { m_statementBalance = balance; }
  // The statement's balance minus the cleared one, to the cent.
  double Difference() const;
  // True when the difference is 0,00: the reconciliation can be finished.
  bool Balances() const;

  // What finishing writes: every ticked row reconciled, every unticked row
  // that was cleared no longer cleared, and the reconciliation kept.
  struct Outcome {
    std::vector<std::int64_t> reconciled;
    std::vector<std::int64_t> uncleared;
    Reconciliation kept;
  };
  Outcome Finish() const;

 private:
  const AccountRegister& m_register;
  std::string m_endDate;
  double m_statementBalance;
  double m_reconciledRaw = 0.0;  // the rows already reconciled up to the date, before reversal
  std::vector<std::size_t> m_candidates;
  std::vector<bool> m_ticked;
  bool m_reversed = false;
};

// The adjustment that settles a difference: the amount (positive) in the
// account's currency and whether the account receives it.
struct Adjustment {
  double amount = 0.0;
  bool intoAccount = false;
};
Adjustment AdjustmentFor(double difference, bool reversed);

// Writes a finished reconciliation as one write of the program: with
// `adjustWith` (an account name) first a transaction of the adjustment between
// it and the account, dated at the end date, reconciled with the rest. Throws
// DataRefusal, StaleRowError or CppSQLite3Exception; nothing is written then.
// Returns the ID of the adjustment (0 without one).
std::int64_t WriteReconciliation(CppSQLite3DB& db, const AccountRegister& accountRegister,
                                 const ReconcileSession::Outcome& outcome, const std::string& accountName,
                                 const std::optional<std::string>& adjustWith, const Adjustment& adjustment);
