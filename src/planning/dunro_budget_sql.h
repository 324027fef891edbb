// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/schema.h"

// DUNRO_BUDGET, the budget's own table, created the first time an amount is
// stored, and every statement the program runs on it. Account IDs and amounts
// are printed into the text; a month is always bound.
inline constexpr std::string_view kBudgetTable = "DUNRO_BUDGET";
inline constexpr std::string_view kCreateBudget =
    "CREATE TABLE DUNRO_BUDGET (ACCOUNT INTEGER, MONTH TEXT, AMOUNT REAL, PRIMARY KEY (ACCOUNT, MONTH))";
// Keyed by two columns, so the write path names its rows by rowid.
inline constexpr TableDef kBudgetDef{kBudgetTable, kCreateBudget, RowKey::Rowid, "el presupuesto"};

namespace dunro_budget_sql {

inline constexpr std::string_view kAll = "SELECT ACCOUNT, MONTH, AMOUNT FROM DUNRO_BUDGET";
// The rows of `account`, as a condition for the write path.
std::string OfAccount(std::int64_t account);
// Bind the month: one month's amount stored or removed.
std::string Store(std::int64_t account, double amount);
std::string DeleteMonth(std::int64_t account);
// The amount of every month (MONTH ''), and every amount of the account removed.
std::string StoreEveryMonth(std::int64_t account, double amount);
std::string DeleteAll(std::int64_t account);

}  // namespace dunro_budget_sql
