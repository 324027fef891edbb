// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/accounts_sql.h"

namespace accounts_sql {

namespace {

// Prints plain decimal digits, with a minus sign when negative, so the value needs no quotes
// inside a statement; int arguments widen to 64 bits first.
std::string Integer(std::int64_t value) { return std::to_string(value); }

// " AND ID != n" for the row being edited.
std::string ExceptOwn(std::optional<std::int64_t> own) { return own ? " AND ID != " + Integer(*own) : std::string(); }

}  // namespace

// The values must stay in the order of the column list; the name is the one placeholder, parameter
// 1, here and in Update.
std::string Insert(std::int64_t parent, std::int64_t id, const Fields& fields) {
  return "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
         Integer(parent) + ", " + Integer(id) + ", ?, " + Integer(fields.modifiers) + ", " + Integer(fields.key) +
         ", " + Integer(fields.currency) + ", " + Integer(fields.rplus) + ", " + Integer(fields.rminus) + ")";
}

std::string Update(std::int64_t id, const Fields& fields) {
  return "UPDATE ACCOUNTS SET NAME = ?, SHORTCUT1 = " + Integer(fields.modifiers) +
         ", SHORTCUT2 = " + Integer(fields.key) + ", RPLUS = " + Integer(fields.rplus) +
         ", RMINUS = " + Integer(fields.rminus) + ", ID_CUR = " + Integer(fields.currency) + " WHERE ID = " + Integer(id);
}

// Children point at their parent's ID, so the whole subtree follows though one row changes.
std::string MoveUnder(std::int64_t id, std::int64_t parent) {
  return "UPDATE ACCOUNTS SET ID_PARENT = " + Integer(parent) + " WHERE ID = " + Integer(id);
}

// The separator goes before each ID but the first: 4 and 7 give "IN (4, 7)". An empty list gives
// "IN ()", which SQLite accepts and which matches no row.
std::string DeleteIn(const std::vector<std::int64_t>& ids) {
  std::string list;
  for (const std::int64_t id : ids) list += (list.empty() ? "" : ", ") + Integer(id);
  return "DELETE FROM ACCOUNTS WHERE ID IN (" + list + ")";
}

std::string SelectById(std::int64_t id) { return "SELECT * FROM ACCOUNTS WHERE ID = " + Integer(id); }

std::string ShownById(std::int64_t id) { return "SELECT ID, ID_PARENT, NAME FROM ACCOUNTS WHERE ID = " + Integer(id); }

std::string NameById(std::int64_t id) { return "SELECT NAME FROM ACCOUNTS WHERE ID = " + Integer(id); }

// An unknown account gives no row at all, unlike an account whose currency is missing.
std::string CurrencyIdOf(std::int64_t id) {
  return "SELECT IFNULL(C.ID, 0) FROM ACCOUNTS A LEFT JOIN CURRENCIES C ON C.ID = A.ID_CUR WHERE A.ID = " + Integer(id);
}

std::string CurrencyOf(std::int64_t id) {
  return "SELECT C.ID, C.ABR, C.CONVERSION FROM ACCOUNTS A JOIN CURRENCIES C ON C.ID = A.ID_CUR WHERE A.ID = " +
         Integer(id);
}

// A new account has no `own`, so every row counts. The comparison is SQLite's default one, where
// case matters.
std::string CountNamed(std::optional<std::int64_t> own) {
  return "SELECT COUNT(*) FROM ACCOUNTS WHERE NAME = ?" + ExceptOwn(own);
}

// `modifiers` must have no bits outside `mask`, or nothing can match: under mask 7 a stored 10
// compares as 2. NULL modifiers count as 0.
std::string NameOnShortcut(int mask, int modifiers, int key, std::optional<std::int64_t> own) {
  return "SELECT NAME FROM ACCOUNTS WHERE (IFNULL(SHORTCUT1, 0) & " + Integer(mask) + ") = " + Integer(modifiers) +
         " AND SHORTCUT2 = " + Integer(key) + ExceptOwn(own) + " ORDER BY ID LIMIT 1";
}

// An unused currency still gives one row, holding 0, where NamesUsing gives none.
std::string CountUsing(std::int64_t currency) {
  return "SELECT COUNT(*) FROM ACCOUNTS WHERE ID_CUR = " + Integer(currency);
}

std::string NamesUsing(std::int64_t currency, std::size_t limit) {
  return "SELECT NAME FROM ACCOUNTS WHERE ID_CUR = " + Integer(currency) + " ORDER BY ID LIMIT " +
         std::to_string(limit);
}

std::string ChildrenOf(std::int64_t parent) {
  return "SELECT * FROM ACCOUNTS WHERE ID_PARENT = " + Integer(parent) + ";";
}

// The inner query masks the modifiers and drops accounts without a key, in ID order for the joined
// list; the outer one drops shortcuts left without modifiers. Under mask 7, account 3 with 10 and
// account 5 with 2, both on key 65, give 2, 65, "3, 5".
std::string SharedShortcuts(int mask) {
  return "SELECT MODIFIERS, SHORTCUT2, GROUP_CONCAT(ID, ', ') FROM (SELECT IFNULL(SHORTCUT1, 0) & " + Integer(mask) +
         " AS MODIFIERS, SHORTCUT2, ID FROM ACCOUNTS WHERE IFNULL(SHORTCUT2, 0) <> 0 ORDER BY ID)"
         " WHERE MODIFIERS <> 0 GROUP BY MODIFIERS, SHORTCUT2 HAVING COUNT(*) > 1 ORDER BY MIN(ID)";
}

}  // namespace accounts_sql
