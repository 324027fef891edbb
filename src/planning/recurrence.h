// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "planning/calendar_day.h"

// The unit of a repetition, as the UNIT column stores it.
enum class RepeatUnit : char { Days = 'D', Weeks = 'W', Months = 'M', Years = 'Y' };

// The unit of a stored UNIT text; none for any other text.
std::optional<RepeatUnit> RepeatUnitFromText(std::string_view text);

// MONTH_END values of a repetition by months or years.
inline constexpr int kSameDay = 0;   // the day of the next date
inline constexpr int kLastDay = 1;   // the month's last day
// 29, 30 or 31: that day, or the month's last day when the month is shorter;
// kept so that a 30th that fell on 28 February comes back to the 30th in March.

// How a scheduled transaction repeats, and when it stops.
struct Recurrence {
  int every = 1;  // below 1 reads as 1
  RepeatUnit unit = RepeatUnit::Months;
  int monthEnd = kSameDay;
  std::optional<CalendarDay> endDate;      // no occurrence after it
  std::optional<std::int64_t> timesLeft;   // occurrences still to come; none: no limit
};

// The MONTH_END value that keeps `first`'s day in every month: the day itself
// from the 29th on (so shorter months take their last day and the next month
// the day again), else kSameDay.
int MonthEndForDay(const CalendarDay& first);

// The occurrence that follows `current`.
CalendarDay NextOccurrence(const Recurrence& recurrence, const CalendarDay& current);

// Where a template stands after some of its occurrences were registered or
// skipped: the next date still to come and the times left.
struct RecurrenceState {
  CalendarDay next;
  std::optional<std::int64_t> timesLeft;
  bool finished = false;  // no occurrence is left (end date passed, no times left)
};

// True when `next` is still an occurrence: not past the end date, times left.
bool IsDue(const Recurrence& recurrence, const CalendarDay& next);

// The occurrences from `next` up to `until`, both included, in date order, at
// most `limit` of them (the end date and the times left respected).
std::vector<CalendarDay> OccurrencesUntil(const Recurrence& recurrence, const CalendarDay& next,
                                          const CalendarDay& until, std::size_t limit);

// The state after the first `count` occurrences from `next` were done.
RecurrenceState Advance(const Recurrence& recurrence, const CalendarDay& next, std::size_t count);
