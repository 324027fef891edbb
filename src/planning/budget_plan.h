// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The budget: per account, an amount for every month and amounts for single
// months, in the account's own currency. An R− account's amount is what it may
// spend; an R+ account's what it is expected to bring in.
class BudgetPlan {
 public:
  // `month` "yyyy-mm", or empty for the amount of every month without one of its own.
  void Set(std::int64_t account, const std::string& month, double amount);

  // The amount of `month` ("yyyy-mm"): its own, else the every-month one; none
  // when the account has neither.
  std::optional<double> AmountFor(std::int64_t account, const std::string& month) const;
  // The every-month amount alone, and a single month's own.
  std::optional<double> EveryMonth(std::int64_t account) const;
  std::optional<double> OwnAmount(std::int64_t account, const std::string& month) const;

  // The accounts that have any amount, in ascending ID.
  std::vector<std::int64_t> Accounts() const;
  bool empty() const { return m_amounts.empty(); }

 private:
  std::map<std::pair<std::int64_t, std::string>, double> m_amounts;
};

// "yyyy-mm" of a real month (01 to 12).
bool IsMonthText(const std::string& text);
// The month after a "yyyy-mm" one.
std::string NextMonth(const std::string& month);
// The months from `first` to `last`, both included; empty when `last` is before `first`.
std::vector<std::string> MonthsBetween(const std::string& first, const std::string& last);
