// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/entry_state.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/recorded_write.h"

// Maps entry states to letters and stored values, and reads and writes them in the state table.
// That table may not exist yet, so the functions that use it check first and take its absence as
// no state. StoreState is the one place here that creates it, and it works within the caller's
// RecordedWrite.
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
  // Reached only by a reconciled row, which toggling leaves as it is.
  return EntryState::Reconciled;
}

bool FeatureTableExists(CppSQLite3DB& db, std::string_view name) {
  return db.execScalar(kTableExists, {name}) > 0;
}

std::unordered_map<std::int64_t, EntryState> ReadStates(CppSQLite3DB& db, const std::vector<std::int64_t>& accounts) {
  std::unordered_map<std::int64_t, EntryState> states;
  if (accounts.empty() || !FeatureTableExists(db, kStateTable.name)) return states;
  CppSQLite3Query query = db.execQuery(dunro_state_sql::OfAccounts(accounts));
  for (; !query.eof(); query.nextRow()) {
    const EntryState state = StateOfValue(query.getInt64Field(1));
    // None is never put in the map, so callers read a missing ID as no state.
    if (state != EntryState::None) states[query.getInt64Field(0)] = state;
  }
  return states;
}

EntryState ReadState(CppSQLite3DB& db, std::int64_t id, std::int64_t account) {
  if (!FeatureTableExists(db, kStateTable.name)) return EntryState::None;
  return StateOfValue(db.execScalar(dunro_state_sql::StateOf(id, account)));
}

void StoreState(CppSQLite3DB& db, RecordedWrite& write, std::int64_t id, std::int64_t account, EntryState state) {
  const bool exists = FeatureTableExists(db, kStateTable.name);
  // Removing a state from a file without the table changes nothing, so the table is not created
  // for it.
  if (!exists && state == EntryState::None) return;
  write.EnsureTable(kStateTable);
  const std::string key = dunro_state_sql::Key(id, account);
  // The write is told of the old row before the delete, while the condition still matches it.
  write.TouchWhere(kStateTable, key);
  // Deleting first lets one path serve a new state, a changed one and a removal, which stops after
  // this step.
  db.execDML(dunro_state_sql::DeleteWhere(key));
  if (state == EntryState::None) return;
  db.execDML(dunro_state_sql::Insert(id, account, static_cast<int>(state)));
  // Must directly follow the insert, since another insert would change the last row ID.
  write.TouchAdded(kStateTable, db.lastInsertRowid());
}

bool IsReconciled(CppSQLite3DB& db, std::int64_t id) {
  if (!FeatureTableExists(db, kStateTable.name)) return false;
  // Counts by transaction alone, so a reconciled state on either account is enough.
  return db.execScalar(dunro_state_sql::CountReconciled(id)) > 0;
}
