// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/state_writes.h"

#include "data/cppsqlite3_db.h"
#include "data/data_refusal.h"
#include "data/dunro_sql.h"
#include "data/recorded_write.h"
#include "data/stale_row.h"

// Changes a transaction's state for one account, refusing when the file no longer matches what was
// displayed. WriteState opens its RecordedWrite before the checks, stores only after they pass and
// commits last.
std::string StaleStateText() {
  return "Otro programa ha cambiado el estado de la transacción desde que se mostró. No se ha guardado nada.";
}

void WriteState(CppSQLite3DB& db, std::int64_t id, std::int64_t account, EntryState shown, EntryState state) {
  RecordedWrite write(db, "el estado de la transacción");
  // The second count tells the two cases apart: zero means the transaction is gone, otherwise it
  // no longer names the account.
  if (db.execScalar(dunro_sql::CountByIdNaming(id, account)) == 0)
    throw StaleRowError(Table::Dunro, db.execScalar(dunro_sql::CountById(id)) == 0);
  if (ReadState(db, id, account) != shown) throw DataRefusal(StaleStateText());
  StoreState(db, write, id, account, state);
  write.Commit();
}

std::string ReconciledWarning(CppSQLite3DB& db, std::int64_t id) {
  return IsReconciled(db, id) ? std::string(kReconciledRowQuestion) : std::string();
}
