#include <benchmark/benchmark.h>

#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "support/journal_fixture.h"
#include "transactions/account_cache.h"
#include "transactions/journal_filter.h"
#include "transactions/journal_rows.h"

namespace {

constexpr int kAccounts = 500;
constexpr int kTransactions = 100000;

using bench::PeakResidentKb;

CppSQLite3DB& Journal() {
  static CppSQLite3DB db;
  if (db.isOpen()) return db;
  db.open(":memory:");
  bench::FillJournal(db, kAccounts, kTransactions);
  return db;
}

const NumberSeparators kSpanish{",", "."};

void BM_LoadJournal(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  for (auto _ : state) {
    std::vector<JournalRow> rows = LoadJournal(db, cache, kSpanish);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_LoadJournal)->Unit(benchmark::kMillisecond);

// What the page does at a reload besides the grid: rows plus their filter texts.
void BM_LoadJournalWithFilterTexts(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  JournalFilter filter;
  for (auto _ : state) {
    std::vector<JournalRow> rows = LoadJournal(db, cache, kSpanish);
    filter.Assign(rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_LoadJournalWithFilterTexts)->Unit(benchmark::kMillisecond);

// One keystroke: the texts are ready, each row is searched once.
void BM_FilterKeystroke(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  JournalFilter filter;
  filter.Assign(LoadJournal(db, cache, kSpanish));
  const char* texts[] = {"a", "al", "alm", "almacén 12", "2007-03", "número 49"};
  size_t i = 0;
  for (auto _ : state) {
    std::vector<bool> hidden = filter.HiddenRows(texts[i++ % std::size(texts)]);
    benchmark::DoNotOptimize(hidden);
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
