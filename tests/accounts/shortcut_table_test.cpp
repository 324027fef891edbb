// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "transactions/journal_fixture.h"
#include "accounts/shortcut_table.h"

namespace {

// Looks accounts up by key combination in a CShortcutTable, filled first by hand through Assign
// and then from the database through Load. Entry makes one row from an ID, a modifier value, a key
// and a name. Find answers with a pointer to the matching row, or nullptr when the table is empty
// or no account has the combination.
Citemkey Entry(int id, uint16_t modifiers, uint16_t key, const char* name) {
  Citemkey entry;
  entry.ID = id;
  entry.SHORTCUT1 = modifiers;
  entry.SHORTCUT2 = key;
  entry.NAME = name;
  return entry;
}

TEST(ShortcutTable, FindsEachCombinationByBinarySearch) {
  CShortcutTable table;
  EXPECT_EQ(table.Find({2, 'A'}), nullptr);  // empty table

  // The rows are not given in the order of their combinations, so a binary search depends on the
  // table putting them in order. Two of them share the combination 0 and 0.
  table.Assign({
      Entry(1, 0, 0, "sin atajo 1"),
      Entry(2, 0, 0, "sin atajo 2"),
      Entry(3, 2, 'A', "Ctrl A"),
      Entry(4, 3, 0x74, "Ctrl Shift F5"),
      Entry(5, 4, 'G', "Alt G"),
      Entry(6, 5, 'G', "Alt Shift G"),
      Entry(7, 6, 'G', "Ctrl Alt G"),
      Entry(8, 0, 0x70, "F1"),
      Entry(9, 2 | 8, 0x2E, "Ctrl Supr extendida"),
      Entry(10, 1, 0xFFFF, "clave alta"),
  });
  struct Case {
    KeyCombo combo;
    const char* name;  // nullptr: no account
  };
  // 'G' is found with the modifiers 4, 5 and 6 but not with 7, so the modifiers have to agree as a
  // whole and not just overlap.
  const Case cases[] = {
      {{2, 'A'}, "Ctrl A"},
      {{3, 0x74}, "Ctrl Shift F5"},
      {{4, 'G'}, "Alt G"},
      {{5, 'G'}, "Alt Shift G"},
      {{6, 'G'}, "Ctrl Alt G"},
      {{0, 0x70}, "F1"},
      {{2, 0x2E}, "Ctrl Supr extendida"},  // stored flag 8 ignored
      {{2 | 8, 0x2E}, "Ctrl Supr extendida"},
      {{1, 0xFFFF}, "clave alta"},         // unsigned comparison
      {{0, 0}, nullptr},                   // what accounts without a shortcut store
      {{2, 0}, nullptr},                   // a modifier alone
      {{2, 'B'}, nullptr},
      {{1, 'A'}, nullptr},
      {{7, 'G'}, nullptr},
      {{0, 'A'}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.combo.modifiers << "+" << c.combo.key);
    const Citemkey* found = table.Find(c.combo);
    if (c.name == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      // Stops the test on nullptr, since the next line reads through the pointer.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->NAME, c.name);
    }
  }
}

// Takes db and AddAccount from JournalDb; the name only groups the tests that load from a
// database.
class ShortcutTableDb : public JournalDb {};

TEST_F(ShortcutTableDb, LoadsEveryAccountAndReadsNullAsNone) {
  AddAccount({.id = 1, .name = "Caja", .shortcut1 = 2, .shortcut2 = 'C'});
  // 10 is 2 | 8, so this account has to be found under the plain modifier 2.
  AddAccount({.id = 2, .name = "Banco", .shortcut1 = 10, .shortcut2 = 'B'});  // saved with flag 8
  // This account and the next are stored without a shortcut. They count in size(), yet looking for
  // 0 and 0 must not return them.
  db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (3, 'Nula')");
  db.execDML("INSERT INTO ACCOUNTS (ID) VALUES (4)");

  CShortcutTable table;
  table.Load(db);
  ASSERT_EQ(table.size(), 4u);
  ASSERT_NE(table.Find({2, 'C'}), nullptr);
  EXPECT_EQ(table.Find({2, 'C'})->ID, 1);
  ASSERT_NE(table.Find({2, 'B'}), nullptr);
  EXPECT_EQ(table.Find({2, 'B'})->NAME, "Banco");
  EXPECT_EQ(table.Find({0, 0}), nullptr);

  db.execDML("UPDATE ACCOUNTS SET NAME = 'Caja chica' WHERE ID = 1");
  table.Load(db);  // a reload replaces, never appends
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(table.Find({2, 'C'})->NAME, "Caja chica");
}

}  // namespace
