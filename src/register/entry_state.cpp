// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/entry_state.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/recorded_write.h"

namespace {

// "1, 2, 3": integer IDs for an IN list.
std::string IdList(const std::vector<std::int64_t>& ids) {
  std::string list;
  for (const std::int64_t id : ids) {
    if (!list.empty()) list += ", ";
    list += std::to_string(id);
  }
  return list;
}

}  // namespace

std::string_view StateLetter(EntryState state) {
  switch (state) {
    case EntryState::Cleared: return "C";
    case EntryState::Reconciled: return "R";
    case EntryState::None: break;
  }
  return "";
}

EntryState StateOfValue(std::int64_t value) {
  if (value == 1) return EntryState::Cleared;
  if (value == 2) return EntryState::Reconciled;
  return EntryState::None;
}

EntryState ToggledState(EntryState state) {
  switch (state) {
    case EntryState::None: return EntryState::Cleared;
    case EntryState::Cleared: return EntryState::None;
    case EntryState::Reconciled: break;
  }
  return EntryState::Reconciled;
}

bool FeatureTableExists(CppSQLite3DB& db, std::string_view name) {
  return db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {name}) > 0;
}

std::unordered_map<std::int64_t, EntryState> ReadStates(CppSQLite3DB& db, const std::vector<std::int64_t>& accounts) {
  std::unordered_map<std::int64_t, EntryState> states;
  if (accounts.empty() || !FeatureTableExists(db, kStateTable.name)) return states;
  CppSQLite3Query query =
      db.execQuery("SELECT ID, STATE FROM DUNRO_STATE WHERE ACCOUNT IN (" + IdList(accounts) + ")");
  for (; !query.eof(); query.nextRow()) {
    const EntryState state = StateOfValue(query.getInt64Field(1));
    if (state != EntryState::None) states[query.getInt64Field(0)] = state;
  }
  return states;
}

EntryState ReadState(CppSQLite3DB& db, std::int64_t id, std::int64_t account) {
  if (!FeatureTableExists(db, kStateTable.name)) return EntryState::None;
  return StateOfValue(db.execScalar("SELECT STATE FROM DUNRO_STATE WHERE ID = " + std::to_string(id) +
                                    " AND ACCOUNT = " + std::to_string(account)));
}

void StoreState(CppSQLite3DB& db, RecordedWrite& write, std::int64_t id, std::int64_t account, EntryState state) {
  const bool exists = FeatureTableExists(db, kStateTable.name);
  if (!exists && state == EntryState::None) return;
  write.EnsureTable(kStateTable);
  const std::string key = "ID = " + std::to_string(id) + " AND ACCOUNT = " + std::to_string(account);
  write.TouchWhere(kStateTable, key);
  db.execDML("DELETE FROM DUNRO_STATE WHERE " + key);
  if (state == EntryState::None) return;
  db.execDML("INSERT INTO DUNRO_STATE (ID, ACCOUNT, STATE) VALUES (" + std::to_string(id) + ", " +
             std::to_string(account) + ", " + std::to_string(static_cast<int>(state)) + ")");
  write.TouchAdded(kStateTable, db.lastInsertRowid());
}

bool IsReconciled(CppSQLite3DB& db, std::int64_t id) {
  if (!FeatureTableExists(db, kStateTable.name)) return false;
  // A state kept for an account the transaction no longer names is left over: it counts for nothing.
  return db.execScalar("SELECT COUNT(*) FROM DUNRO_STATE JOIN DUNRO ON DUNRO.ID = DUNRO_STATE.ID WHERE DUNRO_STATE.ID = " +
                       std::to_string(id) + " AND STATE = 2 AND ACCOUNT IN (ACCOUNT_FROM, ACCOUNT_TO)") > 0;
}
