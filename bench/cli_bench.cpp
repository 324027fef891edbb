// SPDX-License-Identifier: GPL-3.0-or-later
// dunro-cli's monthly statistics against hledger's monthly balance over the same
// journal exported as plain text, side by side in one run; and against
// SQLite's own monthly sum over the same file (goal: a ratio of 1.0 or less).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "support/big_journal.h"

namespace {

// The first call for a size may have to build that database, so every benchmark here calls this
// before its timed loop.
std::string DatabaseOf(int transactions) { return big_journal::PathOf(transactions); }

// The database's journal as dunro-cli exports it, written once beside it.
std::string JournalOf(const std::string& database) {
  const std::string journal = database + ".journal";
  if (std::filesystem::exists(journal)) return journal;
  // The export goes to a temporary name and is renamed when complete, because the test above takes
  // an existing journal as finished. An interrupted export leaves only the .building file, which
  // the next attempt overwrites.
  const std::string building = journal + ".building";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(building);
    std::ostringstream err;
    if (RunCli({"--db", database, "export-ledger"}, out, err) != kCliOk) throw std::runtime_error(err.str());
  }
  std::filesystem::rename(building, journal);
  return journal;
}

// Seconds per run of the CLI's statistics, by transaction count, for the ratio.
std::map<int, double>& StatsSeconds() {
  static std::map<int, double> seconds;
  return seconds;
}

// Runs the command inside this process through RunCli, so the figure holds no process start,
// whereas hledger's includes starting a shell and the program.
void BM_CliStatsByMonth(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const std::vector<std::string> args{"--db", DatabaseOf(transactions), "--format", "csv", "stats", "--group", "Mes"};
  // Timed by hand as well as by the library, because the mean in seconds is needed by the hledger
  // benchmark.
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream out;
    std::ostringstream err;
    if (RunCli(args, out, err) != kCliOk) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The library may call this function several times with growing iteration counts. Each call
  // overwrites the entry, so the mean of the last call is the one that stays.
  StatsSeconds()[transactions] = total / static_cast<double>(state.iterations());
  state.counters["transactions"] = transactions;
}

// What SQLite alone takes for the monthly sums of the same file, opened as the
// CLI opens it; with the CLI's time per run over this one as "cli_over_sqlite".
void BM_SqliteGroupByMonth(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const std::string database = DatabaseOf(transactions);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CppSQLite3DB db;
    db.openReadOnly(database);
    double sum = 0;
    for (CppSQLite3Query query = db.execQuery("SELECT substr(ID_DATE,1,7), SUM(AMOUNT) FROM DUNRO GROUP BY 1");
         !query.eof(); query.nextRow())
      sum += query.getFloatField(1);
    benchmark::DoNotOptimize(sum);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double seconds = total / static_cast<double>(state.iterations());
  state.counters["transactions"] = transactions;
  if (const auto stats = StatsSeconds().find(transactions); stats != StatsSeconds().end() && seconds > 0)
    state.counters["cli_over_sqlite"] = stats->second / seconds;
}

// One run is enough: hledger takes seconds to minutes. The export is prepared
// before the clock starts.
void BM_HledgerBalanceMonthly(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const std::string journal = JournalOf(DatabaseOf(transactions));
  // LC_ALL gives hledger a UTF-8 locale whatever the caller's environment is, and discarding the
  // output keeps the terminal or disk out of the time.
  const std::string command = "LC_ALL=C.UTF-8 hledger -f '" + journal + "' balance --monthly > /dev/null";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (status != 0) state.SkipWithError("hledger failed or is not installed");
  }
  state.counters["transactions"] = transactions;
  state.counters["hledger_s"] = seconds;
  // The ratio appears only if the CLI benchmark of the same size has already run in this process;
  // with a filter that picks hledger alone, both counters are left out. The test for zero guards
  // the division. A CLI mean of 0.5 s against 30 s for hledger gives 60.
  if (const auto stats = StatsSeconds().find(transactions); stats != StatsSeconds().end() && stats->second > 0) {
    state.counters["cli_stats_s"] = stats->second;
    state.counters["times_faster"] = seconds / stats->second;
  }
}

// Writes to /dev/null, so the time covers reading the database and forming the text but no disk
// writes.
void BM_CliExportLedger(benchmark::State& state) {
  const std::vector<std::string> args{"--db", DatabaseOf(static_cast<int>(state.range(0))), "export-ledger"};
  for (auto _ : state) {
    std::ofstream out("/dev/null");
    std::ostringstream err;
    if (RunCli(args, out, err) != kCliOk) state.SkipWithError(err.str().c_str());
  }
}

// `dunro-cli journal` as a user runs it, into a file: its own process, so that
// its peak memory is its own.
void BM_CliJournalToFile(benchmark::State& state) {
  const std::string database = DatabaseOf(static_cast<int>(state.range(0)));
  // The process ID in the name keeps two bench runs at the same time from writing to one file.
  const std::string output = "/tmp/dunro_bench_cli_journal_" + std::to_string(::getpid()) + ".txt";
  long peakKb = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as the child's standard output; O_TRUNC makes each iteration start from an
    // empty file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args{DUNRO_CLI_PROGRAM, "--db", database, "journal"};
    std::vector<char*> argv;
    // argv holds pointers into the strings of args, so args must stay alive and unchanged until
    // the spawn returns. The null pointer added below marks the end of the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, DUNRO_CLI_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself. Without a child there is nothing to wait for,
    // so the loop is left here.
    if (spawned != 0) {
      state.SkipWithError("dunro-cli did not start");
      break;
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage for children would give the largest
    // peak of all those already waited for, hledger included.
    wait4(child, &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // A child ended by a signal has no exit code, so WIFEXITED has to be tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("dunro-cli failed");
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  // Linux reports ru_maxrss in kB, so a peak of 51200 is shown as 50.
  state.counters["maxrss_MB"] = static_cast<double>(peakKb) / 1024.0;
  std::filesystem::remove(output);
}

}  // namespace

// By default the library goes by this process's own CPU time, which hardly grows while it waits
// for the child; manual time uses the span set in the loop.
BENCHMARK(BM_CliJournalToFile)
    ->Arg(100000)
    ->Arg(big_journal::kTransactions)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each size: the CLI first, so hledger's row can give the ratio.
BENCHMARK(BM_CliStatsByMonth)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteGroupByMonth)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HledgerBalanceMonthly)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliStatsByMonth)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteGroupByMonth)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HledgerBalanceMonthly)
    ->Arg(big_journal::kTransactions)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliExportLedger)->Arg(big_journal::kTransactions)->Iterations(1)->Unit(benchmark::kMillisecond);
