// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/expense_tally.h"

#include <algorithm>
#include <vector>

#include "accounts/account_cache.h"
#include "currencies/conversion_rules.h"

// The member set is empty because only Find is used here, never Member.
ExpenseTally::ExpenseTally(const CAccountCache& cache) : m_cache(cache), m_accounts(cache, {}) {}

void ExpenseTally::Add(std::int64_t from, std::int64_t to, double amount) {
  const Citemkey* source = m_accounts.Find(from);
  const Citemkey* destination = m_accounts.Find(to);
  // Has to come before the dereferences below: Find gives nullptr for an ID the cache does not
  // hold.
  if (WhyLeftOut(source, destination) != LeftOutReason::None) return;
  if (ClassifyIncomeExpense(*source, *destination) != IncomeExpense::Expense) return;
  m_base[destination->ID].Add(BaseValue(amount, *source));
}

ExpenseBreakdown ExpenseTally::Finish(double factor, std::size_t largest) const {
  std::vector<ExpenseSlice> parts;
  parts.reserve(m_base.size());
  // Each ID was found in the cache by Add, so the cache must still hold it when Finish runs.
  for (const auto& [id, sum] : m_base) parts.push_back({id, m_cache.Find(id)->NAME, sum.Value() / factor});
  std::sort(parts.begin(), parts.end(), [](const ExpenseSlice& a, const ExpenseSlice& b) {
    // The ID settles ties because the map's iteration order is unspecified and std::sort does not
    // keep equal parts in place.
    return a.amount != b.amount ? a.amount > b.amount : a.accountId < b.accountId;
  });
  ExpenseBreakdown breakdown;
  for (const ExpenseSlice& part : parts) breakdown.total += part.amount;
  // "Otros" comes on top of `largest`: 12 accounts with `largest` 10 give 11 slices, while exactly
  // 10 give 10.
  if (parts.size() > largest) {
    ExpenseSlice others{0, kOtherExpenses, 0.0};
    for (size_t i = largest; i < parts.size(); ++i) others.amount += parts[i].amount;
    parts.resize(largest);
    parts.push_back(std::move(others));
  }
  breakdown.slices = std::move(parts);
  return breakdown;
}
