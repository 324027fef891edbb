// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a long-used book as start-up does, before any page reads it: the
// file's checks and the choice of its text encoding, which reads every remark
// of a file whose texts do not decide it sooner (the benchmark's book: all
// well-formed UTF-8 without the program's mark). Over 10,000 and 1,000,000
// transactions.

#include <benchmark/benchmark.h>

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "support/big_journal.h"

namespace {

void BM_OpenBook(benchmark::State& state) {
  const std::string path = big_journal::PathOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    benchmark::DoNotOptimize(db.encoding());
  }
}
BENCHMARK(BM_OpenBook)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);

}  // namespace
