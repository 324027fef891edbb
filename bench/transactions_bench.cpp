// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "support/journal_fixture.h"
#include "accounts/account_cache.h"
#include "transactions/journal_load.h"

namespace {

// Times loading the whole journal from an in-memory database into a JournalStore, and searching a
// loaded store for filter texts. Both benchmarks share the database from Journal(), while each
// reloads its own account cache before its timed loop.
constexpr int kAccounts = 500;
constexpr int kTransactions = 100000;

using bench::PeakResidentKb;

// The first call fills the database and later calls find it open, so whichever benchmark runs
// first pays for the fill, outside its timed loop.
CppSQLite3DB& Journal() {
  static CppSQLite3DB db;
  if (db.isOpen()) return db;
  db.open(":memory:");
  bench::FillJournal(db, kAccounts, kTransactions);
  return db;
}

const NumberSeparators kSpanish{",", "."};

void BM_LoadJournalStore(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  for (auto _ : state) {
    std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, kSpanish);
    benchmark::DoNotOptimize(rows->size());
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_LoadJournalStore)->Unit(benchmark::kMillisecond);

// One keystroke from the empty text: every row is searched once.
void BM_FilterKeystroke(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, kSpanish);
  const char* texts[] = {"a", "al", "alm", "almacén 12", "2007-03", "número 49"};
  size_t i = 0;
  for (auto _ : state) {
    std::optional<JournalMatches> matches = rows->FindMatches(texts[i++ % std::size(texts)]);
    benchmark::DoNotOptimize(matches->records.data());
  }
  // VmHWM is the peak of the whole process and does not fall, so this includes the load benchmark
  // if that ran earlier.
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
