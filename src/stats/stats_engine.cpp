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
std::string Conditions(const std::vector<std::int64_t>& accounts, const StatsInputs& inputs,
                       std::vector<std::string>& dates) {
  if (!inputs.fromDate.empty()) dates.push_back(ToStoredDate(inputs.fromDate));
  if (!inputs.toDate.empty()) dates.push_back(ToStoredDate(inputs.toDate));
  return dunro_sql::InRange(accounts, !inputs.fromDate.empty(), !inputs.toDate.empty());
}

std::string Selection(const std::string& where, StatsGrouping grouping) {
  // One row per transaction shows its remark too; the sums need none.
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

// The group key of a stored date for the groupings whose key is a prefix of it.
std::string_view PrefixKey(std::string_view date, StatsGrouping grouping) {
  switch (grouping) {
    case StatsGrouping::Total: return {};
    case StatsGrouping::Mes: return date.substr(0, std::min<size_t>(7, date.size()));
    case StatsGrouping::Ano: return date.substr(0, std::min<size_t>(4, date.size()));
    default: return date;
  }
}

// The label of a per-transaction group: its key is the date, "___" and a counter
// that runs over every key formed in the run, cut to 10 characters.
std::string TransactionLabel(std::string_view date, long counter) {
  if (date.size() >= kDateLength) return std::string(date.substr(0, kDateLength));
  std::string key(date);
  key += "___";
  key += std::to_string(counter);
  return GroupLabel(key);
}

// The running sums of one group; emitting divides them by F once.
class GroupSums {
 public:
  GroupSums(double factor, std::vector<StatsRow>& rows) : m_factor(factor), m_rows(rows) {}

  bool Open() const { return m_open; }
  bool SameKey(std::string_view key) const { return m_open && key == m_key; }
  void Start(std::string_view key) {
    m_key.assign(key.data(), key.size());
    m_open = true;
  }
  void AddOutgoing(double value) { m_outgoing += value; }
  void AddIncoming(double value) { m_incoming += value; }

  void Emit(std::string label) {
    const double outgoing = m_outgoing / m_factor;
    const double incoming = m_incoming / m_factor;
    m_rows.push_back({std::move(label), outgoing, incoming, incoming - outgoing});
    m_outgoing = m_incoming = 0.0;
    m_open = false;
  }
  void EmitByKey() { Emit(GroupLabel(m_key)); }

 private:
  double m_factor;
  std::vector<StatsRow>& m_rows;
  std::string m_key;
  bool m_open = false;
  double m_outgoing = 0.0;
  double m_incoming = 0.0;
};

// The cache entries by ID in a plain table when the IDs are dense enough (they
// are handed out as highest plus one), else the cache's own binary search.
class AccountLookup {
 public:
  explicit AccountLookup(const CAccountCache& cache) : m_cache(cache) {
    if (cache.empty()) return;
    const std::int64_t lowest = cache.Entries().front().ID;
    const std::int64_t highest = cache.Entries().back().ID;
    if (lowest < 0 || highest > static_cast<int64_t>(cache.size()) * 4 + 1024) return;
    m_table.assign(static_cast<size_t>(highest) + 1, nullptr);
    for (const Citemkey& entry : cache.Entries()) m_table[static_cast<size_t>(entry.ID)] = &entry;
    m_dense = true;
  }

  const Citemkey* Find(std::int64_t id) const {
    if (!m_dense) return m_cache.Find(id);
    return id >= 0 && static_cast<size_t>(id) < m_table.size() ? m_table[static_cast<size_t>(id)] : nullptr;
  }

 private:
  const CAccountCache& m_cache;
  std::vector<const Citemkey*> m_table;
  bool m_dense = false;
};

// A sorted copy of the account set for membership tests per row.
class AccountSet {
 public:
  explicit AccountSet(std::vector<std::int64_t> ids) : m_ids(std::move(ids)) { std::sort(m_ids.begin(), m_ids.end()); }
  bool Contains(std::int64_t id) const { return std::binary_search(m_ids.begin(), m_ids.end(), id); }

 private:
  std::vector<std::int64_t> m_ids;
};

// Sums the rows; false when the progress asked to stop.
bool Accumulate(CppSQLite3Query& query, const CAccountCache& cache, const std::vector<std::int64_t>& subtree,
                StatsGrouping grouping, double factor, StatsResult& result, StatsProgress* progress,
                std::int64_t total) {
  const int dateColumn = query.fieldIndex("ID_DATE");
  const int fromColumn = query.fieldIndex("ACCOUNT_FROM");
  const int toColumn = query.fieldIndex("ACCOUNT_TO");
  const int amountColumn = query.fieldIndex("AMOUNT");
  const int remarkColumn = grouping == StatsGrouping::Todos ? query.fieldIndex("OBS") : -1;
  const bool filtered = !subtree.empty();
  const AccountSet members(subtree);
  const AccountLookup accounts(cache);
  GroupSums sums(factor, result.rows);
  long counter = 0;
  std::int64_t done = 0;
  if (progress != nullptr && !progress->Continue(0, total)) return false;
  for (; !query.eof(); query.nextRow()) {
    if (progress != nullptr && ++done % kRowsPerReport == 0 && !progress->Continue(done, total)) return false;
    const std::string date = query.getStringField(dateColumn);
    const long ownCounter = ++counter;
    ++counter;  // the look-ahead at the next row forms a key too
    const Citemkey* source = accounts.Find(query.getInt64Field(fromColumn));
    const Citemkey* destination = accounts.Find(query.getInt64Field(toColumn));
    // Counting these as zero would hide money; they are left out and reported.
    const LeftOutReason leftOut = WhyLeftOut(source, destination);
    if (leftOut == LeftOutReason::MissingAccount) {
      ++result.leftOutMissingAccount;
      continue;
    }
    if (leftOut == LeftOutReason::NoCurrency) {
      ++result.leftOutNoCurrency;
      continue;
    }
    if (grouping != StatsGrouping::Todos) {
      const std::string_view key = PrefixKey(date, grouping);
      if (!sums.SameKey(key)) {
        if (sums.Open()) sums.EmitByKey();
        sums.Start(key);
      }
    }
    const double value = BaseValue(query.getFloatField(amountColumn), *source);
    if (filtered) {
      switch (ClassifyForBranch(members.Contains(source->ID), members.Contains(destination->ID))) {
        case BranchFlow::Outgoing: sums.AddOutgoing(value); break;
        case BranchFlow::Incoming: sums.AddIncoming(value); break;
        case BranchFlow::Neither: break;
      }
    } else {
      switch (ClassifyIncomeExpense(*source, *destination)) {
        case IncomeExpense::Income: sums.AddIncoming(value); break;
        case IncomeExpense::Expense: sums.AddOutgoing(value); break;
        case IncomeExpense::Neither: break;
      }
    }
    if (grouping == StatsGrouping::Todos) {
      sums.Emit(TransactionLabel(date, ownCounter));
      result.rows.back().remark = query.getStringField(remarkColumn);
    }
  }
  if (sums.Open()) sums.EmitByKey();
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

StatsResult ComputeStats(CppSQLite3DB& db, const CAccountCache& cache, const StatsInputs& inputs,
                         StatsProgress* progress) {
  if (auto refused = CheckStatsDates(inputs.fromDate, inputs.toDate)) return std::move(*refused);
  double factor = 0.0;
  if (auto refused = ReadFactor(db, inputs.currencyName, factor)) return std::move(*refused);
  std::vector<std::int64_t> subtree;
  if (inputs.accountId != 0)
    subtree = AccountSubtree(cache, inputs.accountId);
  else if (!inputs.accountName.empty())
    subtree = AccountSubtree(cache, IdByName(db, Table::Accounts, inputs.accountName));
  std::vector<std::string> dates;
  const std::string where = Conditions(subtree, inputs, dates);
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
  StatsResult result;
  if (!Accumulate(query, cache, subtree, inputs.grouping, factor, result, progress, total)) return Stopped();
  return result;
}

std::string LeftOutNote(const StatsResult& result) {
  return LeftOutNote(result.leftOutNoCurrency, result.leftOutMissingAccount);
}

