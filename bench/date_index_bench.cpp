// SPDX-License-Identifier: GPL-3.0-or-later
// What an index on DUNRO's dates would give and cost over the big journal: the
// first screenful newest first, the register of a bank account, statistics
// bounded to one year and to every year, one saved transaction, and the file's
// size. Each benchmark runs on a copy without the index (/0) and with it (/1).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "register/account_register.h"
#include "stats/stats_engine.h"
#include "support/big_journal.h"
#include "transactions/journal_load.h"
#include "transactions/transaction_store.h"

namespace {

const NumberSeparators kSpanish{",", "."};
constexpr std::size_t kFirstScreenful = 200;

// The big journal copied once, with the index when `indexed`; kept in /tmp.
const std::string& Copy(bool indexed) {
  static std::string paths[2];
  std::string& path = paths[indexed ? 1 : 0];
  if (!path.empty()) return path;
  path = std::string("/tmp/dunro_bench_date_index_v1_") + (indexed ? "1" : "0") + ".db";
  if (!std::filesystem::exists(path)) {
    const std::string building = path + ".building";
    std::filesystem::remove(building);
    std::filesystem::copy_file(big_journal::Path(), building);
    if (indexed) {
      CppSQLite3DB db;
      db.open(building);
      db.execDML("CREATE INDEX DUNRO_BY_DATE ON DUNRO (ID_DATE)");
    }
    std::filesystem::rename(building, path);
  }
  return path;
}

struct Opened {
  CppSQLite3DB db;
  CAccountCache cache;
  explicit Opened(bool indexed, bool writable = false) {
    if (writable)
      db.open(Copy(indexed));
    else
      db.openReadOnly(Copy(indexed));
    cache.Reload(db);
  }
};

void BM_FirstScreenfulNewestFirst(benchmark::State& state) {
  Opened file(state.range(0) != 0);
  for (auto _ : state) {
    std::unique_ptr<JournalStore> rows = LoadJournalTail(file.db, file.cache, kSpanish, kFirstScreenful);
    benchmark::DoNotOptimize(rows->size());
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(Copy(state.range(0) != 0))) / 1e6;
}
BENCHMARK(BM_FirstScreenfulNewestFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RegisterOfAnAccount(benchmark::State& state) {
  Opened file(state.range(0) != 0);
  AccountRegister accountRegister;
  for (auto _ : state) {
    accountRegister.Load(file.db, file.cache, big_journal::kAccounts);
    benchmark::DoNotOptimize(accountRegister.Balance());
  }
  state.counters["rows"] = static_cast<double>(accountRegister.Rows().size());
}
BENCHMARK(BM_RegisterOfAnAccount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void RunStats(benchmark::State& state, const char* from, const char* to) {
  Opened file(state.range(0) != 0);
  const StatsInputs inputs{from, to, "", "Euro", StatsGrouping::Mes};
  for (auto _ : state) {
    const StatsResult result = ComputeStats(file.db, file.cache, inputs);
    benchmark::DoNotOptimize(result.rows.data());
  }
}
void BM_StatsOfOneYear(benchmark::State& state) { RunStats(state, "01/01/2020", "31/12/2020"); }
void BM_StatsOfEveryYear(benchmark::State& state) { RunStats(state, "01/01/2005", "31/12/2024"); }
BENCHMARK(BM_StatsOfOneYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsOfEveryYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A new transaction saved as the editor saves it (one write, its own commit).
void BM_SaveOneTransaction(benchmark::State& state) {
  Opened file(state.range(0) != 0, true);
  for (auto _ : state) {
    SaveTransaction(file.db, {"15/06/2015", "1", 1.0, "Cuenta 14", "Cuenta 15", "pan", "", std::nullopt}, std::nullopt, kSpanish);
  }
  // The copy goes back to the big journal's rows for the next run.
  file.db.execDML("DELETE FROM DUNRO WHERE ID > " + std::to_string(big_journal::kTransactions));
}
BENCHMARK(BM_SaveOneTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
