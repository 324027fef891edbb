// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

// One column value exactly as the file holds it: its SQLite type and its bytes,
// text in the file's own encoding, unconverted. A row put back from such values
// is the very row that was there, REAL stays REAL and INTEGER stays INTEGER.
class SqlValue {
 public:
  // The value of `column` of a statement standing on a row.
  static SqlValue FromColumn(sqlite3_stmt* statement, int column);

  // Binds the value to parameter `index`; returns SQLite's result code.
  int Bind(sqlite3_stmt* statement, int index) const;

  // Same type and same bytes (a REAL compared bit for bit).
  bool operator==(const SqlValue& other) const;

  int type() const { return m_type; }
  // The bytes of a TEXT or a BLOB; 0 for the others.
  std::size_t TextBytes() const { return m_bytes.size(); }

  // The value as a number, converted as SQLite converts a column it is asked
  // for as a number: NULL is 0, a REAL is cut toward zero for an integer, a
  // TEXT (or a BLOB, read as text) is read from its leading number (none is 0). The same
  // figures a reader of the file gets, without reading it again.
  std::int64_t ToInt64() const;
  double ToDouble() const;

 private:
  int m_type = 5;  // SQLITE_NULL
  std::int64_t m_integer = 0;
  double m_real = 0.0;
  std::string m_bytes;  // TEXT and BLOB
};

// All columns of one row, in the table's column order.
using RowValues = std::vector<SqlValue>;
