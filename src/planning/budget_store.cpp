// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/budget_store.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "planning/budget_table.h"

namespace {

bool HasBudgetTable(CppSQLite3DB& db) {
  return db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {kBudgetTable}) > 0;
}

}  // namespace

void StoreBudgetAmount(CppSQLite3DB& db, std::int64_t account, const std::string& month,
                       const std::optional<double>& amount) {
  const bool exists = HasBudgetTable(db);
  if (!exists && !amount) return;
  RecordedWrite write(db, month.empty() ? std::string("el presupuesto de cada mes")
                                        : "el presupuesto de " + month);
  write.EnsureTable(kBudgetDef);
  const std::string id = std::to_string(account);
  // The row a replacement removes is among these.
  write.TouchWhere(kBudgetDef, "ACCOUNT = " + id);
  if (amount) {
    db.execDML("INSERT OR REPLACE INTO DUNRO_BUDGET (ACCOUNT, MONTH, AMOUNT) VALUES (" + id + ", ?, " +
                   AmountLiteral(*amount) + ")",
               {month});
    write.TouchAdded(kBudgetDef, db.lastInsertRowid());
  } else {
    db.execDML("DELETE FROM DUNRO_BUDGET WHERE ACCOUNT = " + id + " AND MONTH = ?", {month});
  }
  write.Commit();
}

void StoreSameEveryMonth(CppSQLite3DB& db, std::int64_t account, const std::optional<double>& amount) {
  const bool exists = HasBudgetTable(db);
  if (!exists && !amount) return;
  RecordedWrite write(db, "el presupuesto de cada mes");
  write.EnsureTable(kBudgetDef);
  const std::string id = std::to_string(account);
  write.TouchWhere(kBudgetDef, "ACCOUNT = " + id);
  db.execDML("DELETE FROM DUNRO_BUDGET WHERE ACCOUNT = " + id);
  if (amount) {
    db.execDML("INSERT INTO DUNRO_BUDGET (ACCOUNT, MONTH, AMOUNT) VALUES (" + id + ", '', " + AmountLiteral(*amount) + ")");
    write.TouchAdded(kBudgetDef, db.lastInsertRowid());
  }
  write.Commit();
}
