// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_from_store.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/date_text.h"
#include "stats/expense_tally.h"
#include "stats/stats_tally.h"
#include "transactions/journal_store.h"

namespace {

// YYYYMMDD of a date in the stored form YYYY-MM-DD, whose order is the text's.
std::optional<std::uint32_t> Packed(std::string_view date) {
  // Only the shape and the digits are checked, not the calendar: 2024-02-31 packs to 20240231 and
  // still sorts where its text would.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  std::uint32_t packed = 0;
  // The positions of the digits, skipping the hyphens at 4 and 7: "2024-03-15" gives 20240315.
  // Eight digits fit easily in 32 bits.
  for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
    packed = packed * 10 + static_cast<std::uint32_t>(date[i] - '0');
  }
  return packed;
}

// The stored form of a packed date, in `out` (10 characters).
std::string_view Unpacked(std::uint32_t packed, char (&out)[10]) {
  // Filled from the last digit backwards, taking the lowest decimal digit each time; leading zeros
  // of month, day and year come back by themselves.
  for (const int i : {9, 8, 6, 5, 3, 2, 1, 0}) {
    out[i] = static_cast<char>('0' + packed % 10);
    packed /= 10;
  }
  out[4] = out[7] = '-';
  // The view points into the caller's buffer, has no terminator, and changes with the next call on
  // the same buffer.
  return {out, 10};
}

// The inclusive date range as packed numbers; none when a bound is no stored date.
struct PackedRange {
  // The defaults leave a missing bound open, as no packed date lies outside them.
  std::uint32_t from = 0;
  std::uint32_t to = UINT32_MAX;
  bool Holds(std::uint32_t date) const { return date >= from && date <= to; }
};

// No bound and a bad bound differ: a missing one keeps its default, while one that does not pack
// gives no range at all. From "2024-01-01" alone, the range is 20240101 to UINT32_MAX. A from date
// after the to date is no error; such a range just holds no row.
std::optional<PackedRange> RangeOf(const std::optional<std::string>& fromDate, const std::optional<std::string>& toDate) {
  PackedRange range;
  if (fromDate) {
    const std::optional<std::uint32_t> from = Packed(*fromDate);
    if (!from) return std::nullopt;
    range.from = *from;
  }
  if (toDate) {
    const std::optional<std::uint32_t> to = Packed(*toDate);
    if (!to) return std::nullopt;
    range.to = *to;
  }
  return range;
}

// "Todos": the rows in range in the file's order for it, date then ID.
bool AddInListOrder(const JournalStore& store, const PackedRange& range, StatsTally& tally) {
  struct Place {
    std::uint32_t date;
    std::int64_t id;
    // The position in the store, by which the numbers and the remark are fetched after sorting,
    // for the rows in range only.
    std::size_t row;
  };
  std::vector<Place> places;
  for (std::size_t row = 0; row < store.size(); ++row) {
    const JournalStore::Numbers numbers = store.NumbersOf(row);
    // Asked before the range test, because the date of an inexact row cannot be relied on to place
    // it in or out. One such row anywhere ends the attempt, with nothing yet added to `tally`.
    if (!numbers.exact) return false;
    if (range.Holds(numbers.date)) places.push_back({numbers.date, numbers.id, row});
  }
  std::sort(places.begin(), places.end(),
            [](const Place& a, const Place& b) { return a.date != b.date ? a.date < b.date : a.id < b.id; });
  std::string scratch;
  char date[10];
  for (const Place& place : places) {
    const JournalStore::Numbers numbers = store.NumbersOf(place.row);
    tally.Add(Unpacked(numbers.date, date), numbers.from, numbers.to, numbers.amount,
              store.TextView(place.row, kJournalRemark, scratch));
  }
  return true;
}

}  // namespace

std::optional<StatsResult> ComputeStatsFromStore(CppSQLite3DB& db, const CAccountCache& cache,
                                                 const JournalStore& store, const StatsInputs& inputs) {
  StatsPlan plan;
  // A refusal is returned as a result with a message, unlike the empty optional below, which tells
  // the caller to read the file instead.
  if (auto refused = PlanStats(db, cache, inputs, plan)) return refused;
  const std::optional<PackedRange> range = RangeOf(plan.fromDate, plan.toDate);
  if (!range) return std::nullopt;
  StatsTally tally(cache, plan.branch, inputs.grouping, plan.factor);
  // This grouping lists single transactions, so their order matters; the others only sum, and take
  // the rows as the store gives them.
  if (inputs.grouping == StatsGrouping::Todos) {
    if (!AddInListOrder(store, *range, tally)) return std::nullopt;
    return tally.Finish();
  }
  char date[10];
  // An inexact row can turn up after others were added; `tally` is local and is dropped then, so
  // no partial sum gets out.
  const bool exact = store.ForEachNumbers([&](const JournalStore::Numbers& numbers) {
    if (!numbers.exact) return false;
    // `date` is overwritten for each row, so the view is good only during this call of Add.
    if (range->Holds(numbers.date)) tally.Add(Unpacked(numbers.date, date), numbers.from, numbers.to, numbers.amount);
    return true;
  });
  if (!exact) return std::nullopt;
  return tally.Finish();
}

std::optional<ExpenseBreakdown> ComputeExpensesFromStore(CppSQLite3DB& db, const CAccountCache& cache,
                                                         const JournalStore& store, const StatsInputs& inputs,
                                                         std::size_t largest) {
  double factor = 0.0;
  if (auto refused = PlanExpenses(db, inputs, factor)) return refused;
  // PlanExpenses checks the dates but hands back only the factor, so the bounds are converted
  // here, as PlanStats does for its plan.
  std::optional<std::string> fromDate, toDate;
  if (!inputs.fromDate.empty()) fromDate = ToStoredDate(inputs.fromDate);
  if (!inputs.toDate.empty()) toDate = ToStoredDate(inputs.toDate);
  const std::optional<PackedRange> range = RangeOf(fromDate, toDate);
  if (!range) return std::nullopt;
  ExpenseTally tally(cache);
  const bool exact = store.ForEachNumbers([&](const JournalStore::Numbers& numbers) {
    if (!numbers.exact) return false;
    // The date only decides whether the row counts: the tally groups by destination and takes no
    // period, so nothing is unpacked.
    if (range->Holds(numbers.date)) tally.Add(numbers.from, numbers.to, numbers.amount);
    return true;
  });
  if (!exact) return std::nullopt;
  return tally.Finish(factor, largest);
}
