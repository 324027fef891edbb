// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_balance.h"

#include <algorithm>

namespace {

enum class Order { OldestFirst, NewestFirst, Unknown };

// What the balances show: after an older movement comes its balance plus the
// next one's amount. Each neighbouring pair votes; a tie tells nothing.
Order OrderOfBalances(const std::vector<StatementRow>& rows, const std::vector<std::optional<std::int64_t>>& balances) {
  int oldestFirst = 0;
  int newestFirst = 0;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    if (!balances[i] || !balances[i + 1]) continue;
    if (*balances[i + 1] == *balances[i] + rows[i + 1].cents) ++oldestFirst;
    if (*balances[i] == *balances[i + 1] + rows[i].cents) ++newestFirst;
  }
  if (oldestFirst > newestFirst) return Order::OldestFirst;
  if (newestFirst > oldestFirst) return Order::NewestFirst;
  return Order::Unknown;
}

Order OrderOf(const std::vector<StatementRow>& rows, const std::vector<std::optional<std::int64_t>>& balances) {
  if (rows.size() == 1) return Order::OldestFirst;
  if (const Order order = OrderOfBalances(rows, balances); order != Order::Unknown) return order;
  if (rows.front().date < rows.back().date) return Order::OldestFirst;
  if (rows.front().date > rows.back().date) return Order::NewestFirst;
  return Order::Unknown;
}

}  // namespace

std::optional<StatementBalance> EndingBalance(const std::vector<StatementRow>& rows,
                                              const std::vector<std::optional<std::int64_t>>& balances) {
  if (rows.empty() || balances.size() != rows.size() ||
      std::none_of(balances.begin(), balances.end(), [](const auto& balance) { return balance.has_value(); }))
    return std::nullopt;
  const Order order = OrderOf(rows, balances);
  if (order == Order::Unknown) return std::nullopt;
  // Indexes from the latest movement back.
  std::vector<size_t> latestFirst(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) latestFirst[i] = order == Order::NewestFirst ? i : rows.size() - 1 - i;
  std::int64_t later = 0;  // the amounts after the latest balance given
  for (const size_t i : latestFirst) {
    if (balances[i]) {
      const auto latest = std::max_element(rows.begin(), rows.end(),
                                           [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
      std::int64_t ending = 0;
      if (__builtin_add_overflow(*balances[i], later, &ending)) return std::nullopt;
      return StatementBalance{latest->date, ending};
    }
    // Millions of rows of the largest amounts would overflow: no such statement has a balance to propose.
    if (__builtin_add_overflow(later, rows[i].cents, &later)) return std::nullopt;
  }
  return std::nullopt;
}
