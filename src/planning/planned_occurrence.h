// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planning/scheduled_template.h"

class CAccountCache;

// One occurrence of a scheduled transaction: the transaction it would register.
struct PlannedOccurrence {
  std::int64_t templateId = 0;
  CalendarDay due;   // the day the template falls due
  CalendarDay date;  // the day it is booked on: the due day unless the user changed it
  std::int64_t from = 0;
  std::int64_t to = 0;
  double amount = 0.0;
  std::optional<double> amountTo;
  std::string obs;
};

// Why a template is never registered; shown as a mark in its list.
enum class TemplateProblem { None, MissingAccount, NoDate };

TemplateProblem ProblemOf(const ScheduledTemplate& scheduled, const CAccountCache& accounts);

// A template repeats at most this many times in one list, so that a daily
// template begun long ago cannot fill the memory.
inline constexpr std::size_t kMostOccurrencesPerTemplate = 10000;

// The occurrences of every template without a problem, from its next date up
// to `until`, in date order (templates in ID order on one day).
std::vector<PlannedOccurrence> PlannedUntil(const std::vector<ScheduledTemplate>& templates,
                                            const CAccountCache& accounts, const CalendarDay& until);
