// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a long-used book as start-up does, before any page reads it: the
// file's checks and its names read for the text encoding (BM_OpenBook); and
// the verdict of a file whose names leave it open, which reads every remark
// (the benchmark's book: all well-formed UTF-8 without the program's mark),
// on connections of its own, after the first paint (BM_JudgeEncoding). Over
// 10,000 and 1,000,000 transactions.

#include <benchmark/benchmark.h>

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/sqlite_setup.h"
#include "support/big_journal.h"

namespace {

void BM_OpenBook(benchmark::State& state) {
  const std::string path = big_journal::PathOf(static_cast<int>(state.range(0)));
  StopSqliteMemoryCounts();
  for (auto _ : state) {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    benchmark::DoNotOptimize(db.isOpen());
  }
}
BENCHMARK(BM_OpenBook)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);

void BM_JudgeEncoding(benchmark::State& state) {
  const std::string path = big_journal::PathOf(static_cast<int>(state.range(0)));
  StopSqliteMemoryCounts();
  for (auto _ : state) {
    state.PauseTiming();
    CppSQLite3DB db;
    OpenDatabase(db, path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(db.encoding());
  }
}
BENCHMARK(BM_JudgeEncoding)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);

}  // namespace
