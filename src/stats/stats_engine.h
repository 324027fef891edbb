// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/stats_grouping.h"

class CppSQLite3DB;
class CAccountCache;

// What the Estadísticas page hands over: the texts of its controls and the grouping.
struct StatsInputs {
  std::string fromDate;      // date-field text, empty for no lower bound
  std::string toDate;        // date-field text, empty for no upper bound
  std::string accountName;   // empty for income against expenses
  std::string currencyName;  // the currency the sums are shown in
  StatsGrouping grouping = StatsGrouping::Total;
  std::int64_t accountId = 0;  // when not 0, the account meant, whose name may not be unique
};

// Told how a run goes and asked now and then whether to go on, so that a run
// over a long journal can show its progress and be stopped.
class StatsProgress {
 public:
  virtual ~StatsProgress() = default;
  // `done` of `total` rows summed; `total` is 0 while the file is still being
  // read and put in date order. False stops the run, which then returns
  // stopped and without rows.
  virtual bool Continue(std::int64_t done, std::int64_t total) = 0;
};

// One result row: money out of and into the account set for one period, in the
// chosen currency.
struct StatsRow {
  std::string period;
  double outgoing = 0.0;
  double incoming = 0.0;
  double total = 0.0;  // incoming - outgoing
  std::string remark;  // "Todos": the transaction's remark; empty otherwise
};

// The control a refused run asks the page to focus.
enum class StatsField { None, FromDate, ToDate, Currency };

inline constexpr std::string_view kFromDateInvalid = "The date from is not valid";
inline constexpr std::string_view kToDateInvalid = "The date to is not valid";

// Either a refusal (message and focus; nothing was computed) or the rows in
// ascending period order, with the transactions that could not be counted.
struct StatsResult {
  std::string message;
  StatsField focus = StatsField::None;
  std::vector<StatsRow> rows;
  int leftOutNoCurrency = 0;       // source account's currency missing, or its factor 0 or below
  int leftOutMissingAccount = 0;   // source or destination not among the accounts

  bool stopped = false;             // the run was asked to stop: no rows

  bool Refused() const { return !message.empty(); }
  int LeftOut() const { return leftOutNoCurrency + leftOutMissingAccount; }
};

// The date check alone: the from-date message when that text is not empty and
// shorter than 10 characters, or of the date field's shape but no real day;
// else the same for the to date; none when both pass.
std::optional<StatsResult> CheckStatsDates(std::string_view fromDate, std::string_view toDate);

// What a run has found out before it reads a transaction.
struct StatsPlan {
  double factor = 0.0;                // of the chosen currency, above 0
  std::vector<std::int64_t> branch;   // the chosen account and its sub-accounts; empty for none
  std::optional<std::string> fromDate;  // the bounds in the stored form
  std::optional<std::string> toDate;
};

// The date check, the factor of the chosen currency (a missing currency or a
// factor of 0 or below refuses the run with a Spanish message) and the
// account set, into `plan`; the refusal when there is one. Throws
// CppSQLite3Exception.
std::optional<StatsResult> PlanStats(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                                     StatsPlan& plan);

// Runs the statistics over the DUNRO rows: the date check, the factor of the
// chosen currency (a missing currency or a factor of 0 or below refuses the run
// with a Spanish message), the account set, one pass over the selected rows
// (PlanStats, then StatsTally): in the order the table holds them, since the
// sums are exact, except for "Todos", which SQLite sorts by date and ID.
// Reads `cache` as it is. Throws CppSQLite3Exception on a database error.
StatsResult ComputeStats(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                         StatsProgress* progress = nullptr);

// The account `rootId` followed by all its descendants in the cache, depth first,
// children in cache order. For 0 (the tree's root) that is 0 and every account
// reachable from the top level.
std::vector<std::int64_t> AccountSubtree(const CAccountCache& cache, std::int64_t rootId);

// The Spanish note shown below the result when transactions were left out, one
// sentence per reason; empty when none was.
std::string LeftOutNote(const StatsResult& result);
