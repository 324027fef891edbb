/*
 * Checks the rows LoadJournal builds from the database: their order, account names, formatted
 * amounts and what is shown for missing values. A test fills the tables through the inherited
 * helpers before it calls Load, which reads what is stored at that moment.
 */
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "transactions/journal_rows.h"

namespace {

class JournalRowsTest : public JournalDb {
 protected:
  std::vector<JournalRow> Load() {
    // A new cache is filled on each call, so accounts added just before are found by name.
    CAccountCache cache;
    cache.Reload(db);
    return LoadJournal(db, cache, kSpanish);
  }
};

TEST_F(JournalRowsTest, EmptyJournalGivesNoRows) { EXPECT_TRUE(Load().empty()); }

TEST_F(JournalRowsTest, RowsComeInDateOrderWithNamesAmountTextAndId) {
  AddCurrency(1, "Peso", "1");
  AddAccount({.id = 1, .name = "Caja"});
  AddAccount({.id = 2, .name = "Banco Nación"});
  // Inserted as 12, 3, 40 and expected as 3, 40, 12, which neither insertion order nor ID order
  // would give.
  AddTransaction(12, "2024-03-05", 1, 2, "1234.5", "línea 1\nlínea 2");
  AddTransaction(3, "2023-11-12", 2, 1, "-7.25", "");
  AddTransaction(40, "2024-01-31", 1, 2, "1234567.891", "L'été \"50%\"");

  const std::vector<JournalRow> rows = Load();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].date, "2023-11-12");
  EXPECT_EQ(rows[0].from, "Banco Nación");
  EXPECT_EQ(rows[0].to, "Caja");
  // The expected amounts fit two decimals padded to eight characters before the thousands points
  // go in, so 1234.5 ends up nine long.
  EXPECT_EQ(rows[0].amount, "   -7,25");
  EXPECT_EQ(rows[0].id, "3");
  EXPECT_EQ(rows[1].date, "2024-01-31");
  EXPECT_EQ(rows[1].amount, "1.234.567,89");
  EXPECT_EQ(rows[1].remark, "L'été \"50%\"");
  EXPECT_EQ(rows[2].date, "2024-03-05");
  EXPECT_EQ(rows[2].amount, " 1.234,50");
  EXPECT_EQ(rows[2].remark, "línea 1\nlínea 2");
  EXPECT_EQ(rows[2].id, "12");
}

// An account deleted without its transactions, or one the cache never saw,
// must not hide the transaction or make it look like another account's.
TEST_F(JournalRowsTest, AccountNotInCacheIsShownByItsId) {
  AddAccount({.id = 1, .name = "Caja", .currency = 0});
  AddTransaction(1, "2024-01-01", 1, 17, "5", "x");
  AddTransaction(2, "2024-01-02", 0, 1, "6", "y");

  const std::vector<JournalRow> rows = Load();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].from, "Caja");  // no currency: still named
  EXPECT_EQ(rows[0].to, "#17");
  EXPECT_EQ(rows[1].from, "#0");
  EXPECT_EQ(rows[1].to, "Caja");
}

TEST_F(JournalRowsTest, NullColumnsReadAsEmptyAndZero) {
  // The account columns stay null and read as 0, an id with no account, hence "#0".
  db.execDML("INSERT INTO DUNRO (ID) VALUES (5)");
  const std::vector<JournalRow> rows = Load();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].date, "");
  EXPECT_EQ(rows[0].from, "#0");
  EXPECT_EQ(rows[0].amount, "    0,00");
  EXPECT_EQ(rows[0].remark, "");
  EXPECT_EQ(rows[0].id, "5");
}

}  // namespace
