// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconcile_session.h"

#include <cmath>

#include "data/cppsqlite3_db.h"
#include "data/data_refusal.h"
#include "data/date_text.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "register/entry_state.h"
#include "transactions/transaction_rules.h"
#include "transactions/transaction_store.h"

namespace {

// Works out a reconciliation in memory and then stores it in one recorded write. A
// ReconcileSession picks its candidate rows once, from the register and the end date; after that
// only the ticks and the statement balance change, and the balances are computed afresh on each
// call. Finish turns the ticks into an Outcome, AdjustmentFor turns a difference into an amount
// and a direction, and WriteReconciliation stores both. The session refers to the register and
// holds indexes into its rows, so the register must outlive it with its rows unchanged.
double Cents(double value) { return std::round(value * 100.0) / 100.0; }

constexpr const char* kAdjustmentRemark = "Ajuste de conciliación";

// The transfer that moves the adjustment, booked as the transaction editor
// books it: money into the account from an expense (R-) is the negative
// transfer from the account, money out of it to an income (R+) the negative
// transfer from the income. The amount is in the source's currency. Throws
// DataRefusal when the rules of transfers forbid the pair.
TransactionForm AdjustmentForm(const Citemkey& own, const Citemkey& other, const std::string& ownName,
                               const std::string& otherName, const Adjustment& adjustment) {
  const AccountClass ownClass = ClassOf(own);
  const AccountClass otherClass = ClassOf(other);
  // What the account receives is given by the other account in its own currency.
  const double inOther = other.CONV > 0.0 ? adjustment.amount * own.CONV / other.CONV : adjustment.amount;
  TransactionForm form;
  bool fromOwn = !adjustment.intoAccount;
  // The amount has to be in the source's currency. With an own CONV of 1.0, another of 2.0 and
  // 10.00 coming in, the other account gives 5.00.
  double amount = adjustment.intoAccount ? inOther : adjustment.amount;
  // An expense account can't simply be the source here, so the transfer is turned round: 10.00
  // coming in becomes -10.00 from the account to the expense.
  if (ownClass == AccountClass::Normal && adjustment.intoAccount && otherClass == AccountClass::RMinus) {
    fromOwn = true;
    amount = -adjustment.amount;
  } else if (ownClass == AccountClass::Normal && !adjustment.intoAccount && otherClass == AccountClass::RPlus) {
    fromOwn = false;
    amount = -inOther;
  }
  // CheckPair takes the source first, so the order follows fromOwn as it stands after any turn
  // above.
  if (const auto refusal = fromOwn ? CheckPair(ownClass, otherClass) : CheckPair(otherClass, ownClass))
    throw DataRefusal(refusal->text + " No se ha guardado nada.");
  form.from = fromOwn ? ownName : otherName;
  form.to = fromOwn ? otherName : ownName;
  form.amount = amount;
  form.amountText = AmountLiteral(amount);
  return form;
}

}  // namespace

ReconcileSession::ReconcileSession(const AccountRegister& accountRegister, std::string endDate,
                                   double statementBalance)
    : m_register(accountRegister),
      m_endDate(std::move(endDate)),
      m_statementBalance(statementBalance),
      m_reversed(accountRegister.Reversed()) {
  const std::vector<RegisterRow>& rows = accountRegister.Rows();
  // Stops at the first row past the end date, which relies on the rows being in date order.
  for (std::size_t i = 0; i < rows.size() && rows[i].date <= m_endDate; ++i) {
    const RegisterRow& row = rows[i];
    if (!row.counted) continue;
    // Rows reconciled earlier only feed the starting sum; they aren't candidates and so can't be
    // unticked.
    if (row.state == EntryState::Reconciled) {
      m_reconciledRaw += row.credit - row.charge;
      continue;
    }
    m_candidates.push_back(i);
    // Kept parallel to m_candidates: one tick for each candidate, at the same position.
    m_ticked.push_back(row.state == EntryState::Cleared);
  }
}

double ReconcileSession::ClearedBalance() const {
  double raw = m_reconciledRaw;
  const std::vector<RegisterRow>& rows = m_register.Rows();
  for (std::size_t c = 0; c < m_candidates.size(); ++c)
    if (m_ticked[c]) raw += rows[m_candidates[c]].credit - rows[m_candidates[c]].charge;
  // Subtracting from 0.0 instead of negating gives 0.0, not -0.0, when the sum is zero.
  return Cents(m_reversed ? 0.0 - raw : raw);
}

double ReconcileSession::Difference() const {
  // A residue below half a cent is no difference, and never prints as "-0,00".
  const double difference = Cents(Cents(m_statementBalance) - ClearedBalance());
  return difference == 0.0 ? 0.0 : difference;
}

// The exact comparison works because Difference is already rounded to the cent.
bool ReconcileSession::Balances() const { return Difference() == 0.0; }

ReconcileSession::Outcome ReconcileSession::Finish() const {
  Outcome outcome;
  const std::vector<RegisterRow>& rows = m_register.Rows();
  for (std::size_t c = 0; c < m_candidates.size(); ++c) {
    const RegisterRow& row = rows[m_candidates[c]];
    // A row that is unticked and wasn't cleared lands in neither list, so its state isn't written.
    if (m_ticked[c]) outcome.reconciled.push_back(row.id);
    else if (row.state == EntryState::Cleared) outcome.uncleared.push_back(row.id);
  }
  outcome.kept = {m_register.Account(), m_endDate, Cents(m_statementBalance)};
  return outcome;
}

Adjustment AdjustmentFor(double difference, bool reversed) {
  // Undoes the reversal of the display: on a reversed register a difference of 5.00 is -5.00 raw,
  // so 5.00 leaves the account.
  const double raw = reversed ? 0.0 - difference : difference;
  return {std::fabs(raw), raw > 0.0};
}

std::int64_t WriteReconciliation(CppSQLite3DB& db, const AccountRegister& accountRegister,
                                 const ReconcileSession::Outcome& outcome, const std::string& accountName,
                                 const std::optional<std::string>& adjustWith, const Adjustment& adjustment) {
  // Everything from here to Commit belongs to one write, so a throw in between leaves nothing
  // stored.
  RecordedWrite write(db, "la conciliación del " + ToFieldDate(outcome.kept.date));
  const std::int64_t account = accountRegister.Account();
  std::int64_t adjustmentId = 0;
  if (adjustWith && adjustment.amount > 0.0) {
    const std::int64_t otherId = IdByName(db, Table::Accounts, *adjustWith);
    const Citemkey* other = accountRegister.Accounts().Find(otherId);
    const Citemkey* own = accountRegister.Accounts().Find(account);
    // The name is looked up in the file but the accounts come from the register, so either may be
    // missing there. The account can't be adjusted against itself.
    if (other == nullptr || own == nullptr || otherId == account)
      throw DataRefusal("La cuenta del ajuste no existe. No se ha guardado nada.");
    TransactionForm form = AdjustmentForm(*own, *other, accountName, *adjustWith, adjustment);
    form.date = ToFieldDate(outcome.kept.date);
    form.remark = kAdjustmentRemark;
    const JournalRow row = SaveTransaction(db, form, std::nullopt, NumberSeparators{});
    adjustmentId = TransactionIdFromText(row.id);
    // The state needs the ID that saving gave the transaction, so it can only be stored
    // afterwards.
    StoreState(db, write, adjustmentId, account, EntryState::Reconciled);
  }
  for (const std::int64_t id : outcome.reconciled) StoreState(db, write, id, account, EntryState::Reconciled);
  for (const std::int64_t id : outcome.uncleared) StoreState(db, write, id, account, EntryState::None);
  StoreReconciliation(db, write, outcome.kept);
  write.Commit();
  return adjustmentId;
}
