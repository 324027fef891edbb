// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/duplicate_match.h"

#include <gtest/gtest.h>

namespace {

// Pins down the dates the duplicate search works with: a window reaches three days to either side
// of a date, and a journal date that is no real day is passed over.
TEST(DuplicateMatchTest, TheWindowCrossesMonthsLeapDaysAndYears) {
  const std::pair<const char*, const char*> starts[] = {
      {"2024-03-01", "2024-02-27"}, {"2023-03-01", "2023-02-26"}, {"2024-01-02", "2023-12-30"}};
  for (const auto& [first, start] : starts) EXPECT_EQ(DuplicateMatcher::WindowStart(first), start) << first;
  EXPECT_EQ(DuplicateMatcher::WindowEnd("2024-12-30"), "2025-01-02");
  EXPECT_EQ(DuplicateMatcher::WindowEnd("2024-02-27"), "2024-03-01");
}

TEST(DuplicateMatchTest, AJournalDateThatIsNoDayMatchesNothing) {
  DuplicateMatcher matcher;
  for (const char* date : {"2024-02-30", "24-02-01", "", "2024/02/01"}) matcher.AddTransaction(date, -500);
  // The amounts agree, so only the dates keep these apart: 2024-02-30 read as 1 March would lie
  // two days from the 28th.
  const std::vector<StatementRow> rows = {{1, "2024-02-01", -500, "", ""}, {2, "2024-02-28", -500, "", ""}};
  const std::vector<DuplicateMark> none(2);
  EXPECT_EQ(matcher.Match(rows), none);
  EXPECT_EQ(DayAndMonth("2024-01-15"), "15/01");
}

}  // namespace
