// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/cppsqlite3_exception.h"
#include "data/date_text.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "currencies/conversion_rules.h"
#include "accounts/account_cache.h"
#include "stats/stats_tally.h"
#include "widgets/date_mask.h"

namespace {

constexpr size_t kDateLength = 10;

// Characters, not bytes: the date field's separator may be any character.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}

// Short, or a date of the field's shape that names no day (the field lets one
// stand, marked).
bool IncompleteDate(std::string_view text) {
  if (text.empty()) return false;
  if (CharacterCount(text) < kDateLength) return true;
  return date_mask::HasDateShape(text) && !date_mask::IsCompleteDate(text);
}

StatsResult Refusal(std::string message, StatsField focus) {
  StatsResult result;
  result.message = std::move(message);
  result.focus = focus;
  return result;
}

// The factor F of the chosen currency, or the refusal when the sums could not be
// divided by it.
std::optional<StatsResult> ReadFactor(CppSQLite3DB& db, const std::string& currencyName, double& factor) {
  const CurrencyFactor chosen = ReadCurrencyFactor(db, currencyName);
  if (!chosen.Usable()) return Refusal(chosen.problem, StatsField::Currency);
  factor = chosen.factor;
  return std::nullopt;
}

// The conditions that apply; the account set goes in as integers, the two
// dates as the parameters that `dates` receives.
std::string Conditions(const std::vector<std::int64_t>& accounts, const StatsPlan& plan,
                       std::vector<std::string>& dates) {
  if (plan.fromDate) dates.push_back(*plan.fromDate);
  if (plan.toDate) dates.push_back(*plan.toDate);
  return dunro_sql::InRange(accounts, plan.fromDate.has_value(), plan.toDate.has_value());
}

// Only the columns the sums need are read. The sums are exact, so the rows
// are taken as the table holds them and the periods sorted at the end;
// "Todos" lists each transaction with its remark, in date order and by ID
// within a day.
std::string Selection(const std::string& where, StatsGrouping grouping) {
  return dunro_sql::SelectDatedMoves(where, grouping == StatsGrouping::Todos);
}

// Asks the run's progress whether to go on while SQLite reads and sorts the
// rows, which it does before the first row comes; a stop interrupts the
// statement. Off again when it goes.
class SortProgress {
 public:
  // SQLite calls back after this many of its steps: often enough to keep the
  // window painted, rarely enough to cost nothing.
  static constexpr int kSteps = 10000;

  SortProgress(CppSQLite3DB& db, StatsProgress* progress) : m_db(db), m_progress(progress) {
    if (m_progress != nullptr) sqlite3_progress_handler(m_db.handle(), kSteps, &SortProgress::Called, this);
  }
  ~SortProgress() {
    if (m_progress != nullptr) sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
  }
  SortProgress(const SortProgress&) = delete;
  SortProgress& operator=(const SortProgress&) = delete;
  bool Stopped() const { return m_stopped; }

 private:
  static int Called(void* self) {
    auto* me = static_cast<SortProgress*>(self);
    // The progress may let the window repaint; whatever runs meanwhile must
    // not start a statement on this connection from inside SQLite.
    const CppSQLite3DB::CallbackScope inside(me->m_db);
    if (!me->m_stopped && !me->m_progress->Continue(0, 0)) me->m_stopped = true;
    return me->m_stopped ? 1 : 0;
  }

  CppSQLite3DB& m_db;
  StatsProgress* m_progress;
  bool m_stopped = false;
};

// How often the summing tells the progress.
constexpr std::int64_t kRowsPerReport = 4096;

// Sums the rows; false when the progress asked to stop.
bool Accumulate(CppSQLite3Query& query, StatsTally& tally, StatsGrouping grouping, StatsProgress* progress,
                std::int64_t total) {
  const bool todos = grouping == StatsGrouping::Todos;
  std::int64_t done = 0;
  if (progress != nullptr && !progress->Continue(0, total)) return false;
  for (; !query.eof(); query.nextRow()) {
    if (progress != nullptr && ++done % kRowsPerReport == 0 && !progress->Continue(done, total)) return false;
    // A date in the stored form is short enough to need no allocation.
    const std::string date = query.getStringField(0);
    tally.Add(date, query.getInt64Field(1), query.getInt64Field(2), query.getFloatField(3),
              todos ? query.getStringField(4) : std::string());
  }
  return progress == nullptr || progress->Continue(total, total);
}

StatsResult Stopped() {
  StatsResult result;
  result.stopped = true;
  return result;
}

}  // namespace

std::optional<StatsResult> CheckStatsDates(std::string_view fromDate, std::string_view toDate) {
  if (IncompleteDate(fromDate)) return Refusal(std::string(kFromDateInvalid), StatsField::FromDate);
  if (IncompleteDate(toDate)) return Refusal(std::string(kToDateInvalid), StatsField::ToDate);
  return std::nullopt;
}

std::vector<std::int64_t> AccountSubtree(const CAccountCache& cache, std::int64_t rootId) {
  std::unordered_map<std::int64_t, std::vector<std::int64_t>> children;
  for (const Citemkey& entry : cache.Entries()) children[entry.ID_PARENT].push_back(entry.ID);
  std::vector<std::int64_t> result{rootId};
  // A file edited by hand could hold a parent loop; each account is walked once.
  std::unordered_set<std::int64_t> seen{rootId};
  std::vector<std::pair<std::int64_t, size_t>> stack{{rootId, 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    const auto found = children.find(parent);
    if (found == children.end() || next >= found->second.size()) {
      stack.pop_back();
      continue;
    }
    const std::int64_t child = found->second[next++];
    if (!seen.insert(child).second) continue;
    result.push_back(child);
    stack.push_back({child, 0});
  }
  return result;
}

std::optional<StatsResult> PlanStats(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                                     StatsPlan& plan) {
  if (auto refused = CheckStatsDates(inputs.fromDate, inputs.toDate)) return refused;
  if (auto refused = ReadFactor(db, inputs.currencyName, plan.factor)) return refused;
  plan.branch.clear();
  if (inputs.accountId != 0)
    plan.branch = AccountSubtree(cache, inputs.accountId);
  else if (!inputs.accountName.empty())
    plan.branch = AccountSubtree(cache, IdByName(db, Table::Accounts, inputs.accountName));
  plan.fromDate.reset();
  plan.toDate.reset();
  if (!inputs.fromDate.empty()) plan.fromDate = ToStoredDate(inputs.fromDate);
  if (!inputs.toDate.empty()) plan.toDate = ToStoredDate(inputs.toDate);
  return std::nullopt;
}

StatsResult ComputeStats(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                         StatsProgress* progress) {
  StatsPlan plan;
  if (auto refused = PlanStats(db, cache, inputs, plan)) return std::move(*refused);
  std::vector<std::string> dates;
  const std::string where = Conditions(plan.branch, plan, dates);
  std::int64_t total = 0;
  CppSQLite3Query query;
  {
    SortProgress sorting(db, progress);
    try {
      // Only a run that shows its progress pays for counting its rows.
      if (progress != nullptr)
        total = db.execQuery(dunro_sql::CountIn(where), std::span<const std::string>(dates)).getInt64Field(0);
      query = db.execQuery(Selection(where, inputs.grouping), std::span<const std::string>(dates));
    } catch (const CppSQLite3Exception&) {
      if (sorting.Stopped()) return Stopped();
      throw;
    }
  }
  StatsTally tally(cache, plan.branch, inputs.grouping, plan.factor);
  if (!Accumulate(query, tally, inputs.grouping, progress, total)) return Stopped();
  return tally.Finish();
}

std::string LeftOutNote(const StatsResult& result) {
  return LeftOutNote(result.leftOutNoCurrency, result.leftOutMissingAccount);
}

