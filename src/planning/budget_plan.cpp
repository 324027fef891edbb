// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/budget_plan.h"

#include <cstdio>

// Keeps budget amounts in an ordered map keyed by account and month text, with the empty month
// holding the every-month amount. AmountFor looks under the month first and then under the empty
// key. The order keeps one account's entries together, which lets Accounts drop repeats by looking
// only at the last ID. The month functions rely on "yyyy-mm" texts sorting as dates do.
void BudgetPlan::Set(std::int64_t account, const std::string& month, double amount) {
  m_amounts[{account, month}] = amount;
}

std::optional<double> BudgetPlan::OwnAmount(std::int64_t account, const std::string& month) const {
  const auto found = m_amounts.find({account, month});
  if (found == m_amounts.end()) return std::nullopt;
  return found->second;
}

std::optional<double> BudgetPlan::EveryMonth(std::int64_t account) const { return OwnAmount(account, {}); }

std::optional<double> BudgetPlan::AmountFor(std::int64_t account, const std::string& month) const {
  // This tests presence, not value: a month's own 0 still wins over the every-month amount.
  if (const auto own = OwnAmount(account, month)) return own;
  return EveryMonth(account);
}

std::vector<std::int64_t> BudgetPlan::Accounts() const {
  std::vector<std::int64_t> accounts;
  for (const auto& [key, amount] : m_amounts)
    if (accounts.empty() || accounts.back() != key.first) accounts.push_back(key.first);
  return accounts;
}

bool IsMonthText(const std::string& text) {
  if (text.size() != 7 || text[4] != '-') return false;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
    if (text[i] < '0' || text[i] > '9') return false;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  return month >= 1 && month <= 12;
}

// "2024-12" counts to 13 and becomes "2025-01"; "9999-12" wraps to "0000-01".
std::string NextMonth(const std::string& month) {
  int year = std::stoi(month.substr(0, 4));
  int number = std::stoi(month.substr(5, 2)) + 1;
  if (number > 12) {
    number = 1;
    ++year;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d", year % 10000, number);
  return buffer;
}

std::vector<std::string> MonthsBetween(const std::string& first, const std::string& last) {
  std::vector<std::string> months;
  // Ten thousand years of months at most: the texts wrap after 9999.
  for (std::string month = first; month <= last && months.size() < 120000; month = NextMonth(month)) {
    months.push_back(month);
    // The wrapped "0000-01" would pass the loop's comparison again.
    if (month == "9999-12") break;
  }
  return months;
}
