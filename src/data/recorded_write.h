// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/cppsqlite3_transaction.h"
#include "data/exact_rows.h"
#include "data/file_change.h"

class CppSQLite3DB;

// The one way the program changes its file: one write as one database
// transaction, with the exact rows it changes recorded and, once committed,
// told to the connection's change hub as one FileChange:
//
//   RecordedWrite write(db, "la transacción nueva");
//   write.Touch(Table::Dunro, id);  // before the statements that change that row
//   db.execDML(...);
//   write.Commit();
//
// Touch reads the row as it is (the before-image); Commit reads every touched row
// again (the after-image) inside the same transaction, commits, and publishes
// the rows that did change. A write that changed no row publishes nothing.
// Without Commit() everything is rolled back and nothing is told. Rows are only
// read while the hub has listeners.
//
// A feature's table (a TableDef of its own) is written the same way: the write
// that first stores in it calls EnsureTable, which creates it in this very
// transaction. Rows of a table keyed by rowid are touched by rowid: TouchWhere
// before the statement for the rows it may change or remove, TouchAdded after
// an INSERT for the row it added.
//
// A RecordedWrite begun inside another on the same connection adds its rows to
// the outer one, so an action built from smaller writes is told, and undone, as
// one. Every call throws CppSQLite3Exception on a database error.
class RecordedWrite {
 public:
  RecordedWrite(CppSQLite3DB& db, std::string label, ChangeOrigin origin = ChangeOrigin::Write);
  ~RecordedWrite();
  RecordedWrite(const RecordedWrite&) = delete;
  RecordedWrite& operator=(const RecordedWrite&) = delete;

  void Touch(TableRef table, std::int64_t id);
  void Touch(TableRef table, const std::vector<std::int64_t>& ids);
  // Touches every row that meets `condition` now (fixed SQL, integers only).
  void TouchWhere(TableRef table, std::string_view condition);
  // Records a row this write has just added under a key no row had before it
  // (the rowid of an INSERT into a table keyed by rowid).
  void TouchAdded(TableRef table, std::int64_t id);
  // Records rows whose two images the writer already holds (an undo puts back
  // the images it kept); they are not read again.
  void AddKnown(std::vector<RowState> rows);

  // Creates a feature's table when the file does not hold it yet.
  void EnsureTable(const TableDef& table);

  void Commit();

 private:
  // Rows recorded by a write nested inside this one.
  void Absorb(std::vector<RowState> rows);
  ExactRows& Rows(TableRef table);
  bool FirstTouch(TableRef table, std::int64_t id);
  bool Recording() const { return m_recording; }

  struct TableRows {
    TableRef table;
    std::unordered_set<std::int64_t> touched;
    std::unique_ptr<ExactRows> rows;
  };
  TableRows& Of(TableRef table);

  CppSQLite3DB& m_db;
  CppSQLite3Transaction m_transaction;
  RecordedWrite* m_outer;  // the write this one is nested in, or none
  bool m_recording;
  FileChange m_change;
  std::vector<size_t> m_known;  // indexes of the rows in m_change whose after-image is known
  std::vector<TableRows> m_tables;
};
