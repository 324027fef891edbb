// SPDX-License-Identifier: GPL-3.0-or-later
// The program over a lifetime journal (1,000,000 transactions, 500 accounts):
// start-up to the first rows painted and to the whole list loaded, the memory
// that takes, a filter keystroke, a header sort, the reload after an edit on
// another page, and the statistics page beside the command line's run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/ui/dunro_pages.h"
#include "cli/cli_run.h"
#include "data/cppsqlite3_db.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "support/big_journal.h"
#include "support/journal_fixture.h"
#include "support/started_program.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace {

using bench::WaitUntil;

int TransactionCount(const std::string& path) {
  CppSQLite3DB db;
  db.openReadOnly(path);
  return db.execScalar("SELECT COUNT(*) FROM DUNRO");
}

// The program as main() starts it, with the number of transactions it is to list.
struct StartedProgram : bench::StartedProgram {
  int transactions = 0;

  bool WholeListLoaded() const {
    return !Journal().ListLoading() && Journal().Grid()->GetRowCount() - 1 == transactions;
  }
};

std::unique_ptr<StartedProgram> Start(const std::string& path = big_journal::Path()) {
  auto program = std::make_unique<StartedProgram>();
  program->transactions = TransactionCount(path);
  bench::Start(*program, path);
  return program;
}

void Prepare(benchmark::State& state) {
  // Built before any clock runs.
  if (TransactionCount(big_journal::Path()) != big_journal::kTransactions)
    state.SkipWithError("unexpected journal size");
}

// From the command line to the main window painted with its first rows; the
// argument is the number of transactions (100,000 for the figures of a long
// used file, run apart for its memory: --benchmark_filter=/100000).
void BM_StartupToFirstRows(benchmark::State& state) {
  Prepare(state);
  const std::string path = big_journal::PathOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<StartedProgram> program = Start(path);
    if (!WaitUntil([&] { return program->rowsPainted->painted; })) state.SkipWithError("no rows painted");
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    WaitUntil([&] { return program->WholeListLoaded(); });
  }
}
BENCHMARK(BM_StartupToFirstRows)
    ->Arg(big_journal::kTransactions)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the command line to the whole list loaded: filter and sort usable.
void BM_StartupToWholeList(benchmark::State& state) {
  Prepare(state);
  const std::string path = big_journal::PathOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<StartedProgram> program = Start(path);
    if (!WaitUntil([&] { return program->WholeListLoaded(); })) state.SkipWithError("list not loaded");
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
  }
  state.counters["VmHWM_MB"] = bench::PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_StartupToWholeList)
    ->Arg(big_journal::kTransactions)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One program per journal size kept for the benchmarks that work on a loaded list.
StartedProgram& Loaded(int transactions = big_journal::kTransactions) {
  static std::map<int, std::unique_ptr<StartedProgram>> programs;
  std::unique_ptr<StartedProgram>& program = programs[transactions];
  if (!program) {
    program = Start(big_journal::PathOf(transactions));
    if (!WaitUntil([&] { return program->WholeListLoaded(); })) throw std::runtime_error("list not loaded");
  }
  return *program;
}

// Until the filter's result is on the grid.
void WaitForFilter(CDunroDlg& page) { WaitUntil([&] { return !page.FilterBusy(); }); }

// One keystroke into the filter field: the character typed, the rows hidden and
// the grid repainted. Typing extends the text key by key, as a user types.
void BM_FilterKeystrokeTyping(benchmark::State& state) {
  Prepare(state);
  CDunroDlg& page = Loaded().Journal();
  QLineEdit* field = page.FilterField();
  const std::string typed = "movimiento 9";
  size_t next = typed.size();
  for (auto _ : state) {
    if (next == typed.size()) {
      state.PauseTiming();
      field->clear();
      WaitForFilter(page);
      QApplication::processEvents();
      next = 0;
      state.ResumeTiming();
    }
    QTest::keyClick(field, typed[next++]);
    WaitForFilter(page);
    QApplication::processEvents();
  }
  field->clear();
  WaitForFilter(page);
}
BENCHMARK(BM_FilterKeystrokeTyping)->Iterations(24)->Unit(benchmark::kMillisecond);

// A backspace: the text gets shorter, so rows hidden before can come back.
void BM_FilterKeystrokeBackspace(benchmark::State& state) {
  Prepare(state);
  CDunroDlg& page = Loaded().Journal();
  QLineEdit* field = page.FilterField();
  const QString typed = QStringLiteral("movimiento 9");
  for (auto _ : state) {
    if (field->text().isEmpty()) {
      state.PauseTiming();
      field->setText(typed);
      field->setCursorPosition(static_cast<int>(typed.size()));
      WaitForFilter(page);
      QApplication::processEvents();
      state.ResumeTiming();
    }
    QTest::keyClick(field, Qt::Key_Backspace);
    WaitForFilter(page);
    QApplication::processEvents();
  }
  field->clear();
  WaitForFilter(page);
}
BENCHMARK(BM_FilterKeystrokeBackspace)->Iterations(24)->Unit(benchmark::kMillisecond);

// Nine characters arrive while the filter works, as fast typing brings them:
// until the last text's result is on the grid.
void BM_FilterBurstOfNine(benchmark::State& state) {
  Prepare(state);
  CDunroDlg& page = Loaded().Journal();
  QLineEdit* field = page.FilterField();
  for (auto _ : state) {
    state.PauseTiming();
    field->clear();
    WaitForFilter(page);
    QApplication::processEvents();
    state.ResumeTiming();
    for (const char c : std::string("cuenta 12")) {
      auto* press = new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::postEvent(field, press);
    }
    QApplication::processEvents();
    WaitForFilter(page);
    if (field->text() != QStringLiteral("cuenta 12")) state.SkipWithError("typing lost");
  }
  field->clear();
  WaitForFilter(page);
}
BENCHMARK(BM_FilterBurstOfNine)->Iterations(3)->Unit(benchmark::kMillisecond);

// A click on a column header, the repaint included; each column twice (ascending,
// then descending).
void BM_HeaderSort(benchmark::State& state) {
  Prepare(state);
  CGrid& grid = *Loaded().Journal().Grid();
  const int column = static_cast<int>(state.range(0));
  QHeaderView* header = grid.horizontalHeader();
  for (auto _ : state) {
    const QPoint inside(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_HeaderSort)->ArgName("column")->DenseRange(0, 4)->Iterations(2)->Unit(benchmark::kMillisecond);

// Leaving the Cuentas page after an account changed reloads the list.
void BM_ReloadAfterEdit(benchmark::State& state) {
  Prepare(state);
  CDunroDlg& page = Loaded().Journal();
  for (auto _ : state) {
    page.ReloadList();
    QApplication::processEvents();
  }
  state.counters["VmHWM_MB"] = bench::PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_ReloadAfterEdit)->Iterations(3)->Unit(benchmark::kMillisecond);

double& CliStatsSeconds() {
  static double seconds = 0;
  return seconds;
}

// The command line's "Mes" over every account, the figure the page is held to.
void BM_CliStatsMes(benchmark::State& state) {
  Prepare(state);
  const std::vector<std::string> args{"--db", big_journal::Path(), "--format", "csv", "stats", "--group", "Mes"};
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    std::ostringstream out;
    std::ostringstream err;
    if (RunCli(args, out, err) != kCliOk) state.SkipWithError(err.str().c_str());
    total += static_cast<double>(clock.nsecsElapsed()) / 1e9;
  }
  CliStatsSeconds() = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CliStatsMes)->Iterations(3)->Unit(benchmark::kMillisecond);

// "Procesar Stats" with "Mes" and no account, until the rows are on the grid;
// the argument is the number of transactions the list holds (1,000,000 beside
// 10,000). "from_list" is 1 when the sums came from the list's rows.
void BM_StatsPageMes(benchmark::State& state) {
  Prepare(state);
  StartedProgram& program = Loaded(static_cast<int>(state.range(0)));
  CDlgStats& stats = *program.pages->Statistics();
  stats.AccountPicker()->SetText(QString());
  stats.GroupingButton(StatsGrouping::Mes)->setChecked(true);
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    stats.OnProcessStats();
    WaitUntil([&] { return stats.Grid()->GetRowCount() > 2; });
    QApplication::processEvents();
    total += static_cast<double>(clock.nsecsElapsed()) / 1e9;
  }
  state.counters["rows"] = stats.Grid()->GetRowCount() - 1;
  state.counters["from_list"] = program.Journal().CurrentStore() != nullptr ? 1 : 0;
  if (CliStatsSeconds() > 0 && state.range(0) == big_journal::kTransactions)
    state.counters["times_cli"] = total / static_cast<double>(state.iterations()) / CliStatsSeconds();
}
BENCHMARK(BM_StatsPageMes)
    ->Arg(big_journal::kTransactions)
    ->Arg(10000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
