// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/expense_breakdown.h"

#include <algorithm>
#include <unordered_map>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/date_text.h"
#include "currencies/conversion_rules.h"
#include "accounts/account_cache.h"

namespace {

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
  const std::string where = dunro_sql::InRange({}, !inputs.fromDate.empty(), !inputs.toDate.empty());
  return db.execQuery(dunro_sql::SelectUndatedMoves(where), std::span<const std::string>(dates));
}

}  // namespace

ExpenseBreakdown ComputeExpenses(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                                 size_t largest) {
  if (auto refused = CheckStatsDates(inputs.fromDate, inputs.toDate)) return Refused(refused->message, refused->focus);
  const CurrencyFactor factor = ReadCurrencyFactor(db, inputs.currencyName);
  if (!factor.Usable()) return Refused(factor.problem, StatsField::Currency);

  std::unordered_map<std::int64_t, double> base;  // by destination, in the base unit
  for (CppSQLite3Query query = SelectRows(db, inputs); !query.eof(); query.nextRow()) {
    const Citemkey* source = cache.Find(query.getInt64Field(0));
    const Citemkey* destination = cache.Find(query.getInt64Field(1));
    if (WhyLeftOut(source, destination) != LeftOutReason::None) continue;
    if (ClassifyIncomeExpense(*source, *destination) != IncomeExpense::Expense) continue;
    base[destination->ID] += BaseValue(query.getFloatField(2), *source);
  }

  std::vector<ExpenseSlice> parts;
  parts.reserve(base.size());
  for (const auto& [id, sum] : base) parts.push_back({id, cache.Find(id)->NAME, sum / factor.factor});
  std::sort(parts.begin(), parts.end(), [](const ExpenseSlice& a, const ExpenseSlice& b) {
    return a.amount != b.amount ? a.amount > b.amount : a.accountId < b.accountId;
  });
  ExpenseBreakdown breakdown;
  for (const ExpenseSlice& part : parts) breakdown.total += part.amount;
  if (parts.size() > largest) {
    ExpenseSlice others{0, kOtherExpenses, 0.0};
    for (size_t i = largest; i < parts.size(); ++i) others.amount += parts[i].amount;
    parts.resize(largest);
    parts.push_back(std::move(others));
  }
  breakdown.slices = std::move(parts);
  return breakdown;
}

ExpenseBreakdown WithAtMostParts(const ExpenseBreakdown& breakdown, size_t parts) {
  parts = std::max<size_t>(parts, 1);
  if (breakdown.slices.size() <= parts) return breakdown;
  ExpenseBreakdown fewer = breakdown;
  ExpenseSlice others{0, kOtherExpenses, 0.0};
  for (size_t i = parts - 1; i < fewer.slices.size(); ++i) others.amount += fewer.slices[i].amount;
  fewer.slices.resize(parts - 1);
  fewer.slices.push_back(std::move(others));
  return fewer;
}
