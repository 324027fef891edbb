// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of the program with the whole journal loaded, 10,000 rows beside
// 1,000,000 in the same run: resident after the first load and after reloads,
// the peak of each step (the load, filter keystrokes, header sorts, reloads),
// where the store's bytes go, and the times of the filter keystroke and header
// sort that must not pay for the savings. Each book is measured in a process
// of its own, since a process's peak never comes down but by its own reset.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/big_journal.h"
#include "support/started_program.h"
#include "transactions/journal_store.h"
#include "transactions/ui/dunro_dlg.h"
#include "transactions/ui/journal_model.h"
#include "widgets/ui/grid.h"

extern char** environ;

namespace {

using bench::WaitUntil;

constexpr const char* kReportVariable = "DUNRO_MEMORY_REPORT";
constexpr int kReloads = 3;

double StatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

// Starts the process's peak again from what it holds now, so that each step's
// own peak can be read.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Until the first and later paints have settled.
void Settle() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Program : bench::StartedProgram {
  int transactions = 0;
  bool WholeListLoaded() const {
    return !Journal().ListLoading() && Journal().Grid()->GetRowCount() - 1 == transactions;
  }
  const JournalStore& Store() const {
    return dynamic_cast<const CJournalModel&>(*Journal().Grid()->model()).Store();
  }
};

void WaitForFilter(CDunroDlg& page) { WaitUntil([&] { return !page.FilterBusy(); }); }

// Milliseconds of the slowest and the mean keystroke of a text typed key by key.
std::pair<double, double> TypeFilter(CDunroDlg& page, const std::string& typed) {
  QLineEdit* field = page.FilterField();
  double slowest = 0;
  double total = 0;
  for (const char c : typed) {
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(field, c);
    WaitForFilter(page);
    QApplication::processEvents();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    slowest = std::max(slowest, ms);
    total += ms;
  }
  field->clear();
  WaitForFilter(page);
  QApplication::processEvents();
  return {slowest, total / static_cast<double>(typed.size())};
}

// Milliseconds of the slowest header click over every shown column, both ways.
double SlowestSort(CGrid& grid) {
  QHeaderView* header = grid.horizontalHeader();
  double slowest = 0;
  for (int column = 0; column < 5; ++column) {
    for (int click = 0; click < 2; ++click) {
      const QPoint inside(header->sectionViewportPosition(column) + 5, header->height() / 2);
      QElapsedTimer clock;
      clock.start();
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
      QApplication::processEvents();
      slowest = std::max(slowest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
  }
  return slowest;
}

std::map<std::string, double> MeasureHere(int transactions) {
  std::map<std::string, double> figures;
  const std::string path = big_journal::PathOf(transactions);
  Program program;
  program.transactions = transactions;
  bench::Start(program, path);
  if (!WaitUntil([&] { return program.WholeListLoaded(); })) return {};
  Settle();
  figures["loaded_rss_MB"] = StatusMb("VmRSS");
  figures["loaded_hwm_MB"] = StatusMb("VmHWM");
  const JournalStoreBytes bytes = program.Store().Bytes();
  figures["store_MB"] = Mb(bytes.Total());
  figures["records_MB"] = Mb(bytes.records);
  figures["texts_MB"] = Mb(bytes.texts);
  figures["search_MB"] = Mb(bytes.search);
  figures["other_MB"] = Mb(bytes.other);

  CDunroDlg& page = program.Journal();
  ResetPeak();
  const auto [slowestKey, meanKey] = TypeFilter(page, "movimiento 9");
  figures["filter_key_max_ms"] = slowestKey;
  figures["filter_key_mean_ms"] = meanKey;
  // Digits may be in an ID, which is searched as its number on every row.
  const auto [slowestDigit, meanDigit] = TypeFilter(page, "2024-1");
  figures["filter_digit_key_max_ms"] = slowestDigit;
  figures["filter_digit_key_mean_ms"] = meanDigit;
  figures["filter_hwm_MB"] = StatusMb("VmHWM");
  ResetPeak();
  figures["sort_max_ms"] = SlowestSort(*page.Grid());
  figures["sort_hwm_MB"] = StatusMb("VmHWM");

  ResetPeak();
  for (int reload = 0; reload < kReloads; ++reload) {
    page.ReloadList();
    QApplication::processEvents();
  }
  Settle();
  figures["reloaded_rss_MB"] = StatusMb("VmRSS");
  figures["reload_hwm_MB"] = StatusMb("VmHWM");
  const struct mallinfo2 heap = mallinfo2();
  figures["heap_free_MB"] = Mb(heap.fordblks);
  return figures;
}

// The figures of one book in this process, written to the report file; only
// in the process BM_JournalMemory starts, which names that file.
void BM_MemoryInThisProcess(benchmark::State& state) {
  std::map<std::string, double> figures;
  for (auto _ : state) figures = MeasureHere(static_cast<int>(state.range(0)));
  if (figures.empty()) state.SkipWithError("list not loaded");
  std::ofstream out(std::getenv(kReportVariable));
  for (const auto& [name, value] : figures) out << name << ' ' << value << '\n';
}
const bool kMeasuringProcess = [] {
  if (std::getenv(kReportVariable) == nullptr) return false;
  benchmark::RegisterBenchmark("BM_MemoryInThisProcess", BM_MemoryInThisProcess)
      ->Arg(10000)
      ->Arg(big_journal::kTransactions)
      ->Iterations(1);
  return true;
}();

std::map<std::string, double> MeasureInChild(int transactions) {
  const std::string report =
      (std::filesystem::temp_directory_path() / ("dunro_memory_" + std::to_string(transactions) + ".txt")).string();
  std::filesystem::remove(report);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args{self, "--benchmark_filter=^BM_MemoryInThisProcess/" + std::to_string(transactions) + "/"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment{std::string(kReportVariable) + "=" + report};
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  std::map<std::string, double> figures;
  if (spawned != 0) return figures;
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(report);
  std::string name;
  double value = 0;
  while (in >> name >> value) figures[name] = value;
  std::filesystem::remove(report);
  return figures;
}

// Each book in a fresh process; the million's row also gives its figures over
// the ten thousand's (run first).
void BM_JournalMemory(benchmark::State& state) {
  if (kMeasuringProcess) return;
  // Built before any clock runs.
  const int transactions = static_cast<int>(state.range(0));
  big_journal::PathOf(transactions);
  static std::map<std::string, double> small;
  std::map<std::string, double> figures;
  for (auto _ : state) figures = MeasureInChild(transactions);
  if (figures.empty()) {
    state.SkipWithError("the measuring process gave no figures");
    return;
  }
  // The highest any step reached: what the goal is about.
  figures["peak_MB"] = std::max({figures["loaded_hwm_MB"], figures["filter_hwm_MB"], figures["sort_hwm_MB"],
                                 figures["reload_hwm_MB"]});
  for (const auto& [name, value] : figures) state.counters[name] = value;
  if (transactions == 10000) small = figures;
  else if (!small.empty())
    state.counters["extra_over_10k_MB"] = figures["peak_MB"] - small["peak_MB"];
}
BENCHMARK(BM_JournalMemory)->Arg(10000)->Arg(big_journal::kTransactions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
