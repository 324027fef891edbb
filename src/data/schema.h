// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/accounts_sql.h"
#include "data/currencies_sql.h"
#include "data/dunro_sql.h"

class CppSQLite3DB;

// The three tables, created with exactly these statements.
inline constexpr std::string_view kCreateAccounts = accounts_sql::kCreate;
inline constexpr std::string_view kCreateDunro = dunro_sql::kCreate;
inline constexpr std::string_view kCreateCurrencies = currencies_sql::kCreate;

// 1 when any of the three tables holds a row.
inline constexpr std::string_view kAnyRow =
    "SELECT EXISTS (SELECT 1 FROM ACCOUNTS) OR EXISTS (SELECT 1 FROM DUNRO) OR EXISTS (SELECT 1 FROM CURRENCIES)";

enum class Table { Accounts, Dunro, Currencies };

// How the rows of a table are named in a change, in the undo history and in
// the stale-row comparison: by the integer primary key ID (the three tables),
// or by SQLite's rowid where the key is not one integer (feature tables keyed
// by two columns).
enum class RowKey { Id, Rowid };

// Everything the write path needs to know of a table. A feature that keeps
// rows of its own describes its table once, beside its code:
//
//   inline constexpr TableDef kReconciledTable{"DUNRO_RECONCILED",
//       "CREATE TABLE DUNRO_RECONCILED (ACCOUNT INTEGER, DATE TEXT, ...)", RowKey::Rowid, "la conciliación"};
//
// and RecordedWrite::EnsureTable creates it inside the write that first stores
// in it, so a file the feature never touched keeps only the three tables.
struct TableDef {
  std::string_view name;
  std::string_view create;
  RowKey key = RowKey::Id;
  std::string_view noun;  // what one row is, for messages: "la cuenta"
};

// The description of one of the three tables.
const TableDef& DefOf(Table table);

// A table of the file: one of the three, or a feature's (by its TableDef,
// which must outlive every change that names it: a constant of the feature).
// Compared by identity.
class TableRef {
 public:
  TableRef(Table table) : m_def(&DefOf(table)) {}  // NOLINT: one of the three reads as a table
  TableRef(const TableDef& def) : m_def(&def) {}   // NOLINT: as does a feature's
  const TableDef& Def() const { return *m_def; }
  std::string_view Name() const { return m_def->name; }
  bool ByRowid() const { return m_def->key == RowKey::Rowid; }
  bool operator==(const TableRef& other) const { return m_def == other.m_def; }

 private:
  const TableDef* m_def;
};

// "ACCOUNTS", "DUNRO" or "CURRENCIES".
std::string_view TableName(Table table);

// The CREATE statement of a table.
std::string_view CreateStatement(Table table);

// The columns of a table, in the order of its CREATE statement.
std::span<const std::string_view> TableColumns(Table table);

// The largest ID a row can have; no new row is given an ID past it.
inline constexpr std::int64_t kLargestId = INT64_MAX;

// The new-ID rule: one above the highest ID of the table and, so that a new row
// never adopts an old reference, above every ID other rows still name: for
// CURRENCIES every ACCOUNTS.ID_CUR, for ACCOUNTS every ACCOUNTS.ID_PARENT,
// DUNRO.ACCOUNT_FROM and DUNRO.ACCOUNT_TO, and every ID the features' own
// tables name (DUNRO_TO_AMOUNT.ID for DUNRO). Never below 1. Throws
// DataRefusal when that highest ID is already kLargestId, CppSQLite3Exception
// on a database error.
std::int64_t NewId(CppSQLite3DB& db, Table table);

// The ID of the first row whose NAME equals `name` exactly (a bound parameter);
// 0 when no row has that name. For ACCOUNTS and CURRENCIES.
std::int64_t IdByName(CppSQLite3DB& db, Table table, std::string_view name);

// The NAME of the row with that ID (NULL reads as the empty text); none when
// there is no such row. For ACCOUNTS and CURRENCIES.
std::optional<std::string> NameById(CppSQLite3DB& db, Table table, std::int64_t id);

// True when the file holds a table of that name; the statement, for a name given as text.
bool TableExists(CppSQLite3DB& db, TableRef table);
inline constexpr std::string_view kTableExists = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?";

// Statements on the file's catalogue rather than on one table.
// The cheapest read of the file: SQLite checks the header and takes a read lock.
inline constexpr std::string_view kReadCatalogue = "SELECT COUNT(*) FROM sqlite_master";
// How many tables the file holds besides SQLite's own, and how many of the three.
inline constexpr std::string_view kCountTables =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'";
inline constexpr std::string_view kCountOfTheThree =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('ACCOUNTS', 'DUNRO', 'CURRENCIES')";
// The names of the features' tables the file holds.
inline constexpr std::string_view kFeatureTables =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'DUNRO\\_%' ESCAPE '\\'";
// type, name, tbl_name of every trigger and view, in the order they were made.
inline constexpr std::string_view kTriggersAndViews =
    "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY rowid";
// The column names of the bound table.
inline constexpr std::string_view kColumnsOf = "SELECT name FROM pragma_table_info(?)";
