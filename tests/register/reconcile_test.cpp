// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "accounts/account_cache.h"
#include "data/change_hub.h"
#include "data/data_refusal.h"
#include "data/stale_row.h"
#include "register/account_register.h"
#include "register/entry_state.h"
#include "register/reconcile_proposal.h"
#include "register/reconcile_session.h"
#include "register/reconciliation.h"
#include "register/state_writes.h"
#include "register/register_fixture.h"
#include "undo/undo_history.h"

namespace {

// Banco (1) is paid 1500 by Sueldo (2, R+), pays Súper (3) twice and a rent in
// February; the undo history hears every write.
class ReconcileTest : public ::testing::Test {
 protected:
  // Called again by hand where a test runs several cases, which gives each a new database with
  // these four transactions and none of the earlier states.
  void SetUp() override {
    FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                  "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                  " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Sueldo', 1, 1, 0), (0, 3, 'Súper', 1, 0, 1),"
                  " (0, 4, 'Ajustes', 1, 0, 1)",
                  "INSERT INTO DUNRO VALUES (1, '2024-01-31', 2, 1, 1500, 'Nómina'),"
                  " (2, '2024-01-05', 1, 3, 35.5, ''), (3, '2024-01-20', 1, 3, 64.5, ''),"
                  " (4, '2024-02-01', 1, 3, 700, 'Alquiler')"});
    Load();
  }
  // The cache comes first because the register is loaded with it. Both are copies of the file, so
  // a test has to call this after a write before it looks at the rows again.
  void Load() {
    cache.Reload(db);
    banco.Load(db, cache, 1);
  }
  // An ID the register does not have makes value() throw, so the test fails there and no other row
  // is read by mistake.
  EntryState StateOf(std::int64_t id) { return banco.Rows()[banco.IndexOf(id).value()].state; }
  std::int64_t Count(const std::string& sql) { return db.execScalar(sql); }

  CppSQLite3DB db;
  UndoHistory history;
  // Declared after the database and the history it joins, so it is made after them and ends before
  // either is destroyed.
  ChangeSubscription listening{db.hub(), history};
  CAccountCache cache;
  AccountRegister banco;
};

TEST_F(ReconcileTest, AToggledStateIsOneWriteThatUndoTakesBack) {
  WriteState(db, 3, 1, EntryState::None, EntryState::Cleared);
  Load();
  EXPECT_EQ(StateOf(3), EntryState::Cleared);
  // Transaction 3 takes 64.5 out of Banco and is the only cleared one, so the cleared balance is
  // negative.
  EXPECT_NEAR(*banco.ClearedBalance(), -64.5, 1e-9);
  ASSERT_EQ(history.UndoCount(), 1u);
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  Load();
  EXPECT_EQ(StateOf(3), EntryState::None);
  // The table stays, empty: an untouched file never got one.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO_STATE"), 0);
  ASSERT_EQ(history.Redo(db).result, UndoOutcome::Result::Done);
  Load();
  EXPECT_EQ(StateOf(3), EntryState::Cleared);
}

// WriteState is told the state the caller last saw. It refuses when the file holds another one,
// when the transaction is gone and when the account is not one of its two.
TEST_F(ReconcileTest, AStateChangedMeanwhileOrAGoneTransactionIsRefused) {
  WriteState(db, 3, 1, EntryState::None, EntryState::Cleared);
  // The window still shows none: another program marked it meanwhile.
  EXPECT_THROW(WriteState(db, 3, 1, EntryState::None, EntryState::Cleared), DataRefusal);
  db.execDML("DELETE FROM DUNRO WHERE ID = 2");
  // Caught by hand because the error itself is examined: gone() tells a deleted transaction from
  // one that merely changed.
  try {
    WriteState(db, 2, 1, EntryState::None, EntryState::Cleared);
    FAIL() << "written";
  } catch (const StaleRowError& stale) {
    EXPECT_TRUE(stale.gone());
  }
  // An account the transaction does not name.
  EXPECT_THROW(WriteState(db, 3, 2, EntryState::None, EntryState::Cleared), StaleRowError);
  // Only the very first write left a row, the refused ones none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO_STATE"), 1);
}

TEST_F(ReconcileTest, AReconciliationThatBalancesMarksTheTickedRowsReconciled) {
  WriteState(db, 2, 1, EntryState::None, EntryState::Cleared);
  WriteState(db, 4, 1, EntryState::None, EntryState::Cleared);  // after the end date: stays cleared
  Load();
  // 1400 is what January comes to: 1500 in, 35.5 and 64.5 out.
  ReconcileSession session(banco, "2024-01-31", 1400.0);
  // Rows 2, 3 and 1 up to the date; 2 comes ticked.
  ASSERT_EQ(session.Candidates().size(), 3u);
  EXPECT_TRUE(session.Ticked(0));
  EXPECT_DOUBLE_EQ(session.ClearedBalance(), -35.5);
  // The difference is the statement less the ticked rows: 1400 - (-35.5).
  EXPECT_DOUBLE_EQ(session.Difference(), 1435.5);
  EXPECT_FALSE(session.Balances());
  session.Toggle(2);  // the salary
  // 1400 - (1500 - 35.5) = -64.5, just the row that is still unticked.
  EXPECT_DOUBLE_EQ(session.Difference(), -64.5);
  session.Toggle(1);
  EXPECT_TRUE(session.Balances());
  // The session balances, so there is no account to adjust with and the adjustment is left empty.
  WriteReconciliation(db, banco, session.Finish(), "Banco", std::nullopt, {});
  Load();
  EXPECT_EQ(StateOf(1), EntryState::Reconciled);
  EXPECT_EQ(StateOf(2), EntryState::Reconciled);
  EXPECT_EQ(StateOf(3), EntryState::Reconciled);
  // Dated 1 February, so it was never a candidate and keeps the state it had.
  EXPECT_EQ(StateOf(4), EntryState::Cleared);
  EXPECT_EQ(ReadReconciliations(db), (std::vector<Reconciliation>{{1, "2024-01-31", 1400.0}}));
  // The last reconciliation's 1400 is proposed, not the cleared balance, which is 700 here because
  // cleared row 4 takes 700 more. The date is the day passed in.
  EXPECT_EQ(ProposeReconciliation(std::nullopt, LastReconciliation(db, 1), banco.ClearedBalance(), false, "2024-03-01"),
            (ReconcileProposal{"2024-03-01", 1400.0, false}));
  // A reconciled row is not offered again; the cleared one after the date is.
  const ReconcileSession next(banco, "2024-02-29", 700);
  ASSERT_EQ(next.Candidates().size(), 1u);
  EXPECT_EQ(banco.Rows()[next.Candidates()[0]].id, 4);
  EXPECT_TRUE(next.Ticked(0));
  EXPECT_DOUBLE_EQ(next.Difference(), 0.0);

  // One undo takes back the whole reconciliation.
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  Load();
  // Each row returns to the state it had just before: row 1 to none, row 2 to cleared. The two
  // single marks made at the start are steps of their own and stay.
  EXPECT_EQ(StateOf(1), EntryState::None);
  EXPECT_EQ(StateOf(2), EntryState::Cleared);
  EXPECT_TRUE(ReadReconciliations(db).empty());
}

// The three January rows come to 1400, so a statement of 1395 leaves -5 and one of 1402.25 leaves
// 2.25.
TEST_F(ReconcileTest, ADifferenceIsSettledByAnAdjustmentReconciledWithTheRest) {
  const struct {
    double statement;
    std::int64_t from;
    std::int64_t to;
    double amount;
  } cases[] = {
      {1395.0, 1, 4, 5.0},     // the bank shows 5 less: paid to Ajustes (R-)
      {1402.25, 1, 4, -2.25},  // 2,25 more: an expense given back, the negative transfer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Each case needs a book without the adjustment of the one before, or the new row would not
    // get ID 5.
    SetUp();
    ReconcileSession session(banco, "2024-01-31", c.statement);
    // Nothing is marked in a new book, so toggling each candidate once ticks them all.
    for (std::size_t i = 0; i < session.Candidates().size(); ++i) session.Toggle(i);
    const Adjustment adjustment = AdjustmentFor(session.Difference(), banco.Reversed());
    // The amount carries no sign: the direction is in intoAccount, and the two are put together
    // only when the row is written.
    EXPECT_DOUBLE_EQ(adjustment.amount, std::abs(c.amount));
    const std::int64_t id = WriteReconciliation(db, banco, session.Finish(), "Banco", "Ajustes", adjustment);
    EXPECT_EQ(adjustment.intoAccount, c.amount < 0);
    ASSERT_EQ(id, 5);
    CppSQLite3Query row = db.execQuery("SELECT ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT FROM DUNRO WHERE ID = 5");
    EXPECT_EQ(row.getStringField(0), "2024-01-31");
    // Both cases run from Banco to Ajustes. Money coming back from an R- account keeps that
    // direction and turns the amount negative.
    EXPECT_EQ(row.getInt64Field(1), c.from);
    EXPECT_EQ(row.getInt64Field(2), c.to);
    EXPECT_DOUBLE_EQ(row.getFloatField(3), c.amount);
    Load();
    // The adjustment is reconciled along with the rows it settles. Otherwise the cleared balance
    // would miss the statement by just its amount.
    EXPECT_EQ(StateOf(5), EntryState::Reconciled);
    EXPECT_NEAR(*banco.ClearedBalance(), c.statement, 1e-9);
  }
}

TEST_F(ReconcileTest, AnAdjustmentTheTransferRulesForbidIsRefusedAndNothingIsWritten) {
  // The expense account would receive 50 from the income account: R+ only gives to normal accounts.
  AccountRegister super;
  super.Load(db, cache, 3);
  // Nothing is ticked, so the whole 50 is left to adjust, as money into Súper.
  ReconcileSession expense(super, "2024-01-31", 50.0);
  const Adjustment adjustment = AdjustmentFor(expense.Difference(), false);
  EXPECT_THROW(WriteReconciliation(db, super, expense.Finish(), "Súper", "Sueldo", adjustment), DataRefusal);
  // The refusal has to come before anything is kept: the four transactions are still alone and no
  // reconciliation is recorded.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 4);
  EXPECT_TRUE(ReadReconciliations(db).empty());
}

TEST_F(ReconcileTest, AnIncomeAccountReconcilesWithItsBalanceAsShown) {
  AccountRegister sueldo;
  sueldo.Load(db, cache, 2);
  // The salary leaves Sueldo, yet the statement is given as a positive 1500, because an income
  // account shows its balance reversed.
  ReconcileSession session(sueldo, "2024-12-31", 1500.0);
  session.Toggle(0);
  EXPECT_TRUE(session.Balances());
  // For an account that is not reversed a positive difference goes into it, as the 2.25 did above.
  // Reversed, the same sign means money out.
  const Adjustment adjustment = AdjustmentFor(10.0, true);
  EXPECT_FALSE(adjustment.intoAccount);  // more brought in: more taken from the income account
}

// An imported statement proposes its own end until a reconciliation reaches it.
TEST(ReconcileProposalTest, TheImportedStatementsEndComesBeforeTheLastReconciliation) {
  const Reconciliation last{1, "2024-01-31", 1400.0};
  // The statement's balance is a whole number of cents: -123456 is proposed as -1234.56, or as
  // 1234.56 where the account is shown reversed.
  const StatementEnd february{"2024-02-29", -123456};
  const struct {
    const char* name;
    std::optional<StatementEnd> imported;
    std::optional<Reconciliation> last;
    std::optional<double> cleared;
    bool reversed;
    ReconcileProposal proposal;
  } cases[] = {
      {"nothing yet: the cleared balance", std::nullopt, std::nullopt, 35.5, false, {"2024-03-10", 35.5, false}},
      {"nothing cleared", std::nullopt, std::nullopt, std::nullopt, false, {"2024-03-10", 0.0, false}},
      {"the last reconciliation", std::nullopt, last, 35.5, false, {"2024-03-10", 1400.0, false}},
      {"a statement after it", february, last, 35.5, false, {"2024-02-29", -1234.56, true}},
      {"a statement, never reconciled", february, std::nullopt, 35.5, false, {"2024-02-29", -1234.56, true}},
      {"a statement reconciled already", StatementEnd{"2024-01-31", 99}, last, 35.5, false,
       {"2024-03-10", 1400.0, false}},
      {"an older statement", StatementEnd{"2023-12-31", 99}, last, 35.5, false, {"2024-03-10", 1400.0, false}},
      {"an income account shows it reversed", february, std::nullopt, std::nullopt, true,
       {"2024-02-29", 1234.56, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProposeReconciliation(c.imported, c.last, c.cleared, c.reversed, "2024-03-10"), c.proposal);
  }
}

}  // namespace
