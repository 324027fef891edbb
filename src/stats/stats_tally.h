// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stats/account_lookup.h"
#include "data/exact_sum.h"
#include "stats/stats_engine.h"
#include "stats/stats_grouping.h"

class CAccountCache;

// The statistics' rules applied to transactions one at a time, wherever they
// are read from (the file, the window's rows): which are left out, which
// column each counts in, the conversion, the groups and their labels. The
// sums are exact, so the result does not depend on the order of the
// transactions, except with "Todos", whose rows come out in the order given
// (date, then ID, is the one the page lists).
class StatsTally {
 public:
  // `branch`: the chosen account and its sub-accounts (AccountSubtree), empty
  // for income against expenses; a transaction that touches none of them is
  // not looked at. `factor`: of the currency the sums are shown in, above 0.
  StatsTally(const CAccountCache& cache, const std::vector<std::int64_t>& branch, StatsGrouping grouping,
             double factor);

  // One transaction: its ID_DATE as text, its accounts, its amount and (only
  // read with "Todos") its remark.
  void Add(std::string_view date, std::int64_t from, std::int64_t to, double amount, std::string_view remark = {});

  // The rows in ascending period order (the labels' bytes) with the counts
  // of what was left out; the tally is spent.
  StatsResult Finish();

 private:
  struct Group {
    std::string label;
    ExactSum outgoing;
    ExactSum incoming;
  };
  Group& GroupOf(std::string_view date);
  void Count(double value, const Citemkey& source, const Citemkey& destination, double& outgoing,
             double& incoming, bool& counted);

  AccountLookup m_accounts;
  bool m_filtered;
  StatsGrouping m_grouping;
  double m_factor;
  StatsResult m_result;
  long m_counter = 0;  // "Todos": every key formed so far
  std::vector<std::unique_ptr<Group>> m_groups;
  // Keys of the stored date form as numbers (YYYYMMDD, YYYYMM, YYYY), the
  // others as text.
  std::unordered_map<std::uint32_t, Group*> m_byNumber;
  std::unordered_map<std::string, Group*> m_byText;
  Group* m_last = nullptr;  // rows of one period often come together
  std::uint32_t m_lastNumber = 0;
};
