// SPDX-License-Identifier: GPL-3.0-or-later
// A save, and an account's deletion, while the list's background load reads a
// lifetime journal (1,000,000 transactions). With the rollback journal a write
// needs every reader gone, so it waits for whatever the load holds at that
// moment; "longest_wait_ms" is the longest lock wait of a write (one busy step
// of the lock wait is 15 ms), "writes_during_load" how many writes happened
// while the load still ran.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "data/cppsqlite3_db.h"
#include "data/lock_wait.h"
#include "data/number_separators.h"
#include "support/big_journal.h"
#include "accounts/account_cache.h"
#include "transactions/journal_load.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const NumberSeparators kSpanish{",", "."};

// The big journal copied once, so that the writes never touch the shared file.
const std::string& BookCopy() {
  static const std::string path = [] {
    const fs::path copy = fs::temp_directory_path() / ("dunro-write-during-load-" + std::to_string(::getpid()) + ".db");
    fs::copy_file(big_journal::Path(), copy, fs::copy_options::overwrite_existing);
    return copy.string();
  }();
  return path;
}

// The longest a write waited for a lock, as the program's lock wait sees it:
// the time told at its last busy call, plus the step it then slept.
class LongestWait : public LockWaitListener {
 public:
  static constexpr double kStepMs = 15.0;
  bool KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds) override {
    longestMs = std::max(longestMs, static_cast<double>(waited.count()) + kStepMs);
    return true;
  }
  void WaitOver() override {}
  double longestMs = 0.0;
};

// Runs `write` on the program's connection while the list's background load
// reads the journal, `state.range(0)` ms after the load began, and times it
// with the longest lock wait in it.
void TimeWriteDuringLoad(benchmark::State& state, const std::function<void(CppSQLite3DB&)>& write) {
  const std::string& path = BookCopy();
  CppSQLite3DB db;
  db.open(path);
  CAccountCache cache;
  cache.Reload(db);
  LongestWait wait;
  db.setLockWaitListener(&wait);
  double longestWaitMs = 0.0;
  int writesDuringLoad = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::atomic<bool> loading{true};
    std::thread loader([&] {
      CppSQLite3DB reader;
      reader.openReadOnly(path);
      benchmark::DoNotOptimize(LoadJournalStore(reader, cache, kSpanish));
      loading = false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    wait.longestMs = 0.0;
    state.ResumeTiming();
    write(db);
    state.PauseTiming();
    if (loading) ++writesDuringLoad;
    longestWaitMs = std::max(longestWaitMs, wait.longestMs);
    loader.join();
    state.ResumeTiming();
  }
  db.setLockWaitListener(nullptr);
  state.counters["longest_wait_ms"] = longestWaitMs;
  state.counters["writes_during_load"] = writesDuringLoad;
}

// A save of one transaction: an update of one row in its own database
// transaction, as the editor's save is.
void BM_SaveDuringJournalLoad(benchmark::State& state) {
  TimeWriteDuringLoad(state, [](CppSQLite3DB& db) {
    db.execDML("BEGIN IMMEDIATE");
    db.execDML("UPDATE DUNRO SET OBS = OBS WHERE ID = 1");
    db.execDML("COMMIT");
  });
}
BENCHMARK(BM_SaveDuringJournalLoad)
    ->ArgName("ms_into_load")
    ->Arg(20)
    ->Arg(60)
    ->Arg(120)
    ->Arg(200)
    ->Arg(300)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// A deletion of a leaf account with its transactions (about 4,000 rows), a
// larger write whose pages no longer fit the connection's cache; each run
// deletes another account.
void BM_AccountDeletionDuringJournalLoad(benchmark::State& state) {
  TimeWriteDuringLoad(state, [](CppSQLite3DB& db) {
    // The highest IDs, which no account has below it; never the same one twice.
    static int deleted = 0;
    const std::string id = std::to_string(big_journal::kAccounts - deleted++);
    db.execDML("BEGIN IMMEDIATE");
    db.execDML("DELETE FROM DUNRO WHERE ACCOUNT_FROM = " + id + " OR ACCOUNT_TO = " + id);
    db.execDML("DELETE FROM ACCOUNTS WHERE ID = " + id);
    db.execDML("COMMIT");
  });
}
BENCHMARK(BM_AccountDeletionDuringJournalLoad)
    ->ArgName("ms_into_load")
    ->Arg(20)
    ->Arg(120)
    ->Arg(300)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The whole load on its own, for the moments above.
void BM_JournalLoadAlone(benchmark::State& state) {
  const std::string& path = BookCopy();
  CAccountCache cache;
  {
    CppSQLite3DB db;
    db.openReadOnly(path);
    cache.Reload(db);
  }
  for (auto _ : state) {
    CppSQLite3DB reader;
    reader.openReadOnly(path);
    benchmark::DoNotOptimize(LoadJournalStore(reader, cache, kSpanish));
  }
}
BENCHMARK(BM_JournalLoadAlone)->Iterations(3)->Unit(benchmark::kMillisecond);

struct RemoveCopy {
  ~RemoveCopy() {
    std::error_code error;
    fs::remove(fs::temp_directory_path() / ("dunro-write-during-load-" + std::to_string(::getpid()) + ".db"), error);
  }
} removeCopy;

}  // namespace
