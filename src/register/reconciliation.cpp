// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconciliation.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "register/entry_state.h"

// Reads and stores finished reconciliations in kReconciledTable. LastReconciliation takes the
// final entry that ReadReconciliations returns, so it depends on the Select statement giving an
// account's rows in date order. StoreReconciliation works inside the caller's RecordedWrite and
// leaves the commit to the caller.
std::vector<Reconciliation> ReadReconciliations(CppSQLite3DB& db, std::optional<std::int64_t> account) {
  std::vector<Reconciliation> kept;
  if (!FeatureTableExists(db, kReconciledTable.name)) return kept;
  CppSQLite3Query query = db.execQuery(dunro_reconciled_sql::Select(account));
  for (; !query.eof(); query.nextRow())
    kept.push_back({query.getInt64Field(0), query.getStringField(1), query.getFloatField(2)});
  return kept;
}

std::optional<Reconciliation> LastReconciliation(CppSQLite3DB& db, std::int64_t account) {
  std::vector<Reconciliation> kept = ReadReconciliations(db, account);
  if (kept.empty()) return std::nullopt;
  return kept.back();
}

void StoreReconciliation(CppSQLite3DB& db, RecordedWrite& write, const Reconciliation& reconciliation) {
  write.EnsureTable(kReconciledTable);
  // The account's existing rows are touched before the delete can remove one, and the new row
  // after its insert, when its rowid is known.
  write.TouchWhere(kReconciledTable, dunro_reconciled_sql::OfAccount(reconciliation.account));
  db.execDML(dunro_reconciled_sql::Delete(reconciliation.account), {reconciliation.date});
  db.execDML(dunro_reconciled_sql::Insert(reconciliation.account, reconciliation.balance), {reconciliation.date});
  write.TouchAdded(kReconciledTable, db.lastInsertRowid());
}
