// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconciliation.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "register/entry_state.h"

namespace {
constexpr std::string_view kReconciledTable = "DUNRO_RECONCILED";
}

std::vector<Reconciliation> ReadReconciliations(CppSQLite3DB& db, std::optional<std::int64_t> account) {
  std::vector<Reconciliation> kept;
  if (!FeatureTableExists(db, kReconciledTable)) return kept;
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

void StoreReconciliation(CppSQLite3DB& db, const Reconciliation& reconciliation) {
  if (!FeatureTableExists(db, kReconciledTable)) db.execDML(kCreateReconciledTable);
  db.execDML("INSERT OR REPLACE INTO DUNRO_RECONCILED (ACCOUNT, DATE, BALANCE) VALUES (" +
                 std::to_string(reconciliation.account) + ", ?, " + AmountLiteral(reconciliation.balance) + ")",
             {reconciliation.date});
}
