// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/cppsqlite3_query.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

#include "data/cppsqlite3_exception.h"

// Walks the rows of a statement and reads its columns as numbers, UTF-8 text or raw bytes. The
// cursor arrives already stepped, so callers read first, then call nextRow until eof. Column reads
// check the statement and index, then answer as NULL at the end without asking SQLite. A failed
// step releases the statement, after which column reads throw, unlike on a cursor that merely
// reached its end. StatementOnlyReads marks a failed step as a read, here and in the connection.
bool StatementOnlyReads(sqlite3_stmt* statement) {
  // COMMIT reads as read-only to SQLite; the write transaction it ends does not.
  return sqlite3_stmt_readonly(statement) != 0 &&
         sqlite3_txn_state(sqlite3_db_handle(statement), nullptr) != SQLITE_TXN_WRITE;
}

CppSQLite3Query::CppSQLite3Query(sqlite3_stmt* statement, bool eof, FileEncoding encoding)
    : m_statement(statement), m_eof(eof), m_columns(sqlite3_column_count(statement)), m_encoding(std::move(encoding)) {
  m_names.reserve(static_cast<size_t>(m_columns));
  for (int i = 0; i < m_columns; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    m_names.emplace_back(name != nullptr ? name : "");
  }
}

CppSQLite3Query::~CppSQLite3Query() {
  // A destroyed cursor ignores any error of the release.
  if (m_statement != nullptr) sqlite3_finalize(m_statement);
}

// The source ends without a statement: its destructor releases nothing, and reading a column from
// it throws.
CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)),
      m_eof(std::exchange(other.m_eof, true)),
      m_columns(std::exchange(other.m_columns, 0)),
      m_names(std::exchange(other.m_names, {})),
      m_encoding(other.m_encoding) {}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
  // Without this test, moving a cursor onto itself would finalise the statement and then keep the
  // dead pointer.
  if (this != &other) {
    if (m_statement != nullptr) sqlite3_finalize(m_statement);
    m_statement = std::exchange(other.m_statement, nullptr);
    m_eof = std::exchange(other.m_eof, true);
    m_columns = std::exchange(other.m_columns, 0);
    m_names = std::exchange(other.m_names, {});
    m_encoding = other.m_encoding;
  }
  return *this;
}

void CppSQLite3Query::nextRow() {
  // Comes before the end test, so a finalised cursor throws here although m_eof is true.
  checkStatement();
  // Stepping a finished statement would start it again from its first row.
  if (m_eof) return;
  const int rc = sqlite3_step(m_statement);
  if (rc == SQLITE_ROW) return;
  if (rc == SQLITE_DONE) {
    m_eof = true;
    return;
  }
  // The statement's own error is read before it is released.
  CppSQLite3Exception error(rc, sqlite3_errmsg(sqlite3_db_handle(m_statement)));
  // Has to be asked while the statement still exists, hence before the finalise.
  error.setDuringRead(StatementOnlyReads(m_statement));
  sqlite3_finalize(m_statement);
  // Cleared so that the destructor does not finalise it a second time.
  m_statement = nullptr;
  m_eof = true;
  throw error;
}

void CppSQLite3Query::finalize() {
  if (m_statement == nullptr) return;
  // The connection is fetched first, since a finalised statement can no longer be asked for it and
  // the error text is read from it.
  sqlite3* db = sqlite3_db_handle(m_statement);
  const int rc = sqlite3_finalize(m_statement);
  m_statement = nullptr;
  m_eof = true;
  if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(db));
}

int CppSQLite3Query::numFields() const {
  checkStatement();
  return m_columns;
}

int CppSQLite3Query::fieldIndex(std::string_view name) const {
  checkStatement();
  for (int i = 0; i < m_columns; ++i) {
    if (m_names[static_cast<size_t>(i)] == name) return i;
  }
  throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Invalid field name requested");
}

std::string CppSQLite3Query::fieldName(int column) const {
  checkIndex(column);
  return m_names[static_cast<size_t>(column)];
}

bool CppSQLite3Query::fieldIsNull(int column) const {
  checkIndex(column);
  // The end is tested first because SQLite leaves column values undefined when there is no current
  // row.
  return m_eof || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// SQLite reads NULL as 0 itself; asking for the type first only pays for
// another NULL value. A big journal reads millions of these.
int CppSQLite3Query::getIntField(int column, int nullValue) const {
  // With nullValue 0 only the index and the end are checked, and a NULL falls through to SQLite's
  // own 0. With nullValue -1 the type is asked, and NULL gives -1. A value beyond 32 bits keeps
  // only its low bits: 4294967297 reads as 1, so large numbers need getInt64Field.
  if (nullValue != 0 ? fieldIsNull(column) : (checkIndex(column), m_eof)) return nullValue;
  return sqlite3_column_int(m_statement, column);
}

std::int64_t CppSQLite3Query::getInt64Field(int column, std::int64_t nullValue) const {
  if (nullValue != 0 ? fieldIsNull(column) : (checkIndex(column), m_eof)) return nullValue;
  return sqlite3_column_int64(m_statement, column);
}

double CppSQLite3Query::getFloatField(int column, double nullValue) const {
  if (nullValue != 0.0 ? fieldIsNull(column) : (checkIndex(column), m_eof)) return nullValue;
  return sqlite3_column_double(m_statement, column);
}

std::string CppSQLite3Query::getStringField(int column) const {
  if (fieldIsNull(column)) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
  // The length is asked after the text, because reading the text may convert the value and change
  // its size. Using it keeps any zero byte inside the text.
  const int bytes = sqlite3_column_bytes(m_statement, column);
  // The value is not NULL here, so a null pointer means SQLite ran out of memory while converting.
  if (text == nullptr) return {};
  const std::string_view raw(text, static_cast<size_t>(bytes));
  return m_encoding.ToUtf8(raw);
}

int CppSQLite3Query::fieldDataType(int column) const {
  checkIndex(column);
  return m_eof ? SQLITE_NULL : sqlite3_column_type(m_statement, column);
}

std::string_view CppSQLite3Query::getRawBytes(int column) const {
  if (fieldIsNull(column)) return {};
  // A blob is read as it stands; other values go through the text form, so the integer 5 gives the
  // one byte "5". The size is again asked afterwards.
  const void* bytes = sqlite3_column_type(m_statement, column) == SQLITE_BLOB ? sqlite3_column_blob(m_statement, column)
                                                                              : sqlite3_column_text(m_statement, column);
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(m_statement, column))};
}

// The statement is null after a default construction, a move away, finalize() or a failed step.
void CppSQLite3Query::checkStatement() const {
  if (m_statement == nullptr)
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Null Virtual Machine pointer");
}

void CppSQLite3Query::checkIndex(int column) const {
  // Checked first, since a moved-from cursor has 0 columns and would otherwise blame the index.
  checkStatement();
  if (column < 0 || column >= m_columns)
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Invalid field index requested");
}
