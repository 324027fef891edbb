// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "planning/recurrence.h"

// A scheduled transaction: the transaction it registers and when.
struct ScheduledTemplate {
  std::int64_t id = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;
  double amount = 0.0;
  std::optional<double> amountTo;  // received in the destination's currency; none: converted
  std::string obs;
  // None when NEXT_DATE holds no day (or UNIT no unit): never registered, shown marked.
  std::optional<CalendarDay> next;
  Recurrence recurrence;
  bool automatic = false;  // registered without asking
};
