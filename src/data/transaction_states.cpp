// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/transaction_states.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/recorded_write.h"

namespace {

bool HasStateTable(CppSQLite3DB& db) {
  return db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {kStateTable.name}) > 0;
}

// Removes the rows that meet `rows`, recorded first so undo puts them back.
void ForgetRows(RecordedWrite& write, CppSQLite3DB& db, const std::string& rows) {
  write.TouchWhere(kStateTable, rows);
  db.execDML("DELETE FROM DUNRO_STATE WHERE " + rows);
}

}  // namespace

void ForgetLeftoverStates(RecordedWrite& write, CppSQLite3DB& db, std::int64_t id) {
  if (!HasStateTable(db)) return;
  // NOT EXISTS rather than NOT IN: a NULL account in the row would make NOT IN remove nothing.
  ForgetRows(write, db,
             "ID = " + std::to_string(id) +
                 " AND NOT EXISTS (SELECT 1 FROM DUNRO WHERE DUNRO.ID = DUNRO_STATE.ID AND"
                 " (DUNRO.ACCOUNT_FROM = DUNRO_STATE.ACCOUNT OR DUNRO.ACCOUNT_TO = DUNRO_STATE.ACCOUNT))");
}

void ForgetStatesWhere(RecordedWrite& write, CppSQLite3DB& db, std::string_view condition) {
  if (!HasStateTable(db)) return;
  ForgetRows(write, db, "ID IN (SELECT ID FROM DUNRO WHERE " + std::string(condition) + ")");
}
