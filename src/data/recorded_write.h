// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/cppsqlite3_transaction.h"
#include "data/exact_rows.h"
#include "data/row_change.h"

class CppSQLite3DB;

// One write of the program as one database transaction, with the exact rows it
// changes recorded for the connection's change sink (the undo history):
//
//   RecordedWrite write(db, "la transacción nueva");
//   write.Touch(Table::Dunro, id);  // before the statements that change that row
//   db.execDML(...);
//   write.Commit();
//
// Touch reads the row as it is (the before-image); Commit reads every touched row
// again (the after-image) inside the same transaction, commits, and hands the
// rows that did change to the sink as one change. A write that changed no row
// records nothing. Without Commit() everything is rolled back and nothing is
// recorded. Rows are only read while the connection has a sink.
//
// A RecordedWrite begun inside another on the same connection adds its rows to
// the outer one, so an action built from smaller writes is undone as one.
// Every call throws CppSQLite3Exception on a database error.
class RecordedWrite : private RowChangeSink {
 public:
  RecordedWrite(CppSQLite3DB& db, std::string label);
  ~RecordedWrite() override;
  RecordedWrite(const RecordedWrite&) = delete;
  RecordedWrite& operator=(const RecordedWrite&) = delete;

  void Touch(Table table, std::int64_t id);
  void Touch(Table table, const std::vector<std::int64_t>& ids);
  // Touches every row that meets `condition` now (fixed SQL, integers only).
  void TouchWhere(Table table, std::string_view condition);

  void Commit();

 private:
  // Rows recorded by a write nested inside this one.
  void Record(RowChange change) override;
  ExactRows& Rows(Table table);
  bool FirstTouch(Table table, std::int64_t id);

  CppSQLite3DB& m_db;
  CppSQLite3Transaction m_transaction;
  RowChangeSink* m_outerSink;  // the sink before this write put itself in its place
  RowChange m_change;
  std::array<std::unordered_set<std::int64_t>, 3> m_touched;
  std::array<std::unique_ptr<ExactRows>, 3> m_rows;
};
