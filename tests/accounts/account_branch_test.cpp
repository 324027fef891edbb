// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "accounts/account_branch.h"
#include "accounts_test_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/stale_row.h"
#include "support/failing_trigger.h"
#include "support/scoped_separators.h"

namespace {

// The deletion question's count when what it told is not the point: as many
// transactions as the branch may hold.
BranchContents AllOfIt() { return {0, std::numeric_limits<std::int64_t>::max()}; }

// Accounts 1 > 2 > {3 > 4, 5}, a sibling branch 6 > 7 and a top-level 8, with
// transactions inside the branch of 2, between it and the outside, and outside it.
class AccountBranchTest : public ::testing::Test {
 protected:
  // The arguments of AddAccount are ID, parent and name; a parent of 0 means top level.
  // AddTransaction takes its own ID and then the two accounts. One test calls SetUp again by hand
  // after emptying the tables, so it must not count on running once.
  void SetUp() override {
    t.AddAccount(1, 0, "Raíz");
    t.AddAccount(2, 1, "Rama");
    t.AddAccount(3, 2, "Hija");
    t.AddAccount(4, 3, "Nieta");
    t.AddAccount(5, 2, "Hija 2");
    t.AddAccount(6, 1, "Vecina");
    t.AddAccount(7, 6, "Sobrina");
    t.AddAccount(8, 0, "Aparte");
    t.AddTransaction(1, 4, 5);  // inside
    t.AddTransaction(2, 8, 4);  // into the grandchild
    t.AddTransaction(3, 3, 7);  // out of the branch
    t.AddTransaction(4, 1, 6);  // outside
    t.AddTransaction(5, 7, 8);  // outside
    t.AddTransaction(6, 2, 1);  // the root of the branch
  }
  // Each ID is followed by a blank, so the expected strings end in one too, and an empty table
  // gives "". ORDER BY makes the text comparable.
  std::string Remaining(const char* table) {
    std::string ids;
    CppSQLite3Query query = t.db.execQuery(std::string("SELECT ID FROM ") + table + " ORDER BY ID");
    for (; !query.eof(); query.nextRow()) ids += std::to_string(query.getIntField(0)) + " ";
    return ids;
  }
  AccountsTestDb t;
};

TEST_F(AccountBranchTest, BranchHoldsEveryLevel) {
  // Sorted before comparing, because this test does not fix the order of the IDs.
  std::vector<std::int64_t> ids = LoadBranchIds(t.db, 2);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3, 4, 5}));
  EXPECT_EQ(LoadBranchIds(t.db, 8), (std::vector<std::int64_t>{8}));
}

TEST_F(AccountBranchTest, DeletingAThreeLevelBranchLeavesNoRowAndNoTransactionOfIt) {
  EXPECT_EQ(DeleteAccountBranch(t.db, ReadShownBranch(t.db, 2), AllOfIt()), 4);
  EXPECT_EQ(Remaining("ACCOUNTS"), "1 6 7 8 ");
  EXPECT_EQ(Remaining("DUNRO"), "4 5 ");
  EXPECT_FALSE(t.db.inTransaction());
}

TEST_F(AccountBranchTest, DeletingALeafRemovesItsTransactionsOnly) {
  EXPECT_EQ(DeleteAccountBranch(t.db, ReadShownBranch(t.db, 4), AllOfIt()), 1);
  EXPECT_EQ(Remaining("ACCOUNTS"), "1 2 3 5 6 7 8 ");
  EXPECT_EQ(Remaining("DUNRO"), "3 4 5 6 ");
}

TEST_F(AccountBranchTest, FailureInTheMiddleLeavesEverything) {
  AddFailingTrigger(t.db,
                    "CREATE TRIGGER NO_DELETE BEFORE DELETE ON DUNRO BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  EXPECT_THROW(DeleteAccountBranch(t.db, ReadShownBranch(t.db, 2), AllOfIt()), CppSQLite3Exception);
  EXPECT_FALSE(t.db.inTransaction());
  EXPECT_EQ(Remaining("ACCOUNTS"), "1 2 3 4 5 6 7 8 ");
  EXPECT_EQ(Remaining("DUNRO"), "1 2 3 4 5 6 ");
}

TEST_F(AccountBranchTest, LoopOfParentsEnds) {
  t.AddAccount(10, 11, "Bucle A");
  t.AddAccount(11, 10, "Bucle B");
  EXPECT_EQ(DeleteAccountBranch(t.db, ReadShownBranch(t.db, 10), AllOfIt()), 2);
  EXPECT_EQ(Remaining("ACCOUNTS"), "1 2 3 4 5 6 7 8 ");
}

TEST_F(AccountBranchTest, AccountWithIdZeroTakesNotTheTopLevelWithIt) {
  t.AddAccount(0, 0, "Cero");
  EXPECT_EQ(DeleteAccountBranch(t.db, ReadShownBranch(t.db, 0), AllOfIt()), 1);
  EXPECT_EQ(Remaining("ACCOUNTS"), "1 2 3 4 5 6 7 8 ");
}

}  // namespace

namespace {

// The tree showed the branch of 2 before another program changed it: deleting
// it would take accounts and transactions the user never saw.
TEST_F(AccountBranchTest, ABranchChangedElsewhereIsNotDeleted) {
  const struct {
    const char* what;
    const char* otherProgram;
    bool gone;
    const char* transactionsLeft = "1 2 3 4 5 6 ";
  } cases[] = {
      {"root gone", "DELETE FROM ACCOUNTS WHERE ID = 2", true},
      // The question counted the branch's transactions; one more would go untold.
      {"transaction added to the branch", "INSERT INTO DUNRO (ID, ACCOUNT_FROM, ACCOUNT_TO) VALUES (9, 1, 4)", false,
       "1 2 3 4 5 6 9 "},
      {"root renamed", "UPDATE ACCOUNTS SET NAME = 'Otra' WHERE ID = 2", false},
      {"account added below", "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME) VALUES (3, 20, 'Nueva')", false},
      {"account below moved out", "UPDATE ACCOUNTS SET ID_PARENT = 1 WHERE ID = 5", false},
      {"account below renamed", "UPDATE ACCOUNTS SET NAME = 'Bisnieta' WHERE ID = 4", false},
      {"root deleted and its ID given again",
       "DELETE FROM ACCOUNTS WHERE ID = 2; INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME) VALUES (8, 2, 'Otra rama')",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.db.execDML("DELETE FROM ACCOUNTS; DELETE FROM DUNRO");
    SetUp();
    const std::vector<ShownAccount> shown = ReadShownBranch(t.db, 2);
    ASSERT_EQ(shown.size(), 4u);
    const BranchContents asked = CountBranchContents(t.db, shown);
    t.db.execDML(c.otherProgram);
    const std::string accounts = Remaining("ACCOUNTS");
    try {
      DeleteAccountBranch(t.db, shown, asked);
      ADD_FAILURE() << "deleted";
    } catch (const StaleRowError& stale) {
      EXPECT_EQ(stale.gone(), c.gone);
    }
    EXPECT_EQ(Remaining("ACCOUNTS"), accounts);
    EXPECT_EQ(Remaining("DUNRO"), c.transactionsLeft);
    EXPECT_FALSE(t.db.inTransaction());
  }
  // One gone meanwhile is no harm: the rest goes as asked.
  t.db.execDML("DELETE FROM ACCOUNTS; DELETE FROM DUNRO");
  SetUp();
  const std::vector<ShownAccount> shown = ReadShownBranch(t.db, 2);
  const BranchContents asked = CountBranchContents(t.db, shown);
  t.db.execDML("DELETE FROM DUNRO WHERE ID = 1");
  EXPECT_EQ(DeleteAccountBranch(t.db, shown, asked), 4);
}

}  // namespace

namespace {

// What the deletion question tells: the accounts and transactions that the
// delete takes, counted as it counts them (a transaction within the branch once).
TEST_F(AccountBranchTest, DeletionLineCountsWhatTheDeleteTakes) {
  struct Case {
    std::int64_t root;
    const char* line;
  };
  // Branch 2 has the subaccounts 3, 4 and 5 and the transactions 1, 2, 3 and 6; transaction 1
  // joins 4 and 5 and still counts once. Branch 3 has 4 below it and transactions 1, 2 and 3. A
  // count of zero is left out of the sentence, and a count of one takes the singular.
  const Case cases[] = {
      {2, "La cuenta «Rama», con 3 subcuentas y 4 transacciones."},
      {3, "La cuenta «Hija», con 1 subcuenta y 3 transacciones."},
      {5, "La cuenta «Hija 2», con 1 transacción."},
      {8, "La cuenta «Aparte», con 2 transacciones."},
  };
  for (const Case& c : cases) {
    const std::vector<ShownAccount> branch = ReadShownBranch(t.db, c.root);
    // The root comes first in the branch, so front() names the account being deleted.
    SCOPED_TRACE(branch.front().name);
    EXPECT_EQ(AccountDeletionLine(branch.front().name, CountBranchContents(t.db, branch)), c.line);
  }
  // With both counts at zero the sentence has a form of its own instead of two omitted parts.
  t.AddAccount(9, 0, "Nueva");
  EXPECT_EQ(AccountDeletionLine("Nueva", CountBranchContents(t.db, ReadShownBranch(t.db, 9))),
            "La cuenta «Nueva», sin subcuentas ni transacciones.");
  EXPECT_EQ(AccountDeletionLine("Vecina", {1, 0}), "La cuenta «Vecina», con 1 subcuenta.");
}

// The counts read as every other number on screen: grouped as the locale groups.
TEST(AccountDeletionLineTest, CountsFollowTheLocalesGrouping) {
  // The first separator is the decimal one and the second groups thousands: {",", "."} writes 1234
  // as 1.234. An empty second one means no grouping.
  const struct {
    NumberSeparators separators;
    const char* line;
  } cases[] = {
      {{",", "."}, "La cuenta «Banco», con 1.234 subcuentas y 8.162 transacciones."},
      {{".", ","}, "La cuenta «Banco», con 1,234 subcuentas y 8,162 transacciones."},
      {{".", ""}, "La cuenta «Banco», con 1234 subcuentas y 8162 transacciones."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScopedSeparators separators(c.separators);
    EXPECT_EQ(AccountDeletionLine("Banco", {1234, 8162}), c.line);
  }
}

}  // namespace
