// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/stats_engine.h"

class CppSQLite3DB;
class CAccountCache;

// One part of the expenses: what went into one expense (R−) account, in the
// chosen currency; `accountId` 0 is "Otros", all the smaller ones together.
struct ExpenseSlice {
  std::int64_t accountId = 0;
  std::string name;
  double amount = 0.0;
};

inline constexpr const char* kOtherExpenses = "Otros";

// Where the expenses of a statistics run without an account went. A refusal
// carries the statistics' own message and focus.
struct ExpenseBreakdown {
  std::string message;
  StatsField focus = StatsField::None;
  // The largest parts first (ties in ascending ID), then "Otros" when more
  // accounts had expenses than were shown on their own.
  std::vector<ExpenseSlice> slices;
  // The sum of the slices: the statistics' "Desde" over the same dates.
  double total = 0.0;

  bool Refused() const { return !message.empty(); }
};

// Sums the money the statistics count as going out with no account chosen,
// per destination account, over the dates and in the currency of `inputs`
// (its account and grouping are not looked at), by the same rules: the same
// transactions left out, the same conversion, the division by the currency's
// factor done once per sum. Keeps the `largest` biggest parts and puts the rest
// into "Otros". Throws CppSQLite3Exception.
ExpenseBreakdown ComputeExpenses(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                                 size_t largest = 10);

// The date check and the factor of the currency of `inputs`, into `factor`;
// the refusal when there is one. Throws CppSQLite3Exception.
std::optional<ExpenseBreakdown> PlanExpenses(CppSQLite3DB& db, const StatsInputs& inputs, double& factor);

// The breakdown in at most `parts` parts (at least one): the largest stay, and
// the rest join "Otros" (made when there was none), so the total is kept. The
// breakdown as it is when it has no more parts.
ExpenseBreakdown WithAtMostParts(const ExpenseBreakdown& breakdown, size_t parts);
