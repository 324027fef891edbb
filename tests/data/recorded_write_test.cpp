// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recorded_write.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/exact_rows.h"
#include "data/schema.h"

namespace {

struct Collected : RowChangeSink {
  void Record(RowChange change) override { changes.push_back(std::move(change)); }
  std::vector<RowChange> changes;
};

class RecordedWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-01', 1, 2, 10.0, 'uno'), (2, '2024-03-02', 1, 2, 20.0, 'dos')");
    db.setChangeSink(&sink);
  }
  CppSQLite3DB db;
  Collected sink;
};

TEST_F(RecordedWriteTest, RecordsTheRowsBeforeAndAfterOnlyOnceCommitted) {
  {
    RecordedWrite write(db, "cambio");
    write.Touch(Table::Dunro, 1);
    write.Touch(Table::Dunro, 3);
    db.execDML("UPDATE DUNRO SET OBS = 'otro' WHERE ID = 1");
    db.execDML("INSERT INTO DUNRO VALUES (3, '2024-03-03', 1, 2, 30.0, 'tres')");
    EXPECT_TRUE(sink.changes.empty());
    write.Commit();
  }
  ASSERT_EQ(sink.changes.size(), 1u);
  const RowChange& change = sink.changes[0];
  EXPECT_EQ(change.label, "cambio");
  ASSERT_EQ(change.rows.size(), 2u);
  EXPECT_TRUE(change.rows[0].before && change.rows[0].after && *change.rows[0].before != *change.rows[0].after);
  EXPECT_TRUE(!change.rows[1].before && change.rows[1].after);
  EXPECT_TRUE(change.Touches(Table::Dunro));
  EXPECT_FALSE(change.Touches(Table::Accounts));
}

TEST_F(RecordedWriteTest, AWriteLeftWithoutCommitIsRolledBackAndNotRecorded) {
  try {
    RecordedWrite write(db, "fallido");
    write.Touch(Table::Dunro, 2);
    db.execDML("DELETE FROM DUNRO WHERE ID = 2");
    throw std::runtime_error("the action stops here");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(sink.changes.empty());
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO"), 2);
  EXPECT_EQ(db.changeSink(), &sink);
}

// An action made of smaller writes is one change, each row with its state from
// before the whole action.
TEST_F(RecordedWriteTest, NestedWritesMakeOneChange) {
  {
    RecordedWrite outer(db, "importación");
    for (int id : {1, 2}) {
      RecordedWrite inner(db, "una fila");
      inner.Touch(Table::Dunro, id);
      db.execDML("UPDATE DUNRO SET AMOUNT = AMOUNT + 1 WHERE ID = " + std::to_string(id));
      inner.Commit();
    }
    outer.Touch(Table::Dunro, 1);  // touched again: keeps the first before-image
    db.execDML("UPDATE DUNRO SET AMOUNT = 0.5 WHERE ID = 1");
    outer.Commit();
  }
  ASSERT_EQ(sink.changes.size(), 1u);
  EXPECT_EQ(sink.changes[0].label, "importación");
  ASSERT_EQ(sink.changes[0].rows.size(), 2u);
  EXPECT_EQ(db.changeSink(), &sink);
  // Row 1's before-image is its state before the action (10.0, not 11.0).
  const RowState& first = sink.changes[0].rows[0];
  ASSERT_EQ(first.id, 1);
  ExactRows rows(db, Table::Dunro);
  rows.Remove(1);
  rows.Insert(*first.before);
  EXPECT_EQ(db.execQuery("SELECT AMOUNT FROM DUNRO WHERE ID = 1").getFloatField(0), 10.0);
}

}  // namespace
