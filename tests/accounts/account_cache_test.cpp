// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "transactions/journal_fixture.h"
#include "accounts/account_cache.h"

namespace {

// Checks that the account cache loads each account row even when its currency or other columns are
// missing, and that lookup by ID tells present from absent entries. One test fills the cache from
// a database through Reload, the other hands it entries through Assign; both then read it through
// FindAccount.
class AccountCacheTest : public JournalDb {};

TEST_F(AccountCacheTest, KeepsAccountsWhoseCurrencyIsMissingOrNone) {
  AddCurrency(1, "Peso", "0.5");
  AddAccount({.id = 9, .name = "Caja", .shortcut1 = 3, .shortcut2 = 116, .currency = 1, .rplus = 1});
  AddAccount({.id = 2, .name = "Sin moneda", .parent = 9, .currency = 0});
  AddAccount({.id = 5, .name = "Moneda borrada", .currency = 4, .rminus = 1});
  db.execDML("INSERT INTO ACCOUNTS (ID) VALUES (7)");  // every other column NULL

  CAccountCache cache;
  cache.Reload(db);
  ASSERT_EQ(cache.size(), 4u);
  // The rows went in as 9, 2, 5, 7; the entries must come out in ascending ID order.
  EXPECT_EQ(cache.Entries()[0].ID, 2);
  EXPECT_EQ(cache.Entries()[3].ID, 9);

  struct Case {
    int id;
    const char* name;
    int parent;
    double conv;
    bool hasCurrency;
    int rplus, rminus;
    uint16_t s1, s2;
  };
  // Currency 0 and a currency ID with no row both give no currency and a rate of 0, and the
  // account stays. Account 7 shows that NULL columns read as an empty name and zeros.
  const Case cases[] = {
      {9, "Caja", 0, 0.5, true, 1, 0, 3, 116},
      {2, "Sin moneda", 9, 0.0, false, 0, 0, 0, 0},
      {5, "Moneda borrada", 0, 0.0, false, 0, 1, 0, 0},
      {7, "", 0, 0.0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto entry = cache.FindAccount(c.id);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->NAME, c.name);
    EXPECT_EQ(entry->ID_PARENT, c.parent);
    EXPECT_DOUBLE_EQ(entry->CONV, c.conv);
    EXPECT_EQ(entry->bHasCurrency, c.hasCurrency);
    EXPECT_EQ(entry->RPLUS, c.rplus);
    EXPECT_EQ(entry->RMINUS, c.rminus);
    EXPECT_EQ(entry->SHORTCUT1, c.s1);
    EXPECT_EQ(entry->SHORTCUT2, c.s2);
  }
}

TEST(AccountCacheFind, BinarySearchFindsEveryIdAndNothingBetween) {
  CAccountCache cache;
  EXPECT_FALSE(cache.FindAccount(1).has_value());  // empty cache

  std::vector<Citemkey> entries;
  // Seven IDs with a negative one, neighbours and wide gaps, so the search has to reach both ends
  // and the middle.
  for (int id : {-3, 1, 2, 8, 40, 41, 1000}) {
    Citemkey entry;
    entry.ID = id;
    entry.NAME = "n" + std::to_string(id);
    entries.push_back(entry);
  }
  cache.Assign(entries);
  for (int id : {-3, 1, 2, 8, 40, 41, 1000}) {
    SCOPED_TRACE(id);
    const auto entry = cache.FindAccount(id);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->NAME, "n" + std::to_string(id));
  }
  // One probe below the first ID, one above the last, and the rest in gaps, several right beside
  // an existing ID.
  for (int id : {-4, 0, 3, 39, 42, 999, 1001}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(cache.FindAccount(id).has_value());
  }
}

}  // namespace
