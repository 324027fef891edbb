// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "data/number_separators.h"
#include "stats/stats_engine.h"

class CppSQLite3DB;

// The columns of the statistics grid.
enum StatsColumn { kStatsColPeriod = 0, kStatsColOutgoing, kStatsColIncoming, kStatsColTotal, kStatsColumnCount };

// The four cell texts of a result row: the period, then outgoing, incoming and
// total as amount texts with the given separators.
std::vector<std::string> StatsRowCells(const StatsRow& row, const NumberSeparators& separators);
