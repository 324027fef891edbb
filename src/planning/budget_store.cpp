// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/budget_store.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "planning/budget_table.h"

// Stores or removes budget amounts, each change wrapped in one RecordedWrite. The order matters:
// ensure the table, touch the account's existing rows, change them, touch the added row, then
// commit. StoreBudgetAmount handles one month, or the every-month amount when the text is empty;
// StoreSameEveryMonth puts a single amount in place of the account's rows.
void StoreBudgetAmount(CppSQLite3DB& db, std::int64_t account, const std::string& month,
                       const std::optional<double>& amount) {
  const bool exists = TableExists(db, kBudgetDef);
  if (!exists && !amount) return;
  RecordedWrite write(db, month.empty() ? std::string("el presupuesto de cada mes")
                                        : "el presupuesto de " + month);
  write.EnsureTable(kBudgetDef);
  // The row a replacement removes is among these.
  write.TouchWhere(kBudgetDef, dunro_budget_sql::OfAccount(account));
  if (amount) {
    db.execDML(dunro_budget_sql::Store(account, *amount), {month});
    write.TouchAdded(kBudgetDef, db.lastInsertRowid());
  } else {
    db.execDML(dunro_budget_sql::DeleteMonth(account), {month});
  }
  write.Commit();
}

void StoreSameEveryMonth(CppSQLite3DB& db, std::int64_t account, const std::optional<double>& amount) {
  const bool exists = TableExists(db, kBudgetDef);
  // Without a table there is nothing to remove, so clearing an amount does not create one.
  if (!exists && !amount) return;
  RecordedWrite write(db, "el presupuesto de cada mes");
  write.EnsureTable(kBudgetDef);
  write.TouchWhere(kBudgetDef, dunro_budget_sql::OfAccount(account));
  // Runs before the insert, which it would otherwise delete as well.
  db.execDML(dunro_budget_sql::DeleteAll(account));
  if (amount) {
    db.execDML(dunro_budget_sql::StoreEveryMonth(account, *amount));
    write.TouchAdded(kBudgetDef, db.lastInsertRowid());
  }
  write.Commit();
}
