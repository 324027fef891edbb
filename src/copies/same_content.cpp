// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/same_content.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/schema_code.h"

namespace {

// Compares a live database with a copy by running the same queries on both connections and
// stepping the results side by side. SameContent goes from cheap to costly, first settings and
// schema, then row counts, then full rows, and ends at the first difference. SameRows does each of
// these comparisons and leaves the single values to SameColumn. A query that fails and a raised
// stop also give false, so the caller cannot tell them from a real difference.
struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

bool SameColumn(sqlite3_stmt* a, sqlite3_stmt* b, int column) {
  // The types are compared before any value is read, because SQLite's column functions convert:
  // integer 1 and text "1" would otherwise look equal.
  const int type = sqlite3_column_type(a, column);
  if (type != sqlite3_column_type(b, column)) return false;
  switch (type) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(a, column) == sqlite3_column_int64(b, column);
    case SQLITE_FLOAT: {
      const double x = sqlite3_column_double(a, column);
      const double y = sqlite3_column_double(b, column);
      // Compared by bits, so 0.0 and -0.0, which are equal under ==, count as different.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case SQLITE_NULL:
      return true;
    default: {
      // Text and blobs as bytes, with no conversion.
      const void* x = sqlite3_column_blob(a, column);
      const void* y = sqlite3_column_blob(b, column);
      const int size = sqlite3_column_bytes(a, column);
      // SQLite gives a null pointer for an empty blob, and memcmp must not get one even for zero
      // bytes, so size 0 is settled first.
      return size == sqlite3_column_bytes(b, column) && (size == 0 || std::memcmp(x, y, static_cast<size_t>(size)) == 0);
    }
  }
}

// Steps both queries to their ends together; true when they give the same rows.
bool SameRows(sqlite3* live, sqlite3* copy, const std::string& sql, const std::atomic<bool>& stop) {
  const Statement a = Prepare(live, sql);
  const Statement b = Prepare(copy, sql);
  if (!a || !b) return false;
  const int columns = sqlite3_column_count(a.get());
  if (columns != sqlite3_column_count(b.get())) return false;
  for (unsigned rows = 0;; ++rows) {
    // Looks at the flag before the first row and then every 4096 rows, so a long table can be left
    // midway.
    if ((rows & 0xFFF) == 0 && stop.load(std::memory_order_relaxed)) return false;
    const int stepA = sqlite3_step(a.get());
    const int stepB = sqlite3_step(b.get());
    // Differs when one query runs out of rows before the other, or when only one of them fails.
    if (stepA != stepB) return false;
    if (stepA == SQLITE_DONE) return true;
    // Both failed with the same code, which says nothing about the rows being equal.
    if (stepA != SQLITE_ROW) return false;
    for (int column = 0; column < columns; ++column)
      if (!SameColumn(a.get(), b.get(), column)) return false;
  }
}

// "name" as an SQL identifier.
std::string Quoted(const char* name) {
  std::string quoted = "\"";
  // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
  for (const char* c = name; *c != '\0'; ++c) quoted += *c == '"' ? std::string("\"\"") : std::string(1, *c);
  return quoted + "\"";
}

std::vector<std::string> TableNames(sqlite3* db) {
  std::vector<std::string> names;
  const Statement query = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  if (!query) return names;
  while (sqlite3_step(query.get()) == SQLITE_ROW)
    names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)));
  return names;
}

}  // namespace

bool SameContent(sqlite3* live, const std::string& copyPath, const std::atomic<bool>& stop) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(copyPath.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Takes ownership before the result is looked at, since SQLite can hand out a connection even
  // when opening fails, and that one must be closed too.
  const Connection copy(raw);
  if (rc != SQLITE_OK || !TurnOffSchemaCode(copy.get())) return false;
  // One read transaction, so the copy is read as one state too.
  if (sqlite3_exec(copy.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Schema entries are read in rowid order, so the same tables created in another order count as a
  // difference.
  static const char* kHeaderQueries[] = {
      "PRAGMA encoding", "PRAGMA user_version", "PRAGMA application_id",
      "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"};
  for (const char* sql : kHeaderQueries)
    if (!SameRows(live, copy.get(), sql, stop)) return false;
  // The names from the live side are enough, as the schemas have just compared equal.
  const std::vector<std::string> tables = TableNames(live);
  // Counts first: most changes add or remove rows, and a count costs far less
  // than reading every row.
  for (const std::string& name : tables)
    if (!SameRows(live, copy.get(), "SELECT COUNT(*), MAX(rowid) FROM " + Quoted(name.c_str()), stop)) return false;
  for (const std::string& name : tables)
    if (!SameRows(live, copy.get(), "SELECT * FROM " + Quoted(name.c_str()) + " ORDER BY rowid", stop)) return false;
  return true;
}
