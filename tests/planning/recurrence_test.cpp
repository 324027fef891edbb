// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/recurrence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks date arithmetic alone, without a database. A rule, a first date and a limit go into
// OccurrencesUntil, which lists the days due; Advance takes the same rule and the number of
// occurrences done, and gives the next date, the times left and whether the schedule has ended.
// The two must agree: advancing by the size of the list has to land on the first day not in it.
// The last test covers how day texts are read and shown.
CalendarDay Day(const char* stored) { return *CalendarDay::FromStored(stored); }

// Compares as text, so a failed expectation prints readable dates.
std::vector<std::string> Stored(const std::vector<CalendarDay>& days) {
  std::vector<std::string> texts;
  for (const CalendarDay& day : days) texts.push_back(day.Stored());
  return texts;
}

// Leaves endDate and timesLeft as Recurrence sets them; a test that needs an end fills them in
// afterwards.
Recurrence Every(int every, RepeatUnit unit, int monthEnd = kSameDay) {
  Recurrence recurrence;
  recurrence.every = every;
  recurrence.unit = unit;
  recurrence.monthEnd = monthEnd;
  return recurrence;
}

// Both bounds are inclusive: next is itself the first occurrence, and a day equal to until still
// counts.
struct OccurrenceCase {
  const char* name;
  Recurrence recurrence;
  const char* next;
  const char* until;
  std::vector<std::string> expected;
};

TEST(RecurrenceTest, OccurrencesFollowTheCalendar) {
  Recurrence ended = Every(1, RepeatUnit::Months);
  // The end date need not be an occurrence, but one falling on it counts: 15 March is still
  // listed.
  ended.endDate = Day("2026-03-15");
  Recurrence twice = Every(1, RepeatUnit::Days);
  twice.timesLeft = 2;
  Recurrence none = Every(1, RepeatUnit::Days);
  // Zero means used up, which differs from unset, where the number of times sets no end.
  none.timesLeft = 0;
  // The month-end cases guard against drift. Stepping from the shortened date would turn 31
  // January, 29 February into 29 March; the day kept in monthEnd brings back 31 March. In the same
  // way the yearly case returns to 29 February in 2028 after three years on the 28th.
  const std::vector<OccurrenceCase> cases = {
      {"the 31st falls on each month's last day and comes back",
       Every(1, RepeatUnit::Months, MonthEndForDay(Day("2024-01-31"))), "2024-01-31", "2024-05-31",
       {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31"}},
      {"the 30th comes back after February", Every(1, RepeatUnit::Months, MonthEndForDay(Day("2023-01-30"))),
       "2023-01-30", "2023-04-30", {"2023-01-30", "2023-02-28", "2023-03-30", "2023-04-30"}},
      {"the last day of each month", Every(1, RepeatUnit::Months, kLastDay), "2023-02-28", "2023-05-31",
       {"2023-02-28", "2023-03-31", "2023-04-30", "2023-05-31"}},
      {"the 15th every two months", Every(2, RepeatUnit::Months), "2026-11-15", "2027-06-01",
       {"2026-11-15", "2027-01-15", "2027-03-15", "2027-05-15"}},
      {"29 February once a year", Every(1, RepeatUnit::Years, MonthEndForDay(Day("2024-02-29"))), "2024-02-29",
       "2028-03-01", {"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
      {"every two weeks across a year end", Every(2, RepeatUnit::Weeks), "2026-12-10", "2027-01-21",
       {"2026-12-10", "2026-12-24", "2027-01-07", "2027-01-21"}},
      {"every ten days", Every(10, RepeatUnit::Days), "2027-02-20", "2027-03-12",
       {"2027-02-20", "2027-03-02", "2027-03-12"}},
      {"an end date stops it", ended, "2026-01-15", "2026-12-31", {"2026-01-15", "2026-02-15", "2026-03-15"}},
      {"times left stop it", twice, "2027-01-01", "2027-01-31", {"2027-01-01", "2027-01-02"}},
      {"no times left, nothing", none, "2027-01-01", "2027-01-31", {}},
      {"nothing before the next date", Every(1, RepeatUnit::Months), "2027-02-01", "2027-01-31", {}},
      {"every 0 reads as every 1", Every(0, RepeatUnit::Days), "2027-01-01", "2027-01-03",
       {"2027-01-01", "2027-01-02", "2027-01-03"}},
  };
  // The limit of 1000 is far above the longest expected list, so only the rule and the dates end
  // each one.
  for (const OccurrenceCase& c : cases)
    EXPECT_EQ(Stored(OccurrencesUntil(c.recurrence, Day(c.next), Day(c.until), 1000)), c.expected) << c.name;
}

TEST(RecurrenceTest, OccurrencesStopAtTheLimit) {
  // The range holds more than nine thousand days, so only the limit can stop the list at 3.
  EXPECT_EQ(OccurrencesUntil(Every(1, RepeatUnit::Days), Day("2000-01-01"), Day("2027-01-01"), 3).size(), 3u);
}

// A template started in the past: every missed occurrence comes once, and
// once they are done the next run, a day later, finds none.
TEST(RecurrenceTest, MissedOccurrencesComeOnceAndNotAgainTheNextDay) {
  const Recurrence monthly = Every(1, RepeatUnit::Months);
  const std::vector<CalendarDay> due = OccurrencesUntil(monthly, Day("2026-10-01"), Day("2027-01-02"), 1000);
  EXPECT_EQ(Stored(due), (std::vector<std::string>{"2026-10-01", "2026-11-01", "2026-12-01", "2027-01-01"}));
  // Four months on from 1 October is 1 February. Passing the size of the list keeps the stored
  // date in step with what was handled.
  const RecurrenceState after = Advance(monthly, Day("2026-10-01"), due.size());
  EXPECT_EQ(after.next.Stored(), "2027-02-01");
  EXPECT_FALSE(after.finished);
  EXPECT_TRUE(OccurrencesUntil(monthly, after.next, Day("2027-01-03"), 1000).empty());
}

TEST(RecurrenceTest, AdvanceCountsTimesAndEnds) {
  Recurrence three = Every(1, RepeatUnit::Weeks);
  three.timesLeft = 3;
  const RecurrenceState two = Advance(three, Day("2027-01-01"), 2);
  EXPECT_EQ(two.next.Stored(), "2027-01-15");
  // Three times less two leaves one, so the schedule goes on; the third uses it up and finishes
  // it.
  EXPECT_EQ(two.timesLeft, std::optional<std::int64_t>(1));
  EXPECT_FALSE(two.finished);
  EXPECT_TRUE(Advance(three, Day("2027-01-01"), 3).finished);

  Recurrence ended = Every(1, RepeatUnit::Months);
  ended.endDate = Day("2027-02-10");
  // One step from 10 January gives 10 February, the end date itself, which is still to come. Two
  // steps give 10 March, past it, so the schedule is finished.
  EXPECT_FALSE(Advance(ended, Day("2027-01-10"), 1).finished);
  EXPECT_TRUE(Advance(ended, Day("2027-01-10"), 2).finished);
}

TEST(CalendarDayTest, StoredTextsAreReadOnlyWhenTheyAreDays) {
  EXPECT_TRUE(CalendarDay::FromStored("2024-02-29"));
  // The form must be exact and the day must exist: 2023 has no 29 February, and a month written
  // with one digit is refused although its meaning is clear.
  for (const char* text : {"2023-02-29", "2024-13-01", "2024-1-01", "", "2024/01/01", "abcd-ef-gh", "2024-00-10"})
    EXPECT_FALSE(CalendarDay::FromStored(text)) << text;
  EXPECT_EQ(Day("2027-01-02").FieldText(), "02/01/2027");
}

}  // namespace
