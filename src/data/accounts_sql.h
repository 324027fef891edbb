// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The statements the program runs on ACCOUNTS, all made here. IDs, flags and
// shortcut codes are printed into the text; a name is always bound. None
// fails: they only make text.
namespace accounts_sql {

inline constexpr std::string_view kCreate =
    "CREATE TABLE ACCOUNTS (ID_PARENT INTEGER, ID INTEGER PRIMARY KEY, NAME TEXT, SHORTCUT1 INTEGER, "
    "SHORTCUT2 INTEGER, ID_CUR INTEGER, RPLUS INTEGER, RMINUS INTEGER)";

// The columns in table order.
inline constexpr std::string_view kColumnNames[] = {"ID_PARENT", "ID",     "NAME",  "SHORTCUT1",
                                                    "SHORTCUT2", "ID_CUR", "RPLUS", "RMINUS"};

// ---- Writes ----

// What an account editor stores besides the name.
struct Fields {
  int modifiers = 0;  // SHORTCUT1
  int key = 0;        // SHORTCUT2
  std::int64_t currency = 0;
  int rplus = 0;
  int rminus = 0;
};

// Binds the name.
std::string Insert(std::int64_t parent, std::int64_t id, const Fields& fields);
// Binds the name; the parent stays.
std::string Update(std::int64_t id, const Fields& fields);
std::string MoveUnder(std::int64_t id, std::int64_t parent);
std::string DeleteIn(const std::vector<std::int64_t>& ids);

// The new-ID rule's highest ID: of ACCOUNTS and of every reference to an
// account, read as the program reads IDs (CAST as an integer), so a stray text
// or fraction counts as what it would name.
inline constexpr std::string_view kHighestId =
    "SELECT MAX(M) FROM (SELECT MAX(ID) M FROM ACCOUNTS "
    "UNION ALL SELECT MAX(CAST(ID_PARENT AS INTEGER)) FROM ACCOUNTS "
    "UNION ALL SELECT MAX(CAST(ACCOUNT_FROM AS INTEGER)) FROM DUNRO "
    "UNION ALL SELECT MAX(CAST(ACCOUNT_TO AS INTEGER)) FROM DUNRO)";

// ---- One account ----

// Every column (by name), of account `id`.
std::string SelectById(std::int64_t id);
// ID, ID_PARENT, NAME of account `id`.
std::string ShownById(std::int64_t id);
std::string NameById(std::int64_t id);
// The ID of the first account of the bound name.
inline constexpr std::string_view kIdByName = "SELECT ID FROM ACCOUNTS WHERE NAME = ?";
// RPLUS, RMINUS of the account of the bound name.
inline constexpr std::string_view kClassByName = "SELECT RPLUS, RMINUS FROM ACCOUNTS WHERE NAME = ?";
// The ID of account `id`'s currency, 0 when its ID_CUR names none.
std::string CurrencyIdOf(std::int64_t id);
// ID, ABR, CONVERSION of account `id`'s currency; no row without one.
std::string CurrencyOf(std::int64_t id);

// The editor's checks; the row `own` (the one edited) never counts against itself.
// How many accounts bear the bound name.
std::string CountNamed(std::optional<std::int64_t> own);
// The NAME of the first account, by ID, on this shortcut: modifiers compared
// under `mask`, as the transaction editor matches them.
std::string NameOnShortcut(int mask, int modifiers, int key, std::optional<std::int64_t> own);

// The accounts that use currency `id`: how many, and the names of the first `limit` by ID.
std::string CountUsing(std::int64_t currency);
std::string NamesUsing(std::int64_t currency, std::size_t limit);

// ---- Every account ----

// Every column and the currency's CONVERSION (as CONV) and ID (as CUR_ROW, NULL
// when the currency row is missing: a left join keeps such accounts), by ID.
inline constexpr std::string_view kWithFactors =
    "SELECT ACCOUNTS.*, CURRENCIES.CONVERSION CONV, CURRENCIES.ID CUR_ROW FROM ACCOUNTS "
    "LEFT JOIN CURRENCIES ON ACCOUNTS.ID_CUR = CURRENCIES.ID ORDER BY ACCOUNTS.ID";
// A.ID, A.ID_CUR, C.ID, C.NAME, C.ABR, C.CONVERSION (C.* NULL without a currency row).
inline constexpr std::string_view kCurrencies =
    "SELECT A.ID, A.ID_CUR, C.ID, C.NAME, C.ABR, C.CONVERSION FROM ACCOUNTS A LEFT JOIN CURRENCIES C ON C.ID = A.ID_CUR";
// The table's columns in its order, then C.ID, C.NAME, C.ABR, by ID.
inline constexpr std::string_view kListWithCurrency =
    "SELECT A.ID, A.ID_PARENT, A.NAME, A.SHORTCUT1, A.SHORTCUT2, A.ID_CUR, A.RPLUS, A.RMINUS,"
    " C.ID, C.NAME, C.ABR FROM ACCOUNTS A LEFT JOIN CURRENCIES C ON C.ID = A.ID_CUR ORDER BY A.ID";
// Every column, ordered by shortcut.
inline constexpr std::string_view kByShortcut = "SELECT * FROM ACCOUNTS ORDER BY SHORTCUT1, SHORTCUT2";
inline constexpr std::string_view kCurrencyIds = "SELECT ID, ID_CUR FROM ACCOUNTS";
inline constexpr std::string_view kNames = "SELECT NAME FROM ACCOUNTS";

// ---- The tree ----

inline constexpr std::string_view kParents = "SELECT ID_PARENT, ID FROM ACCOUNTS";
// ID_PARENT, ID, NAME by ID.
inline constexpr std::string_view kTree = "SELECT ID_PARENT, ID, NAME FROM ACCOUNTS ORDER BY ID";
// The same of the rows whose ID_PARENT is an integer: NULL, a text or a
// fraction equals no parent ID, as in ChildrenOf.
inline constexpr std::string_view kTreeOfIntegerParents =
    "SELECT ID_PARENT, ID, NAME FROM ACCOUNTS WHERE typeof(ID_PARENT) = 'integer' ORDER BY ID;";
// Every column of the children of `parent`, in the table's order.
std::string ChildrenOf(std::int64_t parent);

// ---- The file check's findings, each in ID order ----

inline constexpr std::string_view kParentsById = "SELECT ID, ID_PARENT, NAME FROM ACCOUNTS ORDER BY ID";
inline constexpr std::string_view kIds = "SELECT ID FROM ACCOUNTS ORDER BY ID";
// ID, NAME, ID_CUR of the accounts whose currency is missing.
inline constexpr std::string_view kWithoutCurrency =
    "SELECT A.ID, A.NAME, A.ID_CUR FROM ACCOUNTS A LEFT JOIN CURRENCIES C ON C.ID = A.ID_CUR"
    " WHERE C.ID IS NULL ORDER BY A.ID";
// NAME and the IDs that share it.
inline constexpr std::string_view kSharedNames =
    "SELECT NAME, GROUP_CONCAT(ID, ', ') FROM (SELECT NAME, ID FROM ACCOUNTS ORDER BY ID)"
    " GROUP BY NAME HAVING COUNT(*) > 1 ORDER BY MIN(ID)";
// The modifiers (under `mask`), SHORTCUT2 and the IDs that share that shortcut.
std::string SharedShortcuts(int mask);

}  // namespace accounts_sql
