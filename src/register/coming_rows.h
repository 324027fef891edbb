// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "planning/calendar_day.h"
#include "planning/planned_occurrence.h"
#include "register/account_register.h"

class CAccountCache;
class CppSQLite3DB;

// How far ahead a register shows the scheduled transactions still to come.
inline constexpr long kComingDays = 31;

// The scheduled occurrences not yet registered up to kComingDays days after
// `today` (those already due included), in date order. A file without
// scheduled transactions has none. Throws CppSQLite3Exception.
std::vector<PlannedOccurrence> ComingOccurrences(CppSQLite3DB& db, const CAccountCache& accounts,
                                                 const CalendarDay& today);

// The occurrences that touch the register's account (a folder's branch from
// outside), as rows shown after its real ones, with the occurrence each
// stands for: in the register's currency, the running balance going on from
// the last real row's, ID 0 and no state. None while the register has a
// problem.
struct ComingRows {
  std::vector<RegisterRow> rows;
  std::vector<PlannedOccurrence> occurrences;
};
ComingRows ComingRowsOf(const AccountRegister& accountRegister, const std::vector<PlannedOccurrence>& planned);

// True when `occurrence` is the first one `planned` lists of its scheduled
// transaction: the only one that can be registered before the others.
bool IsFirstOfItsTemplate(const std::vector<PlannedOccurrence>& planned, const PlannedOccurrence& occurrence);
