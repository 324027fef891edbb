// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "data/schema.h"

#include "planning/budget_plan.h"
#include "planning/dunro_budget_sql.h"

class CppSQLite3DB;

// The table, kBudgetDef, is described with its statements in dunro_budget_sql.h.

// Every stored amount whose MONTH is empty or a real "yyyy-mm" (others are
// ignored); an empty plan when the file has no such table. Throws
// CppSQLite3Exception on a database error.
BudgetPlan ReadBudget(CppSQLite3DB& db);
