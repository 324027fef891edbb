// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class CppSQLite3DB;

// The three tables, created with exactly these statements.
inline constexpr std::string_view kCreateAccounts =
    "CREATE TABLE ACCOUNTS (ID_PARENT INTEGER, ID INTEGER PRIMARY KEY, NAME TEXT, SHORTCUT1 INTEGER, "
    "SHORTCUT2 INTEGER, ID_CUR INTEGER, RPLUS INTEGER, RMINUS INTEGER)";
inline constexpr std::string_view kCreateDunro =
    "CREATE TABLE DUNRO (ID INTEGER PRIMARY KEY, ID_DATE TEXT, ACCOUNT_FROM INTEGER, ACCOUNT_TO INTEGER, "
    "AMOUNT REAL, OBS TEXT)";
inline constexpr std::string_view kCreateCurrencies =
    "CREATE TABLE CURRENCIES (ID INTEGER PRIMARY KEY, NAME TEXT, ABR TEXT, DEFAULT_CUR INTEGER, CONVERSION REAL)";

enum class Table { Accounts, Dunro, Currencies };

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
// DUNRO.ACCOUNT_FROM and DUNRO.ACCOUNT_TO. Never below 1. Throws DataRefusal
// when that highest ID is already kLargestId, CppSQLite3Exception on a database
// error.
std::int64_t NewId(CppSQLite3DB& db, Table table);

// The ID of the first row whose NAME equals `name` exactly (a bound parameter);
// 0 when no row has that name. For ACCOUNTS and CURRENCIES.
std::int64_t IdByName(CppSQLite3DB& db, Table table, std::string_view name);

// The NAME of the row with that ID (NULL reads as the empty text); none when
// there is no such row. For ACCOUNTS and CURRENCIES.
std::optional<std::string> NameById(CppSQLite3DB& db, Table table, std::int64_t id);

// True when the file holds a table of that name.
bool TableExists(CppSQLite3DB& db, Table table);
