// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "accounts/account_tree_rows.h"
#include "accounts_test_db.h"

namespace {

// "name<parent name" per row, in tree order, with a '+' for rows that have children.
std::vector<std::string> Describe(const std::vector<AccountTreeRow>& rows) {
  std::vector<std::string> out;
  for (const AccountTreeRow& row : rows) {
    std::string text = std::to_string(row.id) + ":" + row.name;
    // parentIndex is a position in rows, not an account ID, and a negative one marks a top-level
    // row. A child of the row at index 0 named "Activo" gets "<Activo" added.
    if (row.parentIndex >= 0) text += "<" + rows[static_cast<size_t>(row.parentIndex)].name;
    if (row.hasChildren) text += "+";
    out.push_back(text);
  }
  return out;
}

TEST(AccountTreeRowsTest, TopLevelIsListedInIdOrder) {
  AccountsTestDb t;
  // Stored as 3, 1, 2, so the expected order has to come from the IDs.
  t.AddAccount(3, 0, "C");
  t.AddAccount(1, 0, "A");
  t.AddAccount(2, 0, "B");
  EXPECT_EQ(Describe(LoadAccountTreeRows(t.db)), (std::vector<std::string>{"1:A", "2:B", "3:C"}));
}

TEST(AccountTreeRowsTest, EmptyTableGivesNoRows) {
  AccountsTestDb t;
  EXPECT_TRUE(LoadAccountTreeRows(t.db).empty());
}

TEST(AccountTreeRowsTest, ChildrenFollowTheirParentAtEveryLevelAndOrphansAreLeftOut) {
  AccountsTestDb t;
  t.AddAccount(1, 0, "Activo");
  t.AddAccount(2, 0, "Gastos");
  t.AddAccount(7, 1, "Banco");
  t.AddAccount(4, 1, "Caja");
  t.AddAccount(5, 4, "Chica");  // third level, ID below its parent's sibling
  // No account has ID 99, so neither this one nor its child 8 can be reached from the top level,
  // and both are missing below.
  t.AddAccount(6, 99, "Huérfana");
  t.AddAccount(8, 6, "Bajo huérfana");
  t.db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID) VALUES (2, 9)");  // NULL name
  // The walk goes depth first: 4 precedes its sibling 7 by ID, but 5 comes between them because it
  // follows its own parent 4.
  EXPECT_EQ(Describe(LoadAccountTreeRows(t.db)),
            (std::vector<std::string>{"1:Activo+", "4:Caja<Activo+", "5:Chica<Caja", "7:Banco<Activo", "2:Gastos+",
                                      "9:<Gastos"}));
}

TEST(AccountTreeRowsTest, DamagedParentLinksEndTheWalk) {
  AccountsTestDb t;
  // Parent 0 means the top level, so an account with ID 0 names itself as parent. It must appear
  // once and without children.
  t.AddAccount(0, 0, "Cero");  // would be its own child
  t.AddAccount(1, 0, "Uno");
  t.AddAccount(2, 3, "Dos");  // 2 and 3 are each other's parent
  t.AddAccount(3, 2, "Tres");
  EXPECT_EQ(Describe(LoadAccountTreeRows(t.db)), (std::vector<std::string>{"0:Cero", "1:Uno"}));
}

TEST(AccountTreeRowsTest, DeepChainDoesNotExhaustTheStack) {
  AccountsTestDb t;
  constexpr int kDepth = 20000;
  // One transaction around the 20000 inserts spares a commit for each of them.
  t.db.execDML("BEGIN");
  for (int id = 1; id <= kDepth; ++id) t.AddAccount(id, id - 1, "n" + std::to_string(id));
  t.db.execDML("COMMIT");
  const std::vector<AccountTreeRow> rows = LoadAccountTreeRows(t.db);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kDepth));
  EXPECT_EQ(rows.back().id, kDepth);
  // The last row stands at index 19999 and its parent right before it, at 19998.
  EXPECT_EQ(rows.back().parentIndex, kDepth - 2);
}

}  // namespace
