// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "stats/account_lookup.h"
#include "data/exact_sum.h"
#include "stats/expense_breakdown.h"

class CAccountCache;

// The expenses of a statistics run without an account, per destination,
// summed one transaction at a time by the statistics' rules, wherever the
// transactions are read from. The sums are exact: any order gives the same
// breakdown.
class ExpenseTally {
 public:
  explicit ExpenseTally(const CAccountCache& cache);

  void Add(std::int64_t from, std::int64_t to, double amount);

  // The parts divided by `factor` (above 0), the largest first (ties in
  // ascending ID), the `largest` biggest on their own and the rest as "Otros".
  ExpenseBreakdown Finish(double factor, std::size_t largest) const;

 private:
  const CAccountCache& m_cache;
  AccountLookup m_accounts;
  std::unordered_map<std::int64_t, ExactSum> m_base;  // by destination, in the base unit
};
