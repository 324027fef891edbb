// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/file_encoding.h"

struct sqlite3_stmt;

// True when `statement` changes nothing and its connection holds no write
// transaction: what failed there was a read, and no write was under way.
bool StatementOnlyReads(sqlite3_stmt* statement);

// A result cursor. Owns one prepared statement from the moment the query runs
// until it is finalised or destroyed; moving it hands the statement over and
// leaves the source empty. Reading a column while the cursor stands at its end
// gives the NULL value (0, 0.0, the empty text), on which callers rely.
class CppSQLite3Query {
 public:
  CppSQLite3Query() = default;
  // Takes a statement that has been stepped once; eof tells whether that step
  // found no row. Text columns are converted from the file's encoding.
  CppSQLite3Query(sqlite3_stmt* statement, bool eof, FileEncoding encoding);
  ~CppSQLite3Query();

  CppSQLite3Query(CppSQLite3Query&& other) noexcept;
  CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
  CppSQLite3Query(const CppSQLite3Query&) = delete;
  CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;

  // True once the last row has been passed (or for an empty cursor).
  bool eof() const noexcept { return m_eof; }

  // Moves to the next row or to the end. Throws on a failing step, after
  // releasing the statement.
  void nextRow();

  // Releases the statement. Throws when SQLite reports an error on release.
  void finalize();

  int numFields() const;
  // Index of the first result column whose name equals `name` exactly.
  // Throws code 1000 "Invalid field name requested" when there is none.
  int fieldIndex(std::string_view name) const;
  // Name of a result column. Throws code 1000 "Invalid field index requested".
  std::string fieldName(int column) const;
  // True for a NULL value, and for every column at the end of the cursor.
  bool fieldIsNull(int column) const;
  bool fieldIsNull(std::string_view name) const { return fieldIsNull(fieldIndex(name)); }

  int getIntField(int column, int nullValue = 0) const;
  int getIntField(std::string_view name, int nullValue = 0) const { return getIntField(fieldIndex(name), nullValue); }
  std::int64_t getInt64Field(int column, std::int64_t nullValue = 0) const;
  std::int64_t getInt64Field(std::string_view name, std::int64_t nullValue = 0) const {
    return getInt64Field(fieldIndex(name), nullValue);
  }
  double getFloatField(int column, double nullValue = 0.0) const;
  double getFloatField(std::string_view name, double nullValue = 0.0) const {
    return getFloatField(fieldIndex(name), nullValue);
  }
  // The text in UTF-8; the empty text for NULL.
  std::string getStringField(int column) const;
  // SQLite's storage class of the value (SQLITE_NULL at the end of the cursor).
  int fieldDataType(int column) const;
  // The value's bytes as the file holds them, unconverted; valid until the next
  // row. What SQLite's own text comparison compares.
  std::string_view getRawBytes(int column) const;
  std::string getStringField(std::string_view name) const { return getStringField(fieldIndex(name)); }

 private:
  void checkStatement() const;
  void checkIndex(int column) const;

  sqlite3_stmt* m_statement = nullptr;
  bool m_eof = true;
  int m_columns = 0;
  // Taken once: rows are read by name, and asking SQLite each time locks the connection.
  std::vector<std::string> m_names;
  FileEncoding m_encoding;
};
