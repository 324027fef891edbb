// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/undo_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "accounts/account_branch.h"
#include "accounts/account_move.h"
#include "accounts/account_store.h"
#include "currencies/currency_entry.h"
#include "currencies/currency_list.h"
#include "data/cppsqlite3_exception.h"
#include "data/number_separators.h"
#include "data/stale_row.h"
#include "balances/transaction_move.h"
#include "data/change_hub.h"
#include "data/received_amounts.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "support/temp_dir.h"
#include "transactions/transaction_store.h"
#include "undo_test_db.h"

namespace {

// The deletion question's count when what it told is not the point: as many
// transactions as the branch may hold.
BranchContents AllOfIt() { return {0, std::numeric_limits<std::int64_t>::max()}; }

const NumberSeparators kSpanish{",", "."};

// Takes only the name and currency that the cases vary. The shortcut is the same for every account
// made here, and the remaining fields keep the defaults of AccountEntry.
AccountEntry Account(const std::string& name, const std::string& currency) {
  AccountEntry entry;
  entry.name = name;
  entry.shortcut = {3, 116};
  entry.currencyName = currency;
  return entry;
}

// A row as a page would have chosen it: as the file holds it now.
ChosenTransaction ChosenTransactionRow(CppSQLite3DB& db, std::int64_t id) {
  // An ID with no row gives an empty image instead of an error here, so it is the writer that must
  // notice. ID 99 takes this path below and ends in StaleRowError.
  return {id, ReadExactRow(db, Table::Dunro, id).value_or(RowValues{})};
}
ChosenCurrency ChosenCurrencyRow(CppSQLite3DB& db, std::int64_t id) {
  return {id, ReadExactRow(db, Table::Currencies, id).value_or(RowValues{})};
}
// Unlike the two helpers above, this hands on the optional as it was read, so a currency that is
// not in the file travels as no image rather than as an empty one.
CurrencyTarget ModifiedCurrency(CppSQLite3DB& db, std::int64_t id) {
  return {CurrencyTarget::kModifyMode, id, ReadExactRow(db, Table::Currencies, id)};
}

// The database is a parameter because the table of actions is built before any database exists.
// Each run reads the chosen rows inside its lambda, just before writing, so the images match the
// file whichever database it is given.
struct Action {
  const char* what;
  std::function<void(CppSQLite3DB&)> run;
};

// One action of each kind the program writes, through the program's own writers.
const Action kActions[] = {
    {"new transaction",
     [](CppSQLite3DB& db) {
       // No chosen row means a new transaction. In the test database it gets ID 6, which the SQL
       // of the refusal cases relies on.
       SaveTransaction(db, {"06/03/2024", "9", 9.99, "Cartera", "Comida", "pan"}, std::nullopt, kSpanish);
     }},
    {"modified transaction",
     [](CppSQLite3DB& db) {
       SaveTransaction(db, {"07/03/2024", "1", 1.0, "Banco", "Comida", "x"}, ChosenTransactionRow(db, 2), kSpanish);
     }},
    {"deleted transaction", [](CppSQLite3DB& db) { DeleteTransaction(db, ChosenTransactionRow(db, 2)); }},
    {"new account", [](CppSQLite3DB& db) { InsertAccount(db, ReadShownAccount(db, 2), Account("Ahorro", "Dólar")); }},
    {"modified account",
     [](CppSQLite3DB& db) { UpdateAccount(db, *LoadAccountRecord(db, 2), Account("Banco nuevo", "Dólar")); }},
    {"deleted branch", [](CppSQLite3DB& db) { DeleteAccountBranch(db, ReadShownBranch(db, 2), AllOfIt()); }},
    {"new currency",
     [](CppSQLite3DB& db) { StoreCurrencyEntry(db, {"Libra", "GBP", false, 1.17}, {0, 0}); }},
    {"modified currency",
     [](CppSQLite3DB& db) {
       StoreCurrencyEntry(db, {"Dólar", "USD", false, 0.9123}, ModifiedCurrency(db, 2));
     }},
    {"deleted currency", [](CppSQLite3DB& db) { DeleteCurrency(db, ChosenCurrencyRow(db, 2)); }},
    {"moved account", [](CppSQLite3DB& db) { MoveAccount(db, *ReadShownAccount(db, 2), std::nullopt); }},
};

// Each action gets its own folder and database, so the IDs it names and the step count start the
// same whatever ran before it.
TEST(UndoHistoryTest, UndoAndRedoOfEachKindOfChangeGiveBackTheExactRows) {
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.what);
    TempDir dir;
    UndoTestDb t(dir.file("Dunro.db"));
    const std::vector<std::string> before = t.Rows();
    action.run(t.db);
    const std::vector<std::string> after = t.Rows();
    // An action that wrote nothing would let every comparison below pass without proving anything,
    // so the case stops here.
    ASSERT_NE(after, before);
    // One action is one step however many rows it writes: deleting a branch takes out accounts and
    // transactions together, and a single undo must bring them all back.
    ASSERT_EQ(t.history.UndoCount(), 1u);

    // The second round shows that a redo leaves the step as undoable as the first write did. A
    // redo that put back slightly different rows, or kept the wrong images, would be caught by the
    // next undo.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
      EXPECT_EQ(t.Rows(), before);
      EXPECT_EQ(t.history.Redo(t.db).result, UndoOutcome::Result::Done);
      EXPECT_EQ(t.Rows(), after);
    }
    EXPECT_FALSE(t.db.inTransaction());
  }
}

// Three writes are stacked and taken back in reverse. The labels tell which step each undo took,
// and the snapshots tell that the rows went back with it.
TEST(UndoHistoryTest, ChangesAreUndoneLatestFirstAndANewChangeEndsTheRedos) {
  TempDir dir;
  UndoTestDb t(dir.file("Dunro.db"));
  const std::vector<std::string> start = t.Rows();
  DeleteTransaction(t.db, ChosenTransactionRow(t.db, 5));
  const std::vector<std::string> oneDeleted = t.Rows();
  // The freed ID 5 is given again: the undos must not confuse the two rows.
  SaveTransaction(t.db, {"08/03/2024", "3", 3.0, "Casa", "Comida", "otra"}, std::nullopt, kSpanish);
  // Deletes the branch of account 1 as the third and last step, so its label must be the first one
  // the undos return.
  DeleteAccountBranch(t.db, ReadShownBranch(t.db, 1), AllOfIt());

  EXPECT_EQ(t.history.Undo(t.db).change.label, "la eliminación de la cuenta «Casa»");
  EXPECT_EQ(t.history.Undo(t.db).change.label, "la nueva transacción del 08/03/2024");
  EXPECT_EQ(t.Rows(), oneDeleted);
  EXPECT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(t.Rows(), start);
  // Three steps were recorded and three undone, so a fourth undo reports Nothing instead of
  // failing.
  EXPECT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Nothing);

  // Of the three undone steps one is redone, which leaves two to redo and one to undo. The new
  // account then clears those two and adds its own step, so the undo count becomes 2.
  t.history.Redo(t.db);
  EXPECT_EQ(t.history.RedoCount(), 2u);
  InsertAccount(t.db, std::nullopt, Account("Viajes", ""));
  EXPECT_FALSE(t.history.CanRedo());
  EXPECT_EQ(t.history.UndoCount(), 2u);
}

// All three writes run against one history, and the single check at the end covers them together:
// a step left by any of them would make CanUndo true.
TEST(UndoHistoryTest, WritesThatChangeNothingOrFailLeaveNoStep) {
  TempDir dir;
  UndoTestDb t(dir.file("Dunro.db"));
  EXPECT_THROW(DeleteTransaction(t.db, ChosenTransactionRow(t.db, 99)), StaleRowError);  // no such row
  StoreCurrencyEntry(t.db, {"Euro", "EUR", true, 1.0}, ModifiedCurrency(t.db, 1));          // the same values
  EXPECT_THROW(SaveTransaction(t.db, {"09/03/2024", "1", 1.0, "Casa", "Nadie", ""}, std::nullopt, kSpanish),
               CppSQLite3Exception);
  EXPECT_FALSE(t.history.CanUndo());
}

// Another program (a second connection) changes the rows a change left; the undo
// (or redo) must refuse, write nothing and drop that change.
TEST(UndoHistoryTest, UndoRefusedAfterAnotherProgramChangedTheRowsWritesNothing) {
  // The action is held as a copy of the function from the table above, while the other program's
  // write is plain SQL run on its own connection, outside the history under test.
  struct Case {
    const char* what;
    std::function<void(CppSQLite3DB&)> action;
    const char* otherProgram;
    bool undoFirst;  // the change is undone, then redone against the other program's write
  };
  // The actions are picked by position in kActions: 0 to 2 are the new, modified and deleted
  // transaction, 4 the modified account, 5 the deleted branch and 6 the new currency. Putting an
  // action in the middle of that table would silently pair these statements with the wrong change,
  // so new ones belong at its end. Small differences count too: the modified transaction leaves an
  // amount of 1.0, and 1.01 in the file is enough to refuse the undo.
  const Case cases[] = {
      {"new transaction changed", kActions[0].run, "UPDATE DUNRO SET OBS = 'mío' WHERE ID = 6", false},
      {"new transaction deleted", kActions[0].run, "DELETE FROM DUNRO WHERE ID = 6", false},
      {"modified transaction: one column", kActions[1].run, "UPDATE DUNRO SET AMOUNT = 1.01 WHERE ID = 2", false},
      {"modified transaction: same value, other type", kActions[1].run, "UPDATE DUNRO SET OBS = 1 WHERE ID = 2",
       false},
      {"deleted transaction's ID taken", kActions[2].run,
       "INSERT INTO DUNRO VALUES (2, '2024-01-01', 1, 4, 3.0, 'nueva')", false},
      {"deleted branch: an ID taken again", kActions[5].run,
       "INSERT INTO ACCOUNTS VALUES (0, 3, 'Otra', 0, 0, 1, 0, 0)", false},
      {"deleted branch: a transaction's ID taken again", kActions[5].run,
       "INSERT INTO DUNRO VALUES (4, '2024-01-01', 1, 6, 3.0, '')", false},
      {"modified account renamed again", kActions[4].run, "UPDATE ACCOUNTS SET NAME = 'Caja' WHERE ID = 2", false},
      {"new currency's factor changed", kActions[6].run, "UPDATE CURRENCIES SET CONVERSION = 1.2 WHERE ID = 3",
       false},
      {"redo after the row came back changed", kActions[2].run, "UPDATE DUNRO SET OBS = 'otra' WHERE ID = 2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("Dunro.db");
    UndoTestDb t(path);
    c.action(t.db);
    // In the redo case transaction 2 is deleted and then brought back by this undo. The other
    // program changes its remark afterwards, so the redo meets a row that is no longer the one it
    // would delete.
    if (c.undoFirst) {
      ASSERT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
    }
    CppSQLite3DB other;
    other.open(path);
    other.execDML(c.otherProgram);
    // Taken after the other program's write, because a refusal must keep that write and not return
    // to an earlier state.
    const std::vector<std::string> rows = t.Rows();
    // SQLite changes this value for a connection when a different connection commits, not when it
    // commits itself. It is therefore read on the other connection and after its own write: any
    // commit by the history, even one that left the rows equal, would show as a new number.
    const int version = other.execScalar("PRAGMA data_version");

    const UndoOutcome outcome = c.undoFirst ? t.history.Redo(t.db) : t.history.Undo(t.db);
    EXPECT_EQ(outcome.result, UndoOutcome::Result::Refused);
    EXPECT_TRUE(outcome.message.starts_with(c.undoFirst ? "No se puede rehacer " : "No se puede deshacer "))
        << outcome.message;
    EXPECT_EQ(t.Rows(), rows);
    EXPECT_EQ(other.execScalar("PRAGMA data_version"), version);  // no commit from us at all
    // Each case holds a single step, so once the refused one is dropped both lists must be empty.
    // It must not move to the opposite list either.
    EXPECT_FALSE(t.history.CanUndo() || t.history.CanRedo());
    EXPECT_FALSE(t.db.inTransaction());
  }
}

// A transfer into a dollar account that kept what arrived: its received
// amount is undone and redone with it, and one changed by another program
// stops the undo like its transaction would.
TEST(UndoHistoryTest, TheAmountThatArrivedIsUndoneAndRedoneWithItsTransaction) {
  // The received amount lives in DUNRO_TO_AMOUNT, not in the DUNRO row, so the exact row does not
  // bring it. It has to be read separately to complete what the page would have chosen.
  const auto chosen = [](CppSQLite3DB& db, std::int64_t id) {
    ChosenTransaction row = ChosenTransactionRow(db, id);
    row.received = ReadReceivedAmount(db, id);
    return row;
  };
  // Only the received amount varies between forms. The figure stored comes from the number and not
  // from the text: the check below expects 108.7 although the text is "x".
  const auto transfer = [](double received) {
    TransactionForm form{"06/03/2024", "100", 100.0, "Cartera", "Ahorro USD", "cambio"};
    form.receivedText = "x";
    form.received = received;
    return form;
  };
  // These lambdas hold references to the two helpers above, so the table must stay local to this
  // test.
  const Action actions[] = {
      {"new transfer", [&](CppSQLite3DB& db) { SaveTransaction(db, transfer(108.7), std::nullopt, kSpanish); }},
      {"received amount changed", [&](CppSQLite3DB& db) { SaveTransaction(db, transfer(110), chosen(db, 6), kSpanish); }},
      {"deleted transfer", [&](CppSQLite3DB& db) { DeleteTransaction(db, chosen(db, 6)); }},
      {"deleted branch", [&](CppSQLite3DB& db) { DeleteAccountBranch(db, ReadShownBranch(db, 7), AllOfIt()); }},
  };
  for (const Action& action : actions) {
    SCOPED_TRACE(action.what);
    TempDir dir;
    const std::string path = dir.file("Dunro.db");
    UndoTestDb t(path);
    t.db.execDML("INSERT INTO ACCOUNTS VALUES (0, 7, 'Ahorro USD', 0, 0, 2, 0, 0)");
    // Every case but the first needs a transfer to work on. The comparison goes through
    // std::string because comparing two character pointers would compare addresses.
    if (std::string(action.what) != "new transfer") {
      SaveTransaction(t.db, transfer(108.7), std::nullopt, kSpanish);  // transaction 6
      ASSERT_EQ(ReadReceivedAmount(t.db, 6), 108.7);
    }
    const std::vector<std::string> before = t.Rows();
    // The transfer saved as preparation is a step of its own, so the count starts at 1 in those
    // cases and at 0 for the new transfer. Only the increase by one belongs to the action.
    const size_t steps = t.history.UndoCount();
    action.run(t.db);
    const std::vector<std::string> after = t.Rows();
    // In the second case nothing but the received amount differs, 108.7 against 110, so this holds
    // only if Rows includes that amount.
    ASSERT_NE(after, before);
    ASSERT_EQ(t.history.UndoCount(), steps + 1);
    EXPECT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
    EXPECT_EQ(t.Rows(), before);
    EXPECT_EQ(t.history.Redo(t.db).result, UndoOutcome::Result::Done);
    EXPECT_EQ(t.Rows(), after);

    // Another program changes what arrived: the undo refuses and writes nothing.
    CppSQLite3DB other;
    other.open(path);
    // Replacing covers both states of the file. After a new or changed transfer it overwrites the
    // stored amount; after a deletion it leaves an amount under ID 6, which the undo would need
    // for itself.
    other.execDML("INSERT OR REPLACE INTO DUNRO_TO_AMOUNT VALUES (6, 99.99)");
    const std::vector<std::string> changed = t.Rows();
    EXPECT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Refused);
    EXPECT_EQ(t.Rows(), changed);
  }
}

// A lock held by another connection is a passing obstacle, unlike rows that changed: the undo
// throws instead of returning Refused, and the step stays in the list.
TEST(UndoHistoryTest, ADatabaseErrorKeepsTheChangeForLater) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  UndoTestDb t(path);
  DeleteAccountBranch(t.db, ReadShownBranch(t.db, 2), AllOfIt());
  const std::vector<std::string> rows = t.Rows();
  {
    // The inner scope closes this connection, and with it ends the exclusive transaction, before
    // the rows are read and the undo is tried again.
    CppSQLite3DB other;
    other.open(path);
    other.execDML("BEGIN EXCLUSIVE");
    // With no waiting time the locked file fails at once instead of holding up the test.
    t.db.setBusyTimeout(0);
    EXPECT_THROW(t.history.Undo(t.db), CppSQLite3Exception);
  }
  EXPECT_EQ(t.Rows(), rows);
  EXPECT_EQ(t.history.UndoCount(), 1u);
  EXPECT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
}

// The balances hear of an undo as of any other write.
TEST(UndoHistoryTest, UndoAndRedoTellTheFiguresKeptFromTheFile) {
  // Hears the undos and redos as the balances do: a change of accounts
  // recounts, a change of transactions moves their figures.
  struct Heard : ChangeListener {
    // Writes are skipped so that the lists hold only what the history itself announces. A change
    // that touches accounts is only counted, and the early return keeps its transactions out of
    // the moves.
    void FileChanged(const FileChange& change) override {
      if (change.origin == ChangeOrigin::Write) return;
      origins.push_back(change.origin);
      if (change.Touches(Table::Accounts)) {
        ++fileChanges;
        return;
      }
      // Each pair is the state before and after. A missing image gives no move, so a row brought
      // back has an empty first half and a row removed an empty second half.
      for (const RowState& row : change.rows) moves.push_back({MoveOfImage(row.before), MoveOfImage(row.after)});
    }
    std::vector<std::pair<std::optional<TransactionMove>, std::optional<TransactionMove>>> moves;
    std::vector<ChangeOrigin> origins;
    int fileChanges = 0;
  };
  TempDir dir;
  UndoTestDb t(dir.file("Dunro.db"));
  Heard heard;
  // Declared after the database and the listener, so it is destroyed first and the hub cannot call
  // a listener that no longer exists.
  const ChangeSubscription listening(t.db.hub(), heard);

  DeleteTransaction(t.db, ChosenTransactionRow(t.db, 4));
  t.history.Undo(t.db);
  // The deletion was a write and is not heard; the one entry comes from the undo, which brings
  // transaction 4 back as a move of 100 between accounts 2 and 3.
  ASSERT_EQ(heard.moves.size(), 1u);
  EXPECT_FALSE(heard.moves[0].first.has_value());
  EXPECT_EQ(heard.moves[0].second, (TransactionMove{2, 3, 100.0, std::nullopt}));
  t.history.Redo(t.db);
  ASSERT_EQ(heard.moves.size(), 2u);
  EXPECT_EQ(heard.moves[1].first, (TransactionMove{2, 3, 100.0, std::nullopt}));
  EXPECT_FALSE(heard.moves[1].second.has_value());

  // Transaction 4 goes with this branch and returns with it, yet the number of moves stays at 2: a
  // change of accounts calls for a full recount, so its rows are not reported as moves.
  DeleteAccountBranch(t.db, ReadShownBranch(t.db, 2), AllOfIt());
  t.history.Undo(t.db);
  EXPECT_EQ(heard.fileChanges, 1);
  EXPECT_EQ(heard.moves.size(), 2u);
  EXPECT_EQ(heard.origins, (std::vector<ChangeOrigin>{ChangeOrigin::Undo, ChangeOrigin::Redo, ChangeOrigin::Undo}));
}

}  // namespace

namespace {

// A feature's table keyed by two columns, recorded by rowid.
constexpr TableDef kBudget{"DUNRO_BUDGET",
                           "CREATE TABLE DUNRO_BUDGET (ACCOUNT INTEGER, MONTH TEXT, AMOUNT REAL, "
                           "PRIMARY KEY (ACCOUNT, MONTH))",
                           RowKey::Rowid, "el presupuesto"};

// The order matters. The table must exist before it is searched, the old row must be noted before
// it is replaced, and the new rowid is known only after the insert. Replacing deletes the old row
// and inserts another, possibly under a different rowid, so both touches are needed for the undo
// to remove one and restore the other. Each call commits once and so makes one step.
void SetBudget(CppSQLite3DB& db, int account, const std::string& month, const char* amount) {
  RecordedWrite write(db, "el presupuesto");
  write.EnsureTable(kBudget);
  write.TouchWhere(kBudget, "ACCOUNT = " + std::to_string(account) + " AND MONTH = '" + month + "'");
  db.execDML("INSERT OR REPLACE INTO DUNRO_BUDGET VALUES (" + std::to_string(account) + ", ?, " + amount + ")", {month});
  write.TouchAdded(kBudget, db.lastInsertRowid());
  write.Commit();
}

// A feature's rows are undone, redone and refused like the three tables'; the
// table the first write made stays, empty, after its undo.
TEST(UndoHistoryTest, AFeatureTablesRowsAreUndoneAndRedoneByRowid) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  UndoTestDb t(path);
  const std::vector<std::string> untouched = t.Rows();
  SetBudget(t.db, 6, "2024-03", "250.0");
  SetBudget(t.db, 6, "2024-03", "300.0");
  // Packs the row count and the sum into one number: one row of 300 gives 1300, and one of 250
  // gives 1250. TOTAL is used because it yields 0 on an empty table, where SUM would yield NULL.
  const auto amounts = [&] {
    return t.db.execScalar("SELECT COUNT(*) FROM DUNRO_BUDGET") * 1000 +
           t.db.execScalar("SELECT TOTAL(AMOUNT) FROM DUNRO_BUDGET");
  };
  EXPECT_EQ(amounts(), 1300);

  ASSERT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(amounts(), 1250);
  ASSERT_EQ(t.history.Undo(t.db).result, UndoOutcome::Result::Done);
  // The first write created the row, so undoing it leaves no rows. The query itself would fail if
  // the undo had dropped the table.
  EXPECT_EQ(amounts(), 0);
  EXPECT_TRUE(TableExists(t.db, kBudget));
  EXPECT_EQ(t.Rows(), untouched);  // the three tables as they were

  ASSERT_EQ(t.history.Redo(t.db).result, UndoOutcome::Result::Done);
  ASSERT_EQ(t.history.Redo(t.db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(amounts(), 1300);

  CppSQLite3DB other;
  other.open(path);
  // The last redo left 300 in the row, so finding 310 makes the undo refuse, and the other
  // program's figure must remain.
  other.execDML("UPDATE DUNRO_BUDGET SET AMOUNT = 310");
  const UndoOutcome refused = t.history.Undo(t.db);
  EXPECT_EQ(refused.result, UndoOutcome::Result::Refused);
  EXPECT_EQ(t.db.execScalar("SELECT TOTAL(AMOUNT) FROM DUNRO_BUDGET"), 310);
}

}  // namespace
