// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/account_move.h"

#include <gtest/gtest.h>

#include "accounts_test_db.h"
#include "data/data_refusal.h"
#include "data/stale_row.h"

namespace {

// Activo (1) > Caja (2) > Chica (4); Gastos (3) > Comida (5).
class AccountMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddCurrency(1, "Peso", 1);
    t.AddAccount(1, 0, "Activo");
    t.AddAccount(2, 1, "Caja");
    t.AddAccount(3, 0, "Gastos");
    t.AddAccount(4, 2, "Chica");
    t.AddAccount(5, 3, "Comida");
  }
  // Reads the parent straight from the table, so the tests see what was stored; 0 means top level.
  std::int64_t ParentOf(std::int64_t id) {
    return t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE ID = " + std::to_string(id));
  }
  AccountsTestDb t;
};

TEST_F(AccountMoveTest, TheBranchGoesBelowItsNewParentOrToTheTop) {
  MoveAccount(t.db, {2, 1, "Caja"}, ShownAccount{3, 0, "Gastos"});
  EXPECT_EQ(ParentOf(2), 3);
  EXPECT_EQ(ParentOf(4), 2);  // its sub-account goes with it
  // Describes account 2 with parent 3, the state the first move left, and no longer with parent 1.
  // No new parent means the top level, stored as 0.
  MoveAccount(t.db, {2, 3, "Caja"}, std::nullopt);
  EXPECT_EQ(ParentOf(2), 0);
}

TEST_F(AccountMoveTest, NeverIntoItsOwnBranchNorFromAShowingThatIsGone) {
  // Two kinds of failure: a move that would close a loop of parents is refused with a message,
  // while an account or parent that no longer matches its row is stale. The fixture has no account
  // 9.
  const struct {
    const char* what;
    ShownAccount account;
    std::optional<ShownAccount> parent;
    bool refused;  // else stale
  } cases[] = {
      {"into itself", {1, 0, "Activo"}, ShownAccount{1, 0, "Activo"}, true},
      {"into a grandchild", {1, 0, "Activo"}, ShownAccount{4, 2, "Chica"}, true},
      {"an account renamed since", {2, 1, "Caja vieja"}, ShownAccount{3, 0, "Gastos"}, false},
      {"a parent gone", {2, 1, "Caja"}, ShownAccount{9, 0, "Borrada"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused) {
      // Caught by hand because the text of the refusal is checked as well as its type.
      try {
        MoveAccount(t.db, c.account, c.parent);
        ADD_FAILURE() << "not refused";
      } catch (const DataRefusal& refusal) {
        EXPECT_EQ(refusal.userText(), kMoveIntoOwnBranch);
      }
    } else {
      EXPECT_THROW(MoveAccount(t.db, c.account, c.parent), StaleRowError);
    }
    // The tree must be as SetUp left it after each case, which also lets the cases share one
    // database.
    EXPECT_EQ(ParentOf(1), 0);
    EXPECT_EQ(ParentOf(2), 1);
  }
}

}  // namespace
