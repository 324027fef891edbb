// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/recurrence.h"

// Turns a repetition rule into dates, one step at a time. NextOccurrence makes a step,
// OccurrencesUntil lists the steps that IsDue allows, and Advance repeats a given number of them
// to find the state to store. Both count the times left down on a copy, leaving the caller's rule
// as it was. Each step starts from the date before it, so a day from the 29th on must be kept in
// monthEnd to survive a short month.
std::optional<RepeatUnit> RepeatUnitFromText(std::string_view text) {
  if (text == "D") return RepeatUnit::Days;
  if (text == "W") return RepeatUnit::Weeks;
  if (text == "M") return RepeatUnit::Months;
  if (text == "Y") return RepeatUnit::Years;
  return std::nullopt;
}

int MonthEndForDay(const CalendarDay& first) { return first.Day() >= 29 ? static_cast<int>(first.Day()) : kSameDay; }

namespace {

unsigned WantedDay(const Recurrence& recurrence, const CalendarDay& current) {
  // PlusMonths cuts 31 down to the length of the target month, which gives its last day.
  if (recurrence.monthEnd == kLastDay) return 31;
  if (recurrence.monthEnd >= 29 && recurrence.monthEnd <= 31) return static_cast<unsigned>(recurrence.monthEnd);
  return current.Day();
}

}  // namespace

CalendarDay NextOccurrence(const Recurrence& recurrence, const CalendarDay& current) {
  // A step of 0 would keep OccurrencesUntil on one day until its limit.
  const long every = recurrence.every < 1 ? 1 : recurrence.every;
  switch (recurrence.unit) {
    case RepeatUnit::Days: return current.PlusDays(every);
    case RepeatUnit::Weeks: return current.PlusDays(7 * every);
    case RepeatUnit::Months: return current.PlusMonths(every, WantedDay(recurrence, current));
    case RepeatUnit::Years: return current.PlusMonths(12 * every, WantedDay(recurrence, current));
  }
  return current.PlusDays(every);
}

bool IsDue(const Recurrence& recurrence, const CalendarDay& next) {
  if (recurrence.timesLeft && *recurrence.timesLeft <= 0) return false;
  return !recurrence.endDate || next <= *recurrence.endDate;
}

std::vector<CalendarDay> OccurrencesUntil(const Recurrence& recurrence, const CalendarDay& next,
                                          const CalendarDay& until, std::size_t limit) {
  std::vector<CalendarDay> days;
  Recurrence left = recurrence;
  CalendarDay day = next;
  // Asked before each day is added: with 2 times left, two days go in and the third test sees 0.
  while (days.size() < limit && day <= until && IsDue(left, day)) {
    days.push_back(day);
    if (left.timesLeft) --*left.timesLeft;
    day = NextOccurrence(recurrence, day);
  }
  return days;
}

RecurrenceState Advance(const Recurrence& recurrence, const CalendarDay& next, std::size_t count) {
  RecurrenceState state{next, recurrence.timesLeft};
  // Steps without asking IsDue, so `count` must not exceed the occurrences that were due. With 3
  // times left, a count of 3 leaves 0 and the state is finished.
  for (std::size_t i = 0; i < count; ++i) {
    if (state.timesLeft) --*state.timesLeft;
    state.next = NextOccurrence(recurrence, state.next);
  }
  Recurrence left = recurrence;
  left.timesLeft = state.timesLeft;
  state.finished = !IsDue(left, state.next);
  return state;
}
