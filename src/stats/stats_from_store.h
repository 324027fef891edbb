// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "stats/expense_breakdown.h"
#include "stats/stats_engine.h"

class CAccountCache;
class CppSQLite3DB;
class JournalStore;

// The statistics over the rows of a journal store instead of the file's, by
// the same steps (PlanStats, StatsTally): the result ComputeStats gives over a
// file whose transactions are the store's rows. `db` is read for the
// currency's factor and the account's name only. None when a row holds a
// text its numbers do not give (a date not in the stored form compares as only
// SQLite knows), or a bound is not in the stored form: the file must be read
// then. Throws CppSQLite3Exception.
std::optional<StatsResult> ComputeStatsFromStore(CppSQLite3DB& db, const CAccountCache& cache,
                                                 const JournalStore& store, const StatsInputs& inputs);

// The same for ComputeExpenses.
std::optional<ExpenseBreakdown> ComputeExpensesFromStore(CppSQLite3DB& db, const CAccountCache& cache,
                                                         const JournalStore& store, const StatsInputs& inputs,
                                                         std::size_t largest = 10);
