// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "widgets/ui/grid.h"

namespace {

// Times three costs of a 100,000-row grid: filling it, switching half of its rows between hidden
// and shown, and sorting it. The benchmarks prepare their grid with the same two helpers, and they
// drain the event loop inside the timed part so that the repaint a change queues is counted with
// it. Filling builds a new grid for each pass, while filtering and sorting fill one before the
// loop and reverse direction after each pass.
constexpr int kRows = 100000;

// Six columns shaped like the transaction list's.
std::vector<std::string> RowTexts(int i) {
  // The differing moduli keep the columns from repeating together. Row 25 gets day 10 + 5 = 15;
  // days stay within 10 to 29, always two digits.
  return {"2007-03-" + std::to_string(10 + i % 20), "Cuenta origen " + std::to_string(i % 37),
          "Cuenta destino " + std::to_string(i % 53), "   " + std::to_string(i % 9000) + ",50",
          "Observaciones de la fila " + std::to_string(i), std::to_string(i + 1)};
}

void SetUpGrid(CGrid& grid) {
  grid.resize(800, 600);
  grid.SetColumnCount(6);
  for (int c = 0; c < 6; ++c) grid.SetHeaderText(c, QString("Columna %1").arg(c));
  grid.SetColumnWidth(5, 0);
  grid.show();
}

void Fill(CGrid& grid) {
  grid.SetRedraw(false);
  for (int i = 0; i < kRows; ++i) {
    const int row = grid.AppendRow(RowTexts(i));
    grid.SetItemRightAligned(row, 3, true);
  }
  grid.SetRedraw(true);
}

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of the label; stol passes over the blanks and stops at the unit.
    // Without such a line the result is -1.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void BM_FillGrid(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto grid = std::make_unique<CGrid>();
    SetUpGrid(*grid);
    QApplication::processEvents();
    state.ResumeTiming();
    Fill(*grid);
    QApplication::processEvents();  // the one repaint belongs to the fill
    state.PauseTiming();
    // Destroying the 100,000 rows is kept off the clock.
    grid.reset();
    state.ResumeTiming();
  }
  // The peak belongs to the whole process, so benchmarks run earlier count in it too.
  state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FilterPass(benchmark::State& state) {
  CGrid grid;
  SetUpGrid(grid);
  Fill(grid);
  QApplication::processEvents();
  std::vector<bool> half(kRows);
  for (int i = 0; i < kRows; ++i) half[static_cast<size_t>(i)] = i % 2 == 1;
  const std::vector<bool> none(kRows, false);
  bool hide = true;
  for (auto _ : state) {
    // One pass as the filter runs it: redraw off, hide by pattern, redraw on.
    grid.SetRedraw(false);
    // The 20 passes hide the odd rows ten times and show them ten times, so the mean covers both.
    grid.SetRowsHidden(hide ? half : none);
    grid.SetRedraw(true);
    QApplication::processEvents();
    hide = !hide;
  }
}
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SortColumn(benchmark::State& state) {
  CGrid grid;
  SetUpGrid(grid);
  Fill(grid);
  QApplication::processEvents();
  // Half the rows filtered out: their hidden state must travel with them.
  std::vector<bool> half(kRows);
  for (int i = 0; i < kRows; ++i) half[static_cast<size_t>(i)] = i % 2 == 1;
  grid.SetRowsHidden(half);
  bool ascending = true;
  for (auto _ : state) {
    // Column 4 ends in the row number, so no two texts tie. Flipping the direction avoids sorting
    // a list already in the wanted order.
    grid.SortByColumn(4, ascending);
    QApplication::processEvents();
    ascending = !ascending;
  }
}
BENCHMARK(BM_SortColumn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
