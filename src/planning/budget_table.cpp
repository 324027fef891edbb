// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/budget_table.h"

#include "data/cppsqlite3_db.h"

// Loads the stored budget into a plan row by row. The table is checked first because selecting
// from a missing one would throw, and kAll sets no row order.
BudgetPlan ReadBudget(CppSQLite3DB& db) {
  BudgetPlan plan;
  if (!TableExists(db, kBudgetDef)) return plan;
  for (CppSQLite3Query row = db.execQuery(dunro_budget_sql::kAll); !row.eof(); row.nextRow()) {
    const std::string month = row.getStringField(1);
    if (!month.empty() && !IsMonthText(month)) continue;
    plan.Set(row.getInt64Field(0), month, row.getFloatField(2));
  }
  return plan;
}
