// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/exact_rows.h"

#include <sqlite3.h>

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"

// Moves whole rows in and out of one table through statements kept for reuse. PrepareRead compiles
// the SELECT at once and takes the column count from it, which Insert then demands of its values;
// the DELETE and INSERT are compiled at their first use and run through Step. While m_missing
// holds, reads and removals do nothing, and the first Insert creates the table. The connection is
// held by reference, so it must outlive this object.
ExactRows::ExactRows(CppSQLite3DB& db, TableRef table) : m_db(db), m_table(table) {
  if (!m_db.isOpen()) throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Database not open");
  // The three tables are always there (the file is repaired when opened); a
  // feature's table only once the feature stored something.
  const bool feature = !(table == Table::Accounts || table == Table::Dunro || table == Table::Currencies);
  m_missing = feature && !TableExists(m_db, m_table);
  if (!m_missing) PrepareRead();
}

void ExactRows::PrepareRead() {
  m_read = Prepare("SELECT * FROM " + std::string(m_table.Name()) + " WHERE " + Key() + " = ?");
  m_columns = sqlite3_column_count(m_read);
}

std::string ExactRows::Key() const { return m_table.ByRowid() ? "rowid" : "ID"; }

// sqlite3_finalize ignores null, so a statement that was never compiled needs no test.
ExactRows::~ExactRows() {
  sqlite3_finalize(m_read);
  sqlite3_finalize(m_remove);
  sqlite3_finalize(m_insert);
}

// The message belongs to the connection's latest failure, so call this before any other work on
// the connection.
[[noreturn]] void ExactRows::Fail(int code) { throw CppSQLite3Exception(code, sqlite3_errmsg(m_db.handle())); }

sqlite3_stmt* ExactRows::Prepare(const std::string& sql) {
  const CppSQLite3DB::WaitScope wait(m_db);
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(m_db.handle(), sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    Fail(rc);
  }
  return statement;
}

// Runs a changing statement to its end and readies it for the next use.
void ExactRows::Step(sqlite3_stmt* statement) {
  const CppSQLite3DB::WaitScope wait(m_db);
  const int rc = sqlite3_step(statement);
  // Reset before the result is checked, so that a failed statement is also ready for its next use.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc != SQLITE_DONE) Fail(rc);
}

std::optional<RowValues> ExactRows::Read(std::int64_t id) {
  if (m_missing) return std::nullopt;
  const CppSQLite3DB::WaitScope wait(m_db);
  sqlite3_bind_int64(m_read, 1, id);
  const int rc = sqlite3_step(m_read);
  std::optional<RowValues> row;
  if (rc == SQLITE_ROW) {
    row.emplace();
    row->reserve(static_cast<size_t>(m_columns));
    // The values are taken before the reset below, which ends the validity of the column data.
    for (int column = 0; column < m_columns; ++column) row->push_back(SqlValue::FromColumn(m_read, column));
  }
  sqlite3_reset(m_read);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc);
  return row;
}

std::vector<std::int64_t> ExactRows::IdsWhere(std::string_view condition) {
  if (m_missing) return {};
  const std::string table(m_table.Name());
  sqlite3_stmt* query =
      Prepare("SELECT " + Key() + " FROM " + table + " WHERE " + std::string(condition) + " ORDER BY " + Key());
  std::vector<std::int64_t> ids;
  const CppSQLite3DB::WaitScope wait(m_db);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(query)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(query, 0));
  // Finalized before the check, because Fail throws and the statement would leak.
  sqlite3_finalize(query);
  if (rc != SQLITE_DONE) Fail(rc);
  return ids;
}

void ExactRows::Remove(std::int64_t id) {
  if (m_missing) return;
  if (m_remove == nullptr) m_remove = Prepare("DELETE FROM " + std::string(m_table.Name()) + " WHERE " + Key() + " = ?");
  sqlite3_bind_int64(m_remove, 1, id);
  Step(m_remove);
}

void ExactRows::Insert(std::int64_t id, const RowValues& values) {
  // The constructor skipped PrepareRead for a missing table, so the column count checked below is
  // known only after this.
  if (m_missing) {
    m_db.execDML(m_table.Def().create);
    m_missing = false;
    PrepareRead();
  }
  if (static_cast<int>(values.size()) != m_columns)
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Invalid field index requested");
  // A table keyed by rowid gets its row back under the same rowid, or the
  // images of later changes would no longer name it.
  const int first = m_table.ByRowid() ? 2 : 1;
  // For three columns A, B, C keyed by rowid the text ends in (rowid, "A", "B", "C") VALUES (?, ?,
  // ?, ?): parameter 1 is the rowid and the columns take 2 to 4. Keyed by ID it is VALUES (?, ?,
  // ?), with columns at 1 to 3.
  if (m_insert == nullptr) {
    std::string sql = "INSERT INTO " + std::string(m_table.Name());
    if (m_table.ByRowid()) {
      sql += " (rowid";
      for (int column = 0; column < m_columns; ++column) sql += std::string(", \"") + sqlite3_column_name(m_read, column) + '"';
      sql += ") VALUES (?";
      for (int column = 0; column < m_columns; ++column) sql += ", ?";
    } else {
      sql += " VALUES (";
      for (int column = 0; column < m_columns; ++column) sql += column == 0 ? "?" : ", ?";
    }
    m_insert = Prepare(sql + ")");
  }
  if (m_table.ByRowid()) sqlite3_bind_int64(m_insert, 1, id);
  for (int column = 0; column < m_columns; ++column) {
    const int rc = values[static_cast<size_t>(column)].Bind(m_insert, column + first);
    if (rc != SQLITE_OK) {
      // Drops the values bound so far, so none stays behind in the kept statement.
      sqlite3_clear_bindings(m_insert);
      Fail(rc);
    }
  }
  Step(m_insert);
}
