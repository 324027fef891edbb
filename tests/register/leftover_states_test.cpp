// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "accounts/account_branch.h"
#include "data/change_hub.h"
#include "data/stale_row.h"
#include "data/number_separators.h"
#include "data/received_amounts.h"
#include "register/entry_state.h"
#include "register/register_fixture.h"
#include "transactions/transaction_store.h"
#include "undo/undo_history.h"

namespace {

// Transaction 1 (Caja to Banco) is cleared for Banco, 2 (Banco to Súper) for
// both accounts, 3 reconciled for Banco and, left behind by another program,
// cleared for Caja, which it does not name.
class LeftoverStatesTest : public ::testing::Test {
 public:
  // The first test also calls this by hand for each case. FillBook opens ":memory:" anew, so the
  // tables, rows and five states are back as they were.
  void SetUp() override {
    FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                  "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                  " (0, 1, 'Banco', 1, 0, 0), (0, 3, 'Súper', 1, 0, 1), (0, 4, 'Caja', 1, 0, 0)",
                  "INSERT INTO DUNRO VALUES (1, '2024-01-31', 4, 1, 1500, ''),"
                  " (2, '2024-01-05', 1, 3, 35.5, 'Pan'), (3, '2024-01-20', 1, 3, 64.5, 'Fruta')",
                  std::string(kCreateStateTable).c_str(),
                  "INSERT INTO DUNRO_STATE VALUES (1, 1, 1), (2, 1, 1), (2, 3, 1), (3, 1, 2), (3, 4, 1)"});
  }
  // "ID:ACCOUNT=STATE" for every kept state, by ID and account.
  std::string States() {
    // The ORDER BY fixes the order of the pieces, so two lists of states can be compared as plain
    // text.
    std::string text;
    for (CppSQLite3Query q = db.execQuery("SELECT ID, ACCOUNT, STATE FROM DUNRO_STATE ORDER BY ID, ACCOUNT"); !q.eof();
         q.nextRow())
      text += (text.empty() ? "" : " ") + std::to_string(q.getInt64Field(0)) + ":" + std::to_string(q.getInt64Field(1)) +
              "=" + std::to_string(q.getInt64Field(2));
    return text;
  }
  // The row and its received amount are read at the moment of the call, so a write is handed what
  // the file holds now. A missing ID gives an empty row, not an exception.
  ChosenTransaction Chosen(std::int64_t id) {
    return {id, ReadExactRow(db, Table::Dunro, id).value_or(RowValues{}), ReadReceivedAmount(db, id)};
  }
  // Only the accounts vary between the cases. The date moves from the stored 5 January to 6
  // January, so keeping both accounts is still a real change, with an undo step to count.
  void Modify(std::int64_t id, const char* from, const char* to) {
    SaveTransaction(db, {"06/01/2024", "35,5", 35.5, from, to, "Pan", "", std::nullopt}, Chosen(id), NumberSeparators{",", "."});
  }

  CppSQLite3DB db;
};

// A state goes when its transaction stops naming its account: sending 2 from Banco to Caja drops
// 2:3 and keeps 2:1. Deleting Caja takes transaction 1 and its state along, but 3:4 stays, because
// transaction 3 does not name Caja and is not deleted.
TEST_F(LeftoverStatesTest, TheWriteOfATransactionRemovesTheStatesOfAccountsItNoLongerNames) {
  // The first case keeps a pointer into this string, so it has to outlive the table of cases.
  const std::string before = "1:1=1 2:1=1 2:3=1 3:1=2 3:4=1";
  const struct {
    const char* what;
    std::function<void(LeftoverStatesTest&)> write;
    const char* after;
  } cases[] = {
      {"same accounts", [](LeftoverStatesTest& t) { t.Modify(2, "Banco", "Súper"); }, before.c_str()},
      {"another destination", [](LeftoverStatesTest& t) { t.Modify(2, "Banco", "Caja"); },
       "1:1=1 2:1=1 3:1=2 3:4=1"},
      {"both accounts changed", [](LeftoverStatesTest& t) { t.Modify(2, "Caja", "Súper"); },
       "1:1=1 2:3=1 3:1=2 3:4=1"},
      // Another program's leftover goes at the next write of its ID, and only it.
      {"a leftover of another program", [](LeftoverStatesTest& t) { t.Modify(3, "Banco", "Súper"); },
       "1:1=1 2:1=1 2:3=1 3:1=2"},
      {"deleted", [](LeftoverStatesTest& t) { DeleteTransaction(t.db, t.Chosen(2)); }, "1:1=1 3:1=2 3:4=1"},
      {"an account deleted with its transactions",
       [](LeftoverStatesTest& t) { DeleteAccountBranch(t.db, ReadShownBranch(t.db, 4), {0, 1}); },
       "2:1=1 2:3=1 3:1=2 3:4=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    UndoHistory history;
    // Subscribed only after the book is filled, so the history hears just the write of the case
    // and the count of one step below is exact.
    const ChangeSubscription listening(db.hub(), history);
    c.write(*this);
    EXPECT_EQ(States(), c.after);
    // The states go back with the transaction, in the same undo step.
    ASSERT_EQ(history.UndoCount(), 1u);
    ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
    EXPECT_EQ(States(), before);
    // Redo has to remove the states again, not only repeat the change to the transaction.
    ASSERT_EQ(history.Redo(db).result, UndoOutcome::Result::Done);
    EXPECT_EQ(States(), c.after);
  }
}

// A change of account and a deletion both have states to clean up. Without the table they must
// still go through, and must not create it.
TEST_F(LeftoverStatesTest, AFileWithoutTheTableGetsNone) {
  db.execDML("DROP TABLE DUNRO_STATE");
  Modify(2, "Banco", "Caja");
  DeleteTransaction(db, Chosen(3));
  EXPECT_FALSE(FeatureTableExists(db, "DUNRO_STATE"));
}

}  // namespace
