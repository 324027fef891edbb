// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "copies/copy_pruning.h"

namespace {

// Checks which copies are pruned for a given list and present time. At turns readable times into
// stamps, Pruned passes them to CopiesToPrune and maps the indexes it returns back to the texts,
// and the table compares those with the expected ones. A copy stays if it is among the ten newest
// or is the newest of its month within twelve months, the present one included.
CopyStamp At(const char* text) {
  CopyStamp s;
  // %d reads decimal, so "08" and "09" give 8 and 9; %i would take the leading zero for octal.
  std::sscanf(text, "%d-%d-%d %d:%d:%d", &s.year, &s.month, &s.day, &s.hour, &s.minute, &s.second);
  return s;
}

std::vector<std::string> Pruned(const std::vector<const char*>& copies, const char* now) {
  std::vector<CopyStamp> stamps;
  for (const char* text : copies) stamps.push_back(At(text));
  std::vector<std::string> pruned;
  // The indexes count in the order of the stamps, which must therefore stay the order of copies.
  for (const size_t index : CopiesToPrune(stamps, At(now))) pruned.push_back(copies[index]);
  return pruned;
}

TEST(CopyPruningTest, KeepsTheNewestTenAndTheNewestOfEachOfTwelveMonths) {
  struct Case {
    const char* what;
    const char* now;
    std::vector<const char*> copies;
    std::vector<std::string> pruned;
  };
  // In the long case the ten June copies fill the ten places; 31 May, the later one of 15 January
  // and 1 July 2023 stay for their months, so 13 of 17 remain. From June 2024 the twelfth month is
  // July 2023; from January 2025 it is February 2024, so the copy of 31 January 2024 goes. The
  // copy of 2020 in the first case is far older, but stays as one of the ten newest.
  const Case cases[] = {
      {"few copies stay", "2024-06-15 12:00:00", {"2024-06-01 10:00:00", "2020-01-01 10:00:00", "2024-06-15 09:00:00"}, {}},
      {"eleven in a day: the oldest goes", "2024-06-15 12:00:00",
       {"2024-06-15 08:00:00", "2024-06-15 08:00:01", "2024-06-15 08:00:02", "2024-06-15 08:00:03",
        "2024-06-15 08:00:04", "2024-06-15 08:00:05", "2024-06-15 08:00:06", "2024-06-15 08:00:07",
        "2024-06-15 08:00:08", "2024-06-15 08:00:09", "2024-06-15 08:00:10"},
       {"2024-06-15 08:00:00"}},
      {"in order of time, not of the list", "2024-06-15 12:00:00",
       {"2024-06-15 08:00:10", "2024-06-15 08:00:09", "2024-06-15 08:00:08", "2024-06-15 08:00:07",
        "2024-06-15 08:00:06", "2024-06-15 08:00:05", "2024-06-15 08:00:04", "2024-06-15 08:00:03",
        "2024-06-15 08:00:02", "2024-06-15 08:00:00", "2024-06-15 08:00:01"},
       {"2024-06-15 08:00:00"}},
      {"beyond the ten: the newest of each month back to the twelfth", "2024-06-15 12:00:00",
       {"2024-06-10 10:00:00", "2024-06-09 10:00:00", "2024-06-08 10:00:00", "2024-06-07 10:00:00",
        "2024-06-06 10:00:00", "2024-06-05 10:00:00", "2024-06-04 10:00:00", "2024-06-03 10:00:00",
        "2024-06-02 10:00:00", "2024-06-01 10:00:00",
        "2024-05-31 23:59:59", "2024-05-01 00:00:00",   // May keeps its newest
        "2024-01-15 10:00:00", "2024-01-15 09:59:59",   // so does January
        "2023-07-01 00:00:00",                          // the twelfth month back
        "2023-06-30 23:59:59",                          // the thirteenth: gone
        "2019-03-03 03:03:03"},
       {"2024-05-01 00:00:00", "2024-01-15 09:59:59", "2023-06-30 23:59:59", "2019-03-03 03:03:03"}},
      {"a month's newest among the ten counts once", "2024-06-15 12:00:00",
       {"2024-06-15 08:00:00", "2024-06-14 08:00:00", "2024-06-13 08:00:00", "2024-06-12 08:00:00",
        "2024-06-11 08:00:00", "2024-06-10 08:00:00", "2024-06-09 08:00:00", "2024-06-08 08:00:00",
        "2024-06-07 08:00:00", "2024-06-06 08:00:00", "2024-06-05 08:00:00", "2024-06-04 08:00:00"},
       {"2024-06-05 08:00:00", "2024-06-04 08:00:00"}},
      {"across the turn of the year", "2025-01-20 12:00:00",
       {"2025-01-02 10:00:00", "2025-01-02 10:00:01", "2025-01-02 10:00:02", "2025-01-02 10:00:03",
        "2025-01-02 10:00:04", "2025-01-02 10:00:05", "2025-01-02 10:00:06", "2025-01-02 10:00:07",
        "2025-01-02 10:00:08", "2025-01-02 10:00:09",
        "2024-12-31 10:00:00", "2024-12-01 10:00:00", "2024-02-29 10:00:00", "2024-01-31 10:00:00"},
       {"2024-12-01 10:00:00", "2024-01-31 10:00:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected = c.pruned;
    std::vector<std::string> actual = Pruned(c.copies, c.now);
    // Sorting both sides leaves the order in which CopiesToPrune returns its indexes out of the
    // check.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace
