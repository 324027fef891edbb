// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/copy_pruning.h"

#include <algorithm>
#include <numeric>

namespace {

// Chooses the copies to remove by marking those to keep and returning the rest. Indices are sorted
// newest first, so the first copy met in a month is that month's newest. Months become one running
// number, so ages subtract across years: January 2025 is 24300 and December 2024 is 24299.
int MonthNumber(const CopyStamp& stamp) { return stamp.year * 12 + stamp.month - 1; }

}  // namespace

std::vector<size_t> CopiesToPrune(const std::vector<CopyStamp>& copies, const CopyStamp& now) {
  std::vector<size_t> newestFirst(copies.size());
  std::iota(newestFirst.begin(), newestFirst.end(), size_t{0});
  std::stable_sort(newestFirst.begin(), newestFirst.end(),
                   [&](size_t a, size_t b) { return copies[b] < copies[a]; });

  std::vector<bool> keep(copies.size(), false);
  for (size_t rank = 0; rank < newestFirst.size() && rank < kNewestCopiesKept; ++rank) keep[newestFirst[rank]] = true;
  const int lastMonth = MonthNumber(now);
  std::vector<bool> monthTaken(kMonthsWithACopyKept, false);
  for (const size_t index : newestFirst) {
    const int age = lastMonth - MonthNumber(copies[index]);
    // A copy stamped in a month after now has a negative age, so only its rank among the newest
    // can keep it.
    if (age < 0 || age >= kMonthsWithACopyKept || monthTaken[static_cast<size_t>(age)]) continue;
    monthTaken[static_cast<size_t>(age)] = true;
    keep[index] = true;
  }

  std::vector<size_t> prune;
  for (size_t index = 0; index < copies.size(); ++index)
    if (!keep[index]) prune.push_back(index);
  return prune;
}
