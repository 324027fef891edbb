// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dunro_state_sql.h"

namespace dunro_state_sql {

namespace {

// Composes SQL text on DUNRO_STATE and runs none of it. Key, LeftoverOf and OfTransactionsWhere
// return bare conditions, which become a statement only behind a WHERE such as DeleteWhere's.
std::string Integer(std::int64_t value) { return std::to_string(value); }

}  // namespace

// {3, 7} gives IN (3, 7). No accounts gives IN (), which SQLite accepts and which matches no row.
std::string OfAccounts(const std::vector<std::int64_t>& accounts) {
  std::string list;
  for (const std::int64_t id : accounts) list += (list.empty() ? "" : ", ") + Integer(id);
  return "SELECT ID, STATE FROM DUNRO_STATE WHERE ACCOUNT IN (" + list + ")";
}

std::string StateOf(std::int64_t id, std::int64_t account) {
  return "SELECT STATE FROM DUNRO_STATE WHERE " + Key(id, account);
}

std::string Key(std::int64_t id, std::int64_t account) {
  return "ID = " + Integer(id) + " AND ACCOUNT = " + Integer(account);
}

std::string Insert(std::int64_t id, std::int64_t account, int state) {
  return "INSERT INTO DUNRO_STATE (ID, ACCOUNT, STATE) VALUES (" + Integer(id) + ", " + Integer(account) + ", " +
         Integer(state) + ")";
}

std::string DeleteWhere(std::string_view condition) { return "DELETE FROM DUNRO_STATE WHERE " + std::string(condition); }

// The subquery refers to the outer row as DUNRO_STATE, so the enclosing statement must use that
// table without an alias.
std::string LeftoverOf(std::int64_t id) {
  // NOT EXISTS rather than NOT IN: a NULL account in the row would make NOT IN match nothing.
  return "ID = " + Integer(id) +
         " AND NOT EXISTS (SELECT 1 FROM DUNRO WHERE DUNRO.ID = DUNRO_STATE.ID AND"
         " (DUNRO.ACCOUNT_FROM = DUNRO_STATE.ACCOUNT OR DUNRO.ACCOUNT_TO = DUNRO_STATE.ACCOUNT))";
}

// Matches only through DUNRO rows that still exist, so it must run before those transactions are
// deleted.
std::string OfTransactionsWhere(std::string_view dunroCondition) {
  return "ID IN (SELECT ID FROM DUNRO WHERE " + std::string(dunroCondition) + ")";
}

// COUNT gives one row even when nothing matches, holding 0.
std::string CountReconciled(std::int64_t id) {
  return "SELECT COUNT(*) FROM DUNRO_STATE JOIN DUNRO ON DUNRO.ID = DUNRO_STATE.ID WHERE DUNRO_STATE.ID = " +
         Integer(id) + " AND STATE = 2 AND ACCOUNT IN (ACCOUNT_FROM, ACCOUNT_TO)";
}

}  // namespace dunro_state_sql
