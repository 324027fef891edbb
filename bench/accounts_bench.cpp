// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "accounts/account_branch.h"
#include "accounts/account_checks.h"
#include "accounts/account_tree_rows.h"
#include "data/cppsqlite3_db.h"
#include "support/journal_fixture.h"

namespace {

// Times loading the account tree's rows, checking one account entry and deleting a branch, each on
// an in-memory SQLite database filled by the same fixture. The first two fill it once before the
// loop and reuse it in every iteration; the deletion uses up its branch, so it starts from a new
// database each time.
void BM_LoadAccountTreeRows(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  bench::FillAccountTree(db, 50000);
  for (auto _ : state) benchmark::DoNotOptimize(LoadAccountTreeRows(db));
}
BENCHMARK(BM_LoadAccountTreeRows)->Unit(benchmark::kMillisecond);

void BM_CheckAccountEntry(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  bench::FillAccountTree(db, 50000);
  for (auto _ : state) benchmark::DoNotOptimize(CheckAccountEntry(db, "Nueva", KeyCombo{3, 116}, 5));
}
BENCHMARK(BM_CheckAccountEntry)->Unit(benchmark::kMicrosecond);

// Deletes a top-level branch of 100 accounts from 10,000, with its transactions.
void BM_DeleteAccountBranch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CppSQLite3DB db;
    db.open(":memory:");
    bench::FillAccountTree(db, 50000);
    const std::vector<ShownAccount> branch = ReadShownBranch(db, 1);
    const BranchContents asked = CountBranchContents(db, branch);
    state.ResumeTiming();
    benchmark::DoNotOptimize(DeleteAccountBranch(db, branch, asked));
  }
}
// The count is fixed because paused time is not counted: left to choose, the library could repeat
// the slow fill many times.
BENCHMARK(BM_DeleteAccountBranch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
