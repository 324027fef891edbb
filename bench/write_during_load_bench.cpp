// A save while the list's background load reads a lifetime journal (1,000,000
// transactions). With the rollback journal a write needs every reader gone, so
// the save waits for whatever the load holds at that moment; "longest_wait_ms"
// is the longest lock wait of a save (one busy step of the lock wait is 15 ms),
// "saves_during_load" how many saves happened while the load still ran.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "data/cppsqlite3_db.h"
#include "data/lock_wait.h"
#include "data/number_separators.h"
#include "support/big_journal.h"
#include "transactions/account_cache.h"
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

// The longest a statement waited for a lock, from its first busy call to the
// end of its wait, as the program's lock wait sees it.
class LongestWait : public LockWaitListener {
 public:
  bool KeepWaiting(std::chrono::milliseconds, std::chrono::milliseconds) override {
    if (!m_waiting) m_start = Clock::now();
    m_waiting = true;
    return true;
  }
  void WaitOver() override {
    if (!m_waiting) return;
    m_waiting = false;
    longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - m_start).count());
  }
  double longestMs = 0.0;

 private:
  bool m_waiting = false;
  Clock::time_point m_start;
};

// A save of one transaction on the program's connection while the list's
// background load reads the journal, `state.range(0)` ms after the load began:
// the time the save takes and the longest lock wait in it. The save is an
// update of one row in its own database transaction, as the editor's save is.
void BM_SaveDuringJournalLoad(benchmark::State& state) {
  const std::string& path = BookCopy();
  CppSQLite3DB db;
  db.open(path);
  CAccountCache cache;
  cache.Reload(db);
  LongestWait wait;
  db.setLockWaitListener(&wait);
  double longestWaitMs = 0.0;
  int savesDuringLoad = 0;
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
    db.execDML("BEGIN");
    db.execDML("UPDATE DUNRO SET OBS = OBS WHERE ID = 1");
    db.execDML("COMMIT");
    state.PauseTiming();
    if (loading) ++savesDuringLoad;
    longestWaitMs = std::max(longestWaitMs, wait.longestMs);
    loader.join();
    state.ResumeTiming();
  }
  db.setLockWaitListener(nullptr);
  state.counters["longest_wait_ms"] = longestWaitMs;
  state.counters["saves_during_load"] = savesDuringLoad;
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
