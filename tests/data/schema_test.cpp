#include <gtest/gtest.h>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"

namespace {

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  }
  CppSQLite3DB db;
};

TEST_F(SchemaTest, NewIdIsHighestPlusOneAndReusesADeletedTopId) {
  EXPECT_EQ(NewId(db, Table::Dunro), 1);
  for (const char* id : {"1", "2", "7"}) db.execDML(std::string("INSERT INTO DUNRO (ID) VALUES (") + id + ")");
  EXPECT_EQ(NewId(db, Table::Dunro), 8);
  db.execDML("DELETE FROM DUNRO WHERE ID = 7");
  EXPECT_EQ(NewId(db, Table::Dunro), 3);
}

TEST_F(SchemaTest, IdByNameFindsNamesWithQuotesAndGivesZeroForNone) {
  db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (4, ?)", {"L'Oréal \"50%\" \\"});
  EXPECT_EQ(IdByName(db, Table::Accounts, "L'Oréal \"50%\" \\"), 4);
  EXPECT_EQ(IdByName(db, Table::Accounts, "l'oréal \"50%\" \\"), 0);
  EXPECT_EQ(IdByName(db, Table::Accounts, "nadie"), 0);
}

}  // namespace
