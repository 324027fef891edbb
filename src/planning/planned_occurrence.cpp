// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/planned_occurrence.h"

#include <algorithm>

#include "accounts/account_cache.h"

// Expands scheduled templates into dated occurrences. PlannedUntil asks ProblemOf about each
// template, passes over those with a problem, has OccurrencesUntil walk the dates of the rest and
// merges them into one list. A template without a date and with a missing account reports NoDate,
// as the date is tested first.
TemplateProblem ProblemOf(const ScheduledTemplate& scheduled, const CAccountCache& accounts) {
  if (!scheduled.next) return TemplateProblem::NoDate;
  if (accounts.Find(scheduled.from) == nullptr || accounts.Find(scheduled.to) == nullptr)
    return TemplateProblem::MissingAccount;
  return TemplateProblem::None;
}

std::vector<PlannedOccurrence> PlannedUntil(const std::vector<ScheduledTemplate>& templates,
                                            const CAccountCache& accounts, const CalendarDay& until) {
  std::vector<PlannedOccurrence> planned;
  for (const ScheduledTemplate& scheduled : templates) {
    if (ProblemOf(scheduled, accounts) != TemplateProblem::None) continue;
    // ProblemOf has just ruled out a missing date, so `next` can be dereferenced.
    for (const CalendarDay& day : OccurrencesUntil(scheduled.recurrence, *scheduled.next, until, kMostOccurrencesPerTemplate))
      planned.push_back({scheduled.id, day, day, scheduled.from, scheduled.to, scheduled.amount, scheduled.amountTo, scheduled.obs});
  }
  // Must be stable: occurrences due on one day keep the order of `templates`.
  std::stable_sort(planned.begin(), planned.end(),
                   [](const PlannedOccurrence& a, const PlannedOccurrence& b) { return a.due < b.due; });
  return planned;
}
