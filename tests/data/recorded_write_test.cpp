// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recorded_write.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/exact_rows.h"
#include "data/schema.h"
#include "data/stale_row.h"

namespace {

struct Collected : ChangeListener {
  void FileChanged(const FileChange& change) override { changes.push_back(change); }
  std::vector<FileChange> changes;
};

class RecordedWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-01', 1, 2, 10.0, 'uno'), (2, '2024-03-02', 1, 2, 20.0, 'dos')");
    db.hub().Subscribe(sink);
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
  const FileChange& change = sink.changes[0];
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
  EXPECT_EQ(db.openWrite(), nullptr);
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
  EXPECT_EQ(db.openWrite(), nullptr);
  // Row 1's before-image is its state before the action (10.0, not 11.0).
  const RowState& first = sink.changes[0].rows[0];
  ASSERT_EQ(first.id, 1);
  ExactRows rows(db, Table::Dunro);
  rows.Remove(1);
  rows.Insert(first.id, *first.before);
  EXPECT_EQ(db.execQuery("SELECT AMOUNT FROM DUNRO WHERE ID = 1").getFloatField(0), 10.0);
}

}  // namespace

namespace {

// A feature's own table, keyed by two columns, described as a feature does it.
constexpr TableDef kNotes{"DUNRO_NOTE",
                          "CREATE TABLE DUNRO_NOTE (ACCOUNT INTEGER, MONTH TEXT, NOTE TEXT, PRIMARY KEY (ACCOUNT, MONTH))",
                          RowKey::Rowid, "la nota"};

// Stores a note the way a feature's writer does: the table made by the first
// write that needs it, the row it replaces and the row it adds both recorded.
void StoreNote(CppSQLite3DB& db, int account, const std::string& month, const std::string& note) {
  RecordedWrite write(db, "la nota");
  write.EnsureTable(kNotes);
  write.TouchWhere(kNotes, "ACCOUNT = " + std::to_string(account) + " AND MONTH = '" + month + "'");
  db.execDML("INSERT OR REPLACE INTO DUNRO_NOTE (ACCOUNT, MONTH, NOTE) VALUES (" + std::to_string(account) +
                 ", ?, ?)",
             {month, note});
  write.TouchAdded(kNotes, db.lastInsertRowid());
  write.Commit();
}

TEST_F(RecordedWriteTest, AFeatureTableIsMadeByTheWriteThatFirstStoresInIt) {
  EXPECT_FALSE(TableExists(db, kNotes));
  try {
    RecordedWrite write(db, "fallida");
    write.EnsureTable(kNotes);
    EXPECT_TRUE(TableExists(db, kNotes));
    throw std::runtime_error("the action stops here");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(TableExists(db, kNotes));  // an untouched file keeps its three tables

  StoreNote(db, 1, "2024-03", "alquiler");
  ASSERT_EQ(sink.changes.size(), 1u);
  const FileChange added = sink.changes[0];
  ASSERT_EQ(added.rows.size(), 1u);
  EXPECT_TRUE(added.Touches(kNotes));
  EXPECT_FALSE(added.Touches(Table::Dunro));
  EXPECT_FALSE(added.rows[0].before.has_value());
  ASSERT_TRUE(added.rows[0].after.has_value());
  EXPECT_EQ(added.rows[0].after->size(), 3u);  // the table's columns, the rowid is the row's key

  // Replacing the row removes one rowid and adds another: both are in the change.
  StoreNote(db, 1, "2024-03", "luz");
  ASSERT_EQ(sink.changes.size(), 2u);
  const FileChange& replaced = sink.changes[1];
  ASSERT_EQ(replaced.rows.size(), 2u);
  EXPECT_EQ(replaced.rows[0].id, added.rows[0].id);
  EXPECT_EQ(replaced.rows[0].before, added.rows[0].after);
  EXPECT_FALSE(replaced.rows[0].after.has_value());
  EXPECT_FALSE(replaced.rows[1].before.has_value());
  EXPECT_TRUE(replaced.rows[1].after.has_value());
}

// The stale-row rule holds for a feature's rows as for the three tables'.
TEST_F(RecordedWriteTest, AFeatureRowIsComparedExactlyAndNamedInTheRefusal) {
  StoreNote(db, 1, "2024-03", "alquiler");
  const RowState& row = sink.changes.at(0).rows.at(0);
  EXPECT_NO_THROW(RequireRowAsShown(db, kNotes, row.id, *row.after));
  db.execDML("UPDATE DUNRO_NOTE SET NOTE = 'otra'");
  try {
    RequireRowAsShown(db, kNotes, row.id, *row.after);
    ADD_FAILURE() << "nothing thrown";
  } catch (const StaleRowError& stale) {
    EXPECT_FALSE(stale.gone());
    EXPECT_EQ(stale.userText(), "Otro programa ha cambiado la nota desde que se mostró. No se ha guardado nada.");
  }
  // A row put back keeps its rowid, or the next change's images would not name it.
  ExactRows rows(db, kNotes);
  rows.Remove(row.id);
  EXPECT_FALSE(rows.Read(row.id).has_value());
  rows.Insert(row.id, *row.after);
  EXPECT_EQ(rows.Read(row.id), row.after);
}

}  // namespace
