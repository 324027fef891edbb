// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "planning/planned_occurrence.h"

class BalanceBook;
class CppSQLite3DB;

// Turns a book counted over the whole journal into the balances at the end of
// `day`: the journal's rows dated after it taken out, and the scheduled
// occurrences not yet registered up to it put in. Returns those occurrences.
// Throws CppSQLite3Exception.
std::vector<PlannedOccurrence> ForecastAt(CppSQLite3DB& db, BalanceBook& book, const CalendarDay& day);
