// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics engine against SQLite's own aggregate over the same rows of the
// same file, in one run: the engine's one pass should stay within 1.5 times it.
// And "Mes" summed from the rows the Transacciones page holds, over 1,000,000
// transactions and over 10,000 in the same run (goal < 50 ms for the million).

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "data/cppsqlite3_db.h"
#include "stats/stats_engine.h"
#include "stats/stats_from_store.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"
#include "support/big_journal.h"
#include "accounts/account_cache.h"

namespace {

// Times the same grouped totals in up to three ways: the engine reading the file, a plain SQL
// aggregate, and the sums made from rows already in memory. Engine and SQL runs share one
// read-only journal; store runs keep one loaded book per size. Each is fetched before its timed
// loop, so opening, building and loading stay out of the figures.
struct Journal {
  CppSQLite3DB db;
  CAccountCache cache;
  std::string subtreeList;  // the subtree of the chosen account as "1,2,3"

  Journal() {
    db.openReadOnly(big_journal::Path());
    cache.Reload(db);
    // The comma goes in before every ID but the first, so the list can stand inside IN (...) as it
    // is.
    for (const int32_t id : AccountSubtree(cache, big_journal::kSubtreeRoot)) {
      if (!subtreeList.empty()) subtreeList += ',';
      subtreeList += std::to_string(id);
    }
  }
};

Journal& TheJournal() {
  static Journal journal;
  return journal;
}

void RunEngine(benchmark::State& state, StatsGrouping grouping, const char* account) {
  Journal& journal = TheJournal();
  const StatsInputs inputs{"", "", account, "Euro", grouping};
  size_t rows = 0;
  for (auto _ : state) {
    const StatsResult result = ComputeStats(journal.db, journal.cache, inputs);
    rows = result.rows.size();
    // Without this the compiler could drop work whose result nobody reads.
    benchmark::DoNotOptimize(result.rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void RunSql(benchmark::State& state, const std::string& sql) {
  Journal& journal = TheJournal();
  size_t rows = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the groups of one pass, not the total of all
    // iterations.
    rows = 0;
    double sum = 0;
    for (CppSQLite3Query query = journal.db.execQuery(sql); !query.eof(); query.nextRow()) {
      // Columns count from 0: a query given here must select its key first and a sum second.
      sum += query.getFloatField(1);
      ++rows;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_EngineMesAllAccounts(benchmark::State& state) { RunEngine(state, StatsGrouping::Mes, ""); }

void BM_SqlMesAllAccounts(benchmark::State& state) {
  // The first seven characters of a date are its month: "2024-03-05" falls in group "2024-03".
  RunSql(state, "SELECT substr(ID_DATE, 1, 7) K, SUM(AMOUNT) FROM DUNRO GROUP BY K");
}

void BM_EngineAnoSubtree(benchmark::State& state) {
  RunEngine(state, StatsGrouping::Ano, big_journal::kSubtreeRootName);
}

void BM_SqlAnoSubtree(benchmark::State& state) {
  const std::string& s = TheJournal().subtreeList;
  // The payer decides the column: 50 leaving the branch adds 50 to the first sum, 50 entering it
  // adds 50 to the second. A transaction with both accounts inside counts once, in the first.
  RunSql(state, "SELECT substr(ID_DATE, 1, 4) K, SUM(CASE WHEN ACCOUNT_FROM IN (" + s +
                    ") THEN AMOUNT ELSE 0 END), SUM(CASE WHEN ACCOUNT_FROM IN (" + s +
                    ") THEN 0 ELSE AMOUNT END) FROM DUNRO WHERE ACCOUNT_FROM IN (" + s + ") OR ACCOUNT_TO IN (" + s +
                    ") GROUP BY K");
}

// A book read whole into a journal store, as the Transacciones page holds it.
struct LoadedJournal {
  CppSQLite3DB db;
  CAccountCache cache;
  std::unique_ptr<JournalStore> store;

  // The accounts must be read before the store, which is loaded through them. Being declared last,
  // the store is also destroyed first.
  explicit LoadedJournal(int transactions) {
    db.openReadOnly(big_journal::PathOf(transactions));
    cache.Reload(db);
    store = LoadJournalStore(db, cache, CurrentSeparators());
  }
};

LoadedJournal& Loaded(int transactions) {
  static std::map<int, std::unique_ptr<LoadedJournal>> journals;
  // A new count gets a null entry, filled just below; if loading throws, the entry stays null and
  // the next call tries again.
  std::unique_ptr<LoadedJournal>& journal = journals[transactions];
  if (!journal) journal = std::make_unique<LoadedJournal>(transactions);
  return *journal;
}

void RunFromStore(benchmark::State& state, StatsGrouping grouping, const char* account) {
  LoadedJournal& journal = Loaded(static_cast<int>(state.range(0)));
  const StatsInputs inputs{"", "", account, "Euro", grouping};
  size_t rows = 0;
  for (auto _ : state) {
    const std::optional<StatsResult> result = ComputeStatsFromStore(journal.db, journal.cache, *journal.store, inputs);
    if (!result) state.SkipWithError("the store cannot stand for the file");
    // SkipWithError doesn't leave the loop body, so an empty result still reaches this line and
    // must not be dereferenced.
    rows = result ? result->rows.size() : 0;
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["transactions"] = static_cast<double>(journal.store->size());
}

void BM_StoreMesAllAccounts(benchmark::State& state) { RunFromStore(state, StatsGrouping::Mes, ""); }
void BM_StoreAnoSubtree(benchmark::State& state) {
  RunFromStore(state, StatsGrouping::Ano, big_journal::kSubtreeRootName);
}

// Each engine figure sits beside the query it is measured against.
BENCHMARK(BM_EngineMesAllAccounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlMesAllAccounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAnoSubtree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlAnoSubtree)->Unit(benchmark::kMillisecond);
// The argument is the transaction count: 10000 selects a cut copy, kTransactions the full file.
BENCHMARK(BM_StoreMesAllAccounts)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreAnoSubtree)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);

}  // namespace
