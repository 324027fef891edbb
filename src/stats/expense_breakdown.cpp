// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/expense_breakdown.h"

#include <algorithm>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/date_text.h"
#include "currencies/conversion_rules.h"
#include "accounts/account_cache.h"
#include "stats/expense_tally.h"

namespace {

// `message` must not be empty, since ExpenseBreakdown::Refused() tells a refusal by it alone; the
// slices stay empty and the total 0.
ExpenseBreakdown Refused(std::string message, StatsField focus) {
  ExpenseBreakdown breakdown;
  breakdown.message = std::move(message);
  breakdown.focus = focus;
  return breakdown;
}

// The rows of the date range, in no particular order: the sums do not need one.
CppSQLite3Query SelectRows(CppSQLite3DB& db, const StatsInputs& inputs) {
  std::vector<std::string> dates;
  if (!inputs.fromDate.empty()) dates.push_back(ToStoredDate(inputs.fromDate));
  if (!inputs.toDate.empty()) dates.push_back(ToStoredDate(inputs.toDate));
  // The flags test the same texts as the pushes above, from before to, so an empty bound adds
  // neither a condition nor a parameter.
  const std::string where = dunro_sql::InRange({}, !inputs.fromDate.empty(), !inputs.toDate.empty());
  return db.execQuery(dunro_sql::SelectUndatedMoves(where), std::span<const std::string>(dates));
}

}  // namespace

ExpenseBreakdown ComputeExpenses(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                                 size_t largest) {
  double factor = 0.0;
  // Nothing is read from the transactions until the dates and the currency have passed, and
  // `factor` is set only then.
  if (auto refused = PlanExpenses(db, inputs, factor)) return std::move(*refused);
  ExpenseTally tally(cache);
  for (CppSQLite3Query query = SelectRows(db, inputs); !query.eof(); query.nextRow())
    tally.Add(query.getInt64Field(0), query.getInt64Field(1), query.getFloatField(2));
  return tally.Finish(factor, largest);
}

std::optional<ExpenseBreakdown> PlanExpenses(CppSQLite3DB& db, const StatsInputs& inputs, double& factor) {
  // The dates come first, so their message wins when the currency is unusable too.
  if (auto refused = CheckStatsDates(inputs.fromDate, inputs.toDate)) return Refused(refused->message, refused->focus);
  const CurrencyFactor chosen = ReadCurrencyFactor(db, inputs.currencyName);
  if (!chosen.Usable()) return Refused(chosen.problem, StatsField::Currency);
  factor = chosen.factor;
  return std::nullopt;
}

ExpenseBreakdown WithAtMostParts(const ExpenseBreakdown& breakdown, size_t parts) {
  // At least 1, or `parts - 1` below would wrap around for 0.
  parts = std::max<size_t>(parts, 1);
  if (breakdown.slices.size() <= parts) return breakdown;
  ExpenseBreakdown fewer = breakdown;
  ExpenseSlice others{0, kOtherExpenses, 0.0};
  // One place is kept for "Otros": amounts 8, 5, 2, 1 in 3 parts become 8, 5 and 3. An "Otros"
  // already there is last in the list, so it is folded into the new one instead of appearing
  // twice. `total` is copied unchanged.
  for (size_t i = parts - 1; i < fewer.slices.size(); ++i) others.amount += fewer.slices[i].amount;
  fewer.slices.resize(parts - 1);
  fewer.slices.push_back(std::move(others));
  return fewer;
}
