// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planning/budget_plan.h"

class CAccountCache;
class CppSQLite3DB;

// One account in one month: what the budget allows and what really moved, in
// the chosen currency. A folder sums its branch.
struct BudgetLine {
  std::string month;  // "yyyy-mm"
  std::int64_t account = 0;
  double budget = 0.0;
  double real = 0.0;
  double difference = 0.0;           // budget - real
  std::optional<double> percentUsed; // real / budget * 100; none for a budget of 0
};

struct BudgetReport {
  std::string problem;  // why nothing could be computed (the currency); empty otherwise
  std::vector<BudgetLine> lines;  // month by month, accounts in tree order
  int leftOutNoCurrency = 0;      // as the statistics leave them out
  int leftOutMissingAccount = 0;
};

// The budget against the journal for the months `first` to `last` ("yyyy-mm"),
// in the currency named `currencyName`. "Real" is the statistics' own sum for
// the account and month (incoming minus outgoing of its branch, transfers
// inside the branch counting in neither, each amount converted by its source
// account's factor), reversed for R+ accounts so that income shows positive.
// Budgets convert by their account's factor. Lists every account with a
// budget and every folder above one. Throws CppSQLite3Exception.
BudgetReport ComputeBudget(CppSQLite3DB& db, const CAccountCache& accounts, const BudgetPlan& plan,
                           const std::string& first, const std::string& last, const std::string& currencyName);
