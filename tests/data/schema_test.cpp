// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/data_refusal.h"
#include "data/schema.h"

namespace {

// Exercises how new IDs are chosen, how names are looked up and whether the column lists agree
// with the created tables, all against an in-memory database. SetUp opens the connection and
// creates the three tables; a test then inserts rows, through Run or directly, and asks NewId or
// IdByName about them. The tests that loop over cases call SetUp again for each one, and their
// expected IDs hold only if that leaves empty tables behind.
class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  }
  void Run(const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) db.execDML(sql);
  }
  CppSQLite3DB db;
};

// The check of a file's columns rests on these lists.
TEST_F(SchemaTest, TheColumnListsAreThoseOfTheCreateStatements) {
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) {
    std::vector<std::string> created;
    // table_info gives one row per column in declared order, with the name in field 1, so the
    // comparison below covers the order of the columns as well as their names.
    for (CppSQLite3Query q = db.execQuery("PRAGMA table_info(" + std::string(TableName(table)) + ")"); !q.eof();
         q.nextRow())
      created.push_back(q.getStringField(1));
    const std::span<const std::string_view> listed = TableColumns(table);
    EXPECT_EQ(created, std::vector<std::string>(listed.begin(), listed.end())) << TableName(table);
  }
}

TEST_F(SchemaTest, NewIdIsHighestPlusOneAndReusesADeletedTopId) {
  EXPECT_EQ(NewId(db, Table::Dunro), 1);
  for (const char* id : {"1", "2", "7"}) db.execDML(std::string("INSERT INTO DUNRO (ID) VALUES (") + id + ")");
  EXPECT_EQ(NewId(db, Table::Dunro), 8);
  // With 7 gone the highest ID left is 2, so the next is 3: the answer comes from the rows present
  // now, not from a counter that remembers 7.
  db.execDML("DELETE FROM DUNRO WHERE ID = 7");
  EXPECT_EQ(NewId(db, Table::Dunro), 3);
}

// A new row must neither be cut to 32 bits nor take over an ID that rows of an
// old file still point at.
TEST_F(SchemaTest, NewIdStaysAboveEveryIdStillNamed) {
  // References count like the table's own IDs. With account 3 present and a transaction naming 12
  // as its source, the next account is 13. Where all IDs are negative the answer is 1, not -4.
  const struct {
    const char* what;
    std::vector<std::string> rows;
    Table table;
    std::int64_t expected;
  } cases[] = {
      {"past 32 bits", {"INSERT INTO DUNRO (ID) VALUES (2147483647)"}, Table::Dunro, 2147483648},
      {"far past 32 bits", {"INSERT INTO DUNRO (ID) VALUES (4294967297)"}, Table::Dunro, 4294967298},
      {"only negative IDs", {"INSERT INTO DUNRO (ID) VALUES (-5)"}, Table::Dunro, 1},
      {"a received amount left behind by a deleted transaction",
       {"INSERT INTO DUNRO (ID) VALUES (3)", "CREATE TABLE DUNRO_TO_AMOUNT (ID INTEGER PRIMARY KEY, AMOUNT REAL)",
        "INSERT INTO DUNRO_TO_AMOUNT VALUES (9, 1.5)"},
       Table::Dunro, 10},
      {"received amounts below the highest transaction",
       {"INSERT INTO DUNRO (ID) VALUES (12)", "CREATE TABLE DUNRO_TO_AMOUNT (ID INTEGER PRIMARY KEY, AMOUNT REAL)",
        "INSERT INTO DUNRO_TO_AMOUNT VALUES (9, 1.5)"},
       Table::Dunro, 13},
      {"currency named by an account",
       {"INSERT INTO CURRENCIES (ID) VALUES (2)", "INSERT INTO ACCOUNTS (ID, ID_CUR) VALUES (1, 5)"},
       Table::Currencies, 6},
      {"currency named as text", {"INSERT INTO ACCOUNTS (ID, ID_CUR) VALUES (1, '9')"}, Table::Currencies, 10},
      {"accounts do not count transactions' IDs",
       {"INSERT INTO ACCOUNTS (ID) VALUES (3)", "INSERT INTO DUNRO (ID, ACCOUNT_FROM, ACCOUNT_TO) VALUES (50, 1, 2)"},
       Table::Accounts, 4},
      {"account named as parent", {"INSERT INTO ACCOUNTS (ID, ID_PARENT) VALUES (3, 9)"}, Table::Accounts, 10},
      {"account named as source",
       {"INSERT INTO ACCOUNTS (ID) VALUES (3)", "INSERT INTO DUNRO (ID, ACCOUNT_FROM, ACCOUNT_TO) VALUES (1, 12, 3)"},
       Table::Accounts, 13},
      {"account named as destination",
       {"INSERT INTO DUNRO (ID, ACCOUNT_FROM, ACCOUNT_TO) VALUES (1, 3, 4294967296)"}, Table::Accounts, 4294967297},
      {"currencies ignore account references",
       {"INSERT INTO CURRENCIES (ID) VALUES (2)", "INSERT INTO ACCOUNTS (ID, ID_PARENT) VALUES (1, 30)"},
       Table::Currencies, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Run(c.rows);
    EXPECT_EQ(NewId(db, c.table), c.expected);
  }
}

// The largest ID is the top of a signed 64-bit integer, so adding one would overflow. A mere
// reference to it, such as an account's ID_CUR, is enough for a refusal.
TEST_F(SchemaTest, NewIdRefusesPastTheLargestId) {
  const struct {
    const char* row;
    Table table;
  } cases[] = {
      {"INSERT INTO DUNRO (ID) VALUES (9223372036854775807)", Table::Dunro},
      {"INSERT INTO CURRENCIES (ID) VALUES (9223372036854775807)", Table::Currencies},
      {"INSERT INTO ACCOUNTS (ID, ID_CUR) VALUES (1, 9223372036854775807)", Table::Currencies},
      {"INSERT INTO ACCOUNTS (ID, ID_PARENT) VALUES (1, 9223372036854775807)", Table::Accounts},
      {"INSERT INTO DUNRO (ID, ACCOUNT_TO) VALUES (1, 9223372036854775807)", Table::Accounts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    SetUp();
    db.execDML(c.row);
    // Caught by hand rather than with EXPECT_THROW, because the text meant for the user must also
    // name the ID that left no room.
    try {
      NewId(db, c.table);
      ADD_FAILURE() << "no refusal";
    } catch (const DataRefusal& refusal) {
      EXPECT_NE(refusal.userText().find("9223372036854775807"), std::string::npos) << refusal.userText();
    }
  }
  // One below the largest still gets the largest.
  SetUp();
  db.execDML("INSERT INTO DUNRO (ID) VALUES (9223372036854775806)");
  EXPECT_EQ(NewId(db, Table::Dunro), kLargestId);
}

TEST_F(SchemaTest, IdByNameFindsNamesWithQuotesAndGivesZeroForNone) {
  db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (4, ?)", {"L'Oréal \"50%\" \\"});
  // This ID is 2^33 + 1; cut to 32 bits it would come back as 1.
  db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (8589934593, 'Grande')");
  EXPECT_EQ(IdByName(db, Table::Accounts, "L'Oréal \"50%\" \\"), 4);
  EXPECT_EQ(IdByName(db, Table::Accounts, "Grande"), 8589934593);
  // Differs from the stored name only in its first letter's case: the match is exact, and 0 means
  // no such row.
  EXPECT_EQ(IdByName(db, Table::Accounts, "l'oréal \"50%\" \\"), 0);
  EXPECT_EQ(IdByName(db, Table::Accounts, "nadie"), 0);
}

}  // namespace
