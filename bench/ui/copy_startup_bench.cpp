// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <memory>
#include <string>

#include "app/ui/dunro_pages.h"
#include "copies/startup_copy.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "support/big_journal.h"
#include "support/started_program.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace fs = std::filesystem;

namespace {

using bench::WaitUntil;

enum class CopyAtStart { None, Whole, CheckOnly };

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

// The program with the copy it started, and when that ended.
struct StartedProgram : bench::StartedProgram {
  std::shared_ptr<StartupCopy> copy;
  std::atomic<bool> copyEnded{false};
  std::chrono::steady_clock::time_point copyEndedAt;
};

// As main() starts the program, the copy started where the program starts it.
std::unique_ptr<StartedProgram> Start(const BenchFolder& folder, bool withCopy) {
  auto program = std::make_unique<StartedProgram>();
  bench::Start(*program, folder.File(), [&folder, withCopy, p = program.get()] {
    if (!withCopy) return;
    p->copy = StartCopyBeforeFirstWrite(p->db, folder.Location(), [p](const CopyOutcome&) {
      p->copyEndedAt = std::chrono::steady_clock::now();
      p->copyEnded = true;
    });
  });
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
