// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "data/cppsqlite3_db.h"
#include "res/ui/fonts.h"
#include "support/journal_fixture.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJournalAccounts = 500;
constexpr int kJournalTransactions = 100000;

// A folder of its own for the database files, removed at the end.
struct BenchFolder {
  BenchFolder() : path(fs::temp_directory_path() / ("dunro-startup-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
  }
  ~BenchFolder() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// Returns true once the window is on screen; gives up after two seconds.
bool WaitForExposed(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
    if (clock.elapsed() > 2000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Everything the program holds once its window is up.
struct StartedProgram {
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> dialog;
};

// From the command line to the main window with its four pages shown on screen,
// as the program starts. Returns the running program, so that closing it is not
// timed and its memory can be read.
std::unique_ptr<StartedProgram> StartToShownWindow(const std::string& databaseFile) {
  auto program = std::make_unique<StartedProgram>();
  // The program sets its font before any window; the first time costs a font lookup.
  static const bool fontSet = (QApplication::setFont(DialogFont()), true);
  (void)fontSet;
  const CommandLine commandLine = ParseCommandLine({"/opt/dunro/dunro", "--db", databaseFile});
  if (!PrepareDatabase(program->db, commandLine).empty()) throw std::runtime_error("database did not open");
  program->pages = std::make_unique<CDunroPages>(program->db);
  program->dialog = std::make_unique<CDlgMain>(*program->pages, CDlgMain::Options{commandLine.text, false, {}});
  program->dialog->show();
  if (!WaitForExposed(*program->dialog)) throw std::runtime_error("window not shown");
  return program;
}

// Times one start-up to the window shown; the program is closed after the clock stops.
void TimeStartup(benchmark::State& state, const std::string& databaseFile) {
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<StartedProgram> program = StartToShownWindow(databaseFile);
  state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
}

// The very first window of the process, with fonts, styles and pictures still to
// load, as a real start has it. Runs before the others, once.
void BM_StartupColdProcess(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) TimeStartup(state, folder.File("Dunro.db"));
}
BENCHMARK(BM_StartupColdProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// An existing database with its three empty tables.
void BM_StartupEmptyDatabase(benchmark::State& state) {
  BenchFolder folder;
  const std::string file = folder.File("Dunro.db");
  StartToShownWindow(file);
  for (auto _ : state) TimeStartup(state, file);
}
BENCHMARK(BM_StartupEmptyDatabase)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start: the file is created with its tables.
void BM_StartupFirstRun(benchmark::State& state) {
  BenchFolder folder;
  int run = 0;
  for (auto _ : state) TimeStartup(state, folder.File("Dunro" + std::to_string(run++) + ".db"));
}
BENCHMARK(BM_StartupFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond);

// A long-used file: 100,000 transactions among 500 accounts, all of them loaded
// into the list before the window shows. Last, so that the peak memory it reports
// is the one of this start-up.
void BM_StartupFullJournal(benchmark::State& state) {
  BenchFolder folder;
  const std::string file = folder.File("Dunro.db");
  {
    CppSQLite3DB db;
    db.open(file);
    bench::FillJournal(db, kJournalAccounts, kJournalTransactions);
  }
  for (auto _ : state) TimeStartup(state, file);
  // With the window up and the list loaded, as the user first sees it.
  std::unique_ptr<StartedProgram> program = StartToShownWindow(file);
  state.counters["rows"] = program->pages->Transactions()->Grid()->GetRowCount() - 1;
  state.counters["VmHWM_MB"] = bench::PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_StartupFullJournal)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
