// The start-up copy of a lifetime journal (1,000,000 transactions) beside the
// start of the program: start-up to the first rows painted with no copy at all,
// with a whole copy pending (the file changed since the newest copy), and with
// only the check that the newest copy still holds the same data. The copy must
// not delay the first paint; "pending_at_paint" says whether it was still
// running then, "copy_ms" how long it took from the start.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "copies/startup_copy.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "res/ui/fonts.h"
#include "support/big_journal.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace fs = std::filesystem;

namespace {

enum class CopyAtStart { None, Whole, CheckOnly };

bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// Notes the first paint of the list that has rows to show.
class RowsPainted : public QObject {
 public:
  explicit RowsPainted(CGrid& grid) : m_grid(grid) { grid.viewport()->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_grid.model()->rowCount() > 0) painted = true;
    return false;
  }

 private:
  CGrid& m_grid;
};

// The big journal copied into a folder of its own, so its copies go beside it.
struct BenchFolder {
  BenchFolder() : path(fs::temp_directory_path() / ("dunro-copy-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path / "home");
    fs::copy_file(big_journal::Path(), File(), fs::copy_options::overwrite_existing);
  }
  ~BenchFolder() { fs::remove_all(path); }
  std::string File() const { return (path / "Dunro.db").string(); }
  fs::path Copies() const { return path / "copias"; }
  DatabaseLocation Location() const { return {"", std::nullopt, "", (path / "home").string()}; }
  fs::path path;
};

struct StartedProgram {
  CppSQLite3DB db;
  std::shared_ptr<StartupCopy> copy;
  std::atomic<bool> copyEnded{false};
  std::chrono::steady_clock::time_point copyEndedAt;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> dialog;
  std::unique_ptr<RowsPainted> rowsPainted;
};

// As main() starts the program, the copy started where the program starts it.
std::unique_ptr<StartedProgram> Start(const BenchFolder& folder, bool withCopy) {
  static const bool fontSet = (QApplication::setFont(DialogFont()), true);
  (void)fontSet;
  auto program = std::make_unique<StartedProgram>();
  const CommandLine commandLine = ParseCommandLine({"/opt/dunro/dunro", "--db", folder.File()});
  if (!PrepareDatabase(program->db, commandLine).empty()) throw std::runtime_error("database did not open");
  if (withCopy)
    program->copy = StartCopyBeforeFirstWrite(program->db, folder.Location(), [p = program.get()](const CopyOutcome&) {
      p->copyEndedAt = std::chrono::steady_clock::now();
      p->copyEnded = true;
    });
  program->pages = std::make_unique<CDunroPages>(program->db, JournalStart::Progressive);
  program->dialog = std::make_unique<CDlgMain>(*program->pages, CDlgMain::Options{commandLine.text, false});
  program->rowsPainted = std::make_unique<RowsPainted>(*program->pages->Transactions()->Grid());
  program->dialog->resize(1100, 800);
  program->dialog->show();
  return program;
}

void TimeFirstPaint(benchmark::State& state, CopyAtStart copy) {
  BenchFolder folder;
  if (copy == CopyAtStart::CheckOnly) {
    const std::atomic<bool> stop{false};
    MakeStartupCopy(folder.File(), CopyFoldersFor(folder.File(), folder.Location()), CopyStamp::Now(), stop);
  }
  double pendingAtPaint = 0;
  double copyMs = 0;
  for (auto _ : state) {
    if (copy == CopyAtStart::Whole) fs::remove_all(folder.Copies());
    QElapsedTimer clock;
    clock.start();
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<StartedProgram> program = Start(folder, copy != CopyAtStart::None);
    if (!WaitUntil([&] { return program->rowsPainted->painted; })) state.SkipWithError("no rows painted");
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (copy != CopyAtStart::None) {
      pendingAtPaint += program->copyEnded ? 0 : 1;
      program->copy->Wait();
    }
    // The rest of the list reads on; the next start waits for nothing of this one.
    WaitUntil([&] { return !program->pages->Transactions()->ListLoading(); });
    if (copy != CopyAtStart::None) {
      copyMs += std::chrono::duration<double, std::milli>(program->copyEndedAt - started).count();
    }
  }
  if (copy != CopyAtStart::None) {
    state.counters["pending_at_paint"] = pendingAtPaint / static_cast<double>(state.iterations());
    state.counters["copy_ms"] = copyMs / static_cast<double>(state.iterations());
  }
}

void BM_FirstRowsWithoutCopy(benchmark::State& state) { TimeFirstPaint(state, CopyAtStart::None); }
BENCHMARK(BM_FirstRowsWithoutCopy)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstRowsWithWholeCopyPending(benchmark::State& state) { TimeFirstPaint(state, CopyAtStart::Whole); }
BENCHMARK(BM_FirstRowsWithWholeCopyPending)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstRowsWithUnchangedCheckPending(benchmark::State& state) { TimeFirstPaint(state, CopyAtStart::CheckOnly); }
BENCHMARK(BM_FirstRowsWithUnchangedCheckPending)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
