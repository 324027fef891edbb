// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/schema.h"
#include "data/sql_value.h"

class CppSQLite3DB;
struct sqlite3_stmt;

// Whole rows of one table, read and written by key (ID, or rowid for a table
// keyed by rowid) with their exact values. Each kind of statement is compiled
// once and reused, so that thousands of rows cost one compile: on the
// connection's handle, since CppSQLite3DB compiles a statement at each call and
// binds only texts, where these bind exact values. Meant for one
// short stretch of work on the connection (one database transaction); every
// call throws CppSQLite3Exception on failure.
//
// A feature's table the file does not hold yet reads as holding no row; the
// first Insert creates it.
class ExactRows {
 public:
  ExactRows(CppSQLite3DB& db, TableRef table);
  ~ExactRows();
  ExactRows(const ExactRows&) = delete;
  ExactRows& operator=(const ExactRows&) = delete;

  // The row with that key, all columns in table order; none when there is no such row.
  std::optional<RowValues> Read(std::int64_t id);
  // The keys of the rows that meet `condition`, a fixed SQL condition on the
  // table's columns (integers only, never user text), in ascending order.
  std::vector<std::int64_t> IdsWhere(std::string_view condition);
  // Removes the row with that key; none there is no error.
  void Remove(std::int64_t id);
  // Inserts a row with these values for all columns in table order, under key
  // `id` (the ID column holds it already in a table keyed by ID).
  void Insert(std::int64_t id, const RowValues& values);

  int ColumnCount() const { return m_columns; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  void PrepareRead();
  std::string Key() const;
  void Step(sqlite3_stmt* statement);
  [[noreturn]] void Fail(int code);

  CppSQLite3DB& m_db;
  TableRef m_table;
  bool m_missing = false;  // a feature's table not created yet
  int m_columns = 0;
  sqlite3_stmt* m_read = nullptr;
  sqlite3_stmt* m_remove = nullptr;
  sqlite3_stmt* m_insert = nullptr;
};
