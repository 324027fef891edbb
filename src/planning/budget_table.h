// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "data/schema.h"

#include "planning/budget_plan.h"

class CppSQLite3DB;

// The budget's own table, created the first time an amount is stored.
inline constexpr std::string_view kBudgetTable = "DUNRO_BUDGET";
inline constexpr std::string_view kCreateBudget =
    "CREATE TABLE DUNRO_BUDGET (ACCOUNT INTEGER, MONTH TEXT, AMOUNT REAL, PRIMARY KEY (ACCOUNT, MONTH))";
// Keyed by two columns, so the write path names its rows by rowid.
inline constexpr TableDef kBudgetDef{kBudgetTable, kCreateBudget, RowKey::Rowid, "el presupuesto"};

// Every stored amount whose MONTH is empty or a real "yyyy-mm" (others are
// ignored); an empty plan when the file has no such table. Throws
// CppSQLite3Exception on a database error.
BudgetPlan ReadBudget(CppSQLite3DB& db);
