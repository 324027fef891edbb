// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconciliation.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "register/entry_state.h"

std::vector<Reconciliation> ReadReconciliations(CppSQLite3DB& db, std::optional<std::int64_t> account) {
  std::vector<Reconciliation> kept;
  if (!FeatureTableExists(db, kReconciledTable.name)) return kept;
  std::string sql = "SELECT ACCOUNT, DATE, BALANCE FROM DUNRO_RECONCILED";
  if (account) sql += " WHERE ACCOUNT = " + std::to_string(*account);
  sql += " ORDER BY ACCOUNT, DATE";
  CppSQLite3Query query = db.execQuery(sql);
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
  const std::string account = std::to_string(reconciliation.account);
  write.TouchWhere(kReconciledTable, "ACCOUNT = " + account);
  db.execDML("DELETE FROM DUNRO_RECONCILED WHERE ACCOUNT = " + account + " AND DATE = ?", {reconciliation.date});
  db.execDML("INSERT INTO DUNRO_RECONCILED (ACCOUNT, DATE, BALANCE) VALUES (" + account + ", ?, " +
                 AmountLiteral(reconciliation.balance) + ")",
             {reconciliation.date});
  write.TouchAdded(kReconciledTable, db.lastInsertRowid());
}
