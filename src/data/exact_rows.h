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

// Whole rows of one table, read and written by ID with their exact values. Each
// kind of statement is compiled once and reused, so that thousands of rows cost
// one compile. Meant for one short stretch of work on the connection (one
// database transaction); every call throws CppSQLite3Exception on failure.
class ExactRows {
 public:
  ExactRows(CppSQLite3DB& db, Table table);
  ~ExactRows();
  ExactRows(const ExactRows&) = delete;
  ExactRows& operator=(const ExactRows&) = delete;

  // The row with that ID, all columns in table order; none when there is no such row.
  std::optional<RowValues> Read(std::int64_t id);
  // The IDs of the rows that meet `condition`, a fixed SQL condition on the
  // table's columns (integers only, never user text), in ascending ID.
  std::vector<std::int64_t> IdsWhere(std::string_view condition);
  // Removes the row with that ID; none there is no error.
  void Remove(std::int64_t id);
  // Inserts a row with these values for all columns in table order.
  void Insert(const RowValues& values);

  int ColumnCount() const { return m_columns; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  void Step(sqlite3_stmt* statement);
  [[noreturn]] void Fail(int code);

  CppSQLite3DB& m_db;
  Table m_table;
  int m_columns = 0;
  sqlite3_stmt* m_read = nullptr;
  sqlite3_stmt* m_remove = nullptr;
  sqlite3_stmt* m_insert = nullptr;
};
