#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "app/ui/main_pages.h"
#include "data/cppsqlite3_db.h"

namespace fs = std::filesystem;

namespace {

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

// From the command line to the main window shown on screen, as the program starts.
void StartToShownWindow(const std::string& databaseFile) {
  CppSQLite3DB db;
  const CommandLine commandLine = ParseCommandLine({"/opt/dunro/dunro", "--db", databaseFile});
  if (!PrepareDatabase(db, commandLine).empty()) throw std::runtime_error("database did not open");
  CPlaceholderPages pages;
  CDlgMain dialog(pages, {commandLine.text, false});
  dialog.show();
  if (!WaitForExposed(dialog)) throw std::runtime_error("window not shown");
}

// The very first window of the process, with fonts, styles and pictures still to
// load, as a real start has it. Runs before the others, once.
void BM_StartupColdProcess(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) StartToShownWindow(folder.File("Dunro.db"));
}
BENCHMARK(BM_StartupColdProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

// An existing database with its three empty tables.
void BM_StartupEmptyDatabase(benchmark::State& state) {
  BenchFolder folder;
  const std::string file = folder.File("Dunro.db");
  StartToShownWindow(file);
  for (auto _ : state) StartToShownWindow(file);
}
BENCHMARK(BM_StartupEmptyDatabase)->Unit(benchmark::kMillisecond);

// The first start: the file is created with its tables.
void BM_StartupFirstRun(benchmark::State& state) {
  BenchFolder folder;
  int run = 0;
  for (auto _ : state) StartToShownWindow(folder.File("Dunro" + std::to_string(run++) + ".db"));
}
BENCHMARK(BM_StartupFirstRun)->Unit(benchmark::kMillisecond);

}  // namespace
