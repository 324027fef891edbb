// SPDX-License-Identifier: GPL-3.0-or-later
// Planning over the big journal: the budget of twelve months (the Presupuesto
// tab's "Calcular") and what start-up computes to find the scheduled
// transactions due today among 500 templates.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "planning/budget_report.h"
#include "planning/budget_table.h"
#include "planning/planned_occurrence.h"
#include "planning/scheduled_table.h"
#include "support/big_journal.h"

namespace {

// The big journal with a budget for every R− account (and every R+ one as
// income expected) and 500 monthly templates, each due once this month.
const std::string& PlannedPath() {
  static const std::string path = [] {
    const std::string copy = "/tmp/dunro_bench_planning_v1.db";
    if (!std::filesystem::exists(copy)) {
      const std::string part = copy + ".part";
      std::filesystem::copy_file(big_journal::Path(), part, std::filesystem::copy_options::overwrite_existing);
      CppSQLite3DB db;
      db.open(part);
      db.execDML("BEGIN");
      db.execDML(kCreateBudget);
      db.execDML("INSERT INTO DUNRO_BUDGET SELECT ID, '', 1000 + ID FROM ACCOUNTS WHERE RMINUS = 1 OR RPLUS = 1");
      db.execDML(kCreateScheduled);
      const std::string month = CalendarDay::Today().Stored().substr(0, 8);
      for (int id = 1; id <= 500; ++id)
        db.execDML("INSERT INTO DUNRO_SCHEDULED VALUES (" + std::to_string(id) + ", 13, " +
                       std::to_string(5 + id % 8) + ", 50, NULL, 'Plantilla', ?, 1, 'M', 0, NULL, NULL, 0)",
                   {month + "01"});
      db.execDML("COMMIT");
      db.close();
      std::filesystem::rename(part, copy);
    }
    return copy;
  }();
  return path;
}

void BM_BudgetOfTwelveMonthsOverAMillionTransactions(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(PlannedPath());
  size_t lines = 0;
  for (auto _ : state) {
    CAccountCache accounts;
    accounts.Reload(db);
    const BudgetReport report = ComputeBudget(db, accounts, ReadBudget(db), "2024-01", "2024-12", "Euro");
    lines = report.lines.size();
    benchmark::DoNotOptimize(report);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BudgetOfTwelveMonthsOverAMillionTransactions)->Unit(benchmark::kMillisecond);

void BM_DueTodayAmongFiveHundredTemplates(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(PlannedPath());
  size_t due = 0;
  for (auto _ : state) {
    CAccountCache accounts;
    accounts.Reload(db);
    due = PlannedUntil(ReadScheduled(db), accounts, CalendarDay::Today()).size();
    benchmark::DoNotOptimize(due);
  }
  state.counters["due"] = static_cast<double>(due);
}
BENCHMARK(BM_DueTodayAmongFiveHundredTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
