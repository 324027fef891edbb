// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/transaction_states.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/recorded_write.h"

namespace {

// Deletes rows of the state table as part of a write already under way, and does nothing when the
// database lacks that table. Both entry points test for the table, build a condition with
// dunro_state_sql and pass it to ForgetRows.
bool HasStateTable(CppSQLite3DB& db) {
  return TableExists(db, kStateTable);
}

// Removes the rows that meet `rows`, recorded first so undo puts them back.
void ForgetRows(RecordedWrite& write, CppSQLite3DB& db, const std::string& rows) {
  write.TouchWhere(kStateTable, rows);
  db.execDML(dunro_state_sql::DeleteWhere(rows));
}

}  // namespace

void ForgetLeftoverStates(RecordedWrite& write, CppSQLite3DB& db, std::int64_t id) {
  if (!HasStateTable(db)) return;
  ForgetRows(write, db, dunro_state_sql::LeftoverOf(id));
}

void ForgetStatesWhere(RecordedWrite& write, CppSQLite3DB& db, std::string_view condition) {
  if (!HasStateTable(db)) return;
  ForgetRows(write, db, dunro_state_sql::OfTransactionsWhere(condition));
}
