// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/budget_report.h"

#include <algorithm>
#include <unordered_map>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "currencies/conversion_rules.h"
#include "stats/stats_engine.h"
#include "accounts/account_cache.h"

namespace {

// The accounts the report lists, in the tree's order, with what each needs.
struct Listed {
  const Citemkey* account = nullptr;
  std::vector<const Citemkey*> budgeted;  // its branch's accounts that have a budget
  double sign = 1.0;                      // -1 where income is shown positive
};

// Each account's chain of ancestors, itself first; a loop or a missing parent ends it.
std::vector<std::int64_t> Chain(const CAccountCache& accounts, std::int64_t id) {
  std::vector<std::int64_t> chain;
  for (const Citemkey* at = accounts.Find(id); at != nullptr; at = accounts.Find(at->ID_PARENT)) {
    // Parents that form a loop, such as 7 to 9 to 7, would otherwise lengthen the chain forever;
    // here it ends as 7, 9.
    if (std::find(chain.begin(), chain.end(), at->ID) != chain.end()) break;
    chain.push_back(at->ID);
  }
  return chain;
}

// Works in two passes. The first hands every budgeted account to each member of its chain, so a
// budget on account 5 inside folder 2 is noted under both 5 and 2. The second walks the subtree of
// 0 to fix the order and records in `indexOf` each account's position in the returned list.
std::vector<Listed> ListedAccounts(const CAccountCache& accounts, const BudgetPlan& plan,
                                   std::unordered_map<std::int64_t, size_t>& indexOf) {
  std::unordered_map<std::int64_t, std::vector<const Citemkey*>> budgetedBelow;
  for (const std::int64_t id : plan.Accounts()) {
    const Citemkey* account = accounts.Find(id);
    if (account == nullptr) continue;  // its account is gone: the amount is ignored
    for (const std::int64_t above : Chain(accounts, id)) budgetedBelow[above].push_back(account);
  }
  std::vector<Listed> listed;
  for (const std::int64_t id : AccountSubtree(accounts, 0)) {
    const auto found = budgetedBelow.find(id);
    if (found == budgetedBelow.end()) continue;
    Listed entry{accounts.Find(id), found->second, 1.0};
    const bool incomeBranch = std::all_of(entry.budgeted.begin(), entry.budgeted.end(),
                                          [](const Citemkey* a) { return a->RPLUS != 0; });
    // An account marked R+ is reversed. One with neither mark is reversed only when all the
    // budgeted accounts of its branch are R+, so a single other one keeps the sign. With -1, a net
    // sum of -300 is shown as 300.
    if (entry.account->RPLUS != 0 || (entry.account->RMINUS == 0 && incomeBranch)) entry.sign = -1.0;
    indexOf[id] = listed.size();
    listed.push_back(std::move(entry));
  }
  return listed;
}

}  // namespace

// Adds the journal's movements into a grid of sums, one row per listed account and one column per
// month, then turns every cell into a report line beside its budget. Sums stay in base value until
// the lines are made, where both sides are divided by the chosen currency's factor.
BudgetReport ComputeBudget(CppSQLite3DB& db, const CAccountCache& accounts, const BudgetPlan& plan,
                           const std::string& first, const std::string& last, const std::string& currencyName) {
  BudgetReport report;
  const CurrencyFactor currency = ReadCurrencyFactor(db, currencyName);
  if (!currency.Usable()) {
    report.problem = currency.problem;
    return report;
  }
  const std::vector<std::string> months = MonthsBetween(first, last);
  std::unordered_map<std::int64_t, size_t> indexOf;
  const std::vector<Listed> listed = ListedAccounts(accounts, plan, indexOf);
  if (months.empty() || listed.empty()) return report;

  // Each account's listed ancestors (itself included), found once.
  std::unordered_map<std::int64_t, std::vector<size_t>> listedAbove;
  // Remembers the answer per account, since many movements share the same ones. The returned
  // references stay valid while later calls add entries, because an unordered_map does not move
  // its elements when it grows; the loop below holds two at once.
  auto above = [&](std::int64_t id) -> const std::vector<size_t>& {
    auto found = listedAbove.find(id);
    if (found != listedAbove.end()) return found->second;
    std::vector<size_t> indexes;
    for (const std::int64_t at : Chain(accounts, id))
      if (const auto index = indexOf.find(at); index != indexOf.end()) indexes.push_back(index->second);
    return listedAbove.emplace(id, std::move(indexes)).first->second;
  };

  // Rows lie one after another: with 12 months, the account at index 2 has its fourth month at 2 *
  // 12 + 3 = 27.
  std::vector<double> sums(listed.size() * months.size(), 0.0);
  // As text, "2024-03-99" sorts after every day of March, so the last month is covered whole.
  CppSQLite3Query row = db.execQuery(dunro_sql::kDatedMovesBetween, {first, last + "-99"});
  for (; !row.eof(); row.nextRow()) {
    const std::string date = row.getStringField(0);
    const std::string key = date.substr(0, 7);
    const auto month = std::lower_bound(months.begin(), months.end(), key);
    // lower_bound gives the first month not before the key, which may be a later one, so equality
    // must be checked too.
    if (month == months.end() || *month != key) continue;
    const std::int64_t fromId = row.getInt64Field(1);
    const std::int64_t toId = row.getInt64Field(2);
    const std::vector<size_t>& into = above(toId);
    const std::vector<size_t>& outOf = above(fromId);
    // Comes before the left-out checks, so the counters cover only movements that touch a listed
    // account.
    if (into.empty() && outOf.empty()) continue;
    const Citemkey* source = accounts.Find(fromId);
    const LeftOutReason leftOut = WhyLeftOut(source, accounts.Find(toId));
    if (leftOut == LeftOutReason::MissingAccount) {
      ++report.leftOutMissingAccount;
      continue;
    }
    if (leftOut == LeftOutReason::NoCurrency) {
      ++report.leftOutNoCurrency;
      continue;
    }
    const size_t column = static_cast<size_t>(month - months.begin());
    const double value = BaseValue(row.getFloatField(3), *source);
    // A transfer inside a branch reaches both lists of its folder and cancels there.
    for (const size_t index : into) sums[index * months.size() + column] += value;
    for (const size_t index : outOf) sums[index * months.size() + column] -= value;
  }

  for (size_t column = 0; column < months.size(); ++column)
    for (size_t index = 0; index < listed.size(); ++index) {
      const Listed& entry = listed[index];
      BudgetLine line;
      line.month = months[column];
      line.account = entry.account->ID;
      // Each amount is converted by its own account before adding, so a folder can mix currencies.
      // An account that cannot be converted, or has no amount for this month, adds nothing.
      for (const Citemkey* budgeted : entry.budgeted)
        if (const auto amount = plan.AmountFor(budgeted->ID, line.month); amount && CanConvert(*budgeted))
          line.budget += BaseValue(*amount, *budgeted) / currency.factor;
      // + 0.0: a reversed zero would print as "-0,00".
      line.real = entry.sign * sums[index * months.size() + column] / currency.factor + 0.0;
      // Negative when the real figure exceeds the budget: 100 budgeted and 130 real give -30, and
      // 130 percent.
      line.difference = line.budget - line.real;
      if (line.budget != 0.0) line.percentUsed = line.real / line.budget * 100.0;
      report.lines.push_back(std::move(line));
    }
  return report;
}
