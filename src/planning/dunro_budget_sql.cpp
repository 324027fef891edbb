// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/dunro_budget_sql.h"

#include "data/number_text.h"

namespace dunro_budget_sql {

std::string OfAccount(std::int64_t account) { return "ACCOUNT = " + std::to_string(account); }

namespace {

// A budget typed in another currency than its account's is kept converted
// with up to ten decimals, as factors are: to cents it would show back as
// another figure than the one typed (1.234,56 at 0,05 came back 1.234,60).
std::string BudgetLiteral(double amount) { return FactorLiteral(amount); }

}  // namespace

std::string Store(std::int64_t account, double amount) {
  return "INSERT OR REPLACE INTO DUNRO_BUDGET (ACCOUNT, MONTH, AMOUNT) VALUES (" + std::to_string(account) + ", ?, " +
         BudgetLiteral(amount) + ")";
}

std::string DeleteMonth(std::int64_t account) {
  return "DELETE FROM DUNRO_BUDGET WHERE " + OfAccount(account) + " AND MONTH = ?";
}

std::string StoreEveryMonth(std::int64_t account, double amount) {
  return "INSERT INTO DUNRO_BUDGET (ACCOUNT, MONTH, AMOUNT) VALUES (" + std::to_string(account) + ", '', " +
         BudgetLiteral(amount) + ")";
}

std::string DeleteAll(std::int64_t account) { return "DELETE FROM DUNRO_BUDGET WHERE " + OfAccount(account); }

}  // namespace dunro_budget_sql
