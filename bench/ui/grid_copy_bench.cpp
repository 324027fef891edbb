// SPDX-License-Identifier: GPL-3.0-or-later
// "Copiar todo" and "Exportar a CSV…" over a list of 1,000,000 rows shaped like
// the transaction list's, as the model's display texts give them.

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <filesystem>
#include <string>

#include "data/number_separators.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/grid_text.h"

namespace {

// Times copying a grid of 1,000,000 rows to the clipboard and writing it to a CSV file. Both
// benchmarks use one grid, built by whichever runs first and before its timed loop, so neither
// figure includes the filling.
constexpr int kRows = 1000000;

CGrid& MillionRowGrid() {
  // Built on the first call only. The grid is never deleted, so no widget is destroyed after the
  // application object at exit.
  static CGrid* grid = [] {
    auto* made = new CGrid;
    made->resize(800, 600);
    made->SetColumnCount(6);
    const char* headers[] = {"Fecha", "Desde", "Hacia", "Monto", "Obs", "ID"};
    for (int c = 0; c < 6; ++c) made->SetHeaderText(c, headers[c]);
    made->SetColumnWidth(5, 0);
    made->SetRedraw(false);
    for (int i = 0; i < kRows; ++i)
      made->AppendRow(std::vector<std::string>{"2007-03-" + std::to_string(10 + i % 20), "Cuenta " + std::to_string(i % 37),
                                               "Cuenta " + std::to_string(i % 53),
                                               " " + std::to_string(1 + i % 9) + "." + std::to_string(100 + i % 900) + ",50",
                                               "Observaciones de la fila " + std::to_string(i), std::to_string(i + 1)});
    made->SetRedraw(true);
    made->show();
    return made;
  }();
  return *grid;
}

void BM_GridCopyAllMillionRows(benchmark::State& state) {
  CGrid& grid = MillionRowGrid();
  // The same two marks the amounts are built with: row 0 reads 1.100,50.
  SetCurrentSeparators({",", "."});
  for (auto _ : state) grid.CopyAll();
  // Read back once, after the timing; size() counts UTF-16 units, so this is millions of those.
  state.counters["MB"] = static_cast<double>(QGuiApplication::clipboard()->text().size()) / 1e6;
}
BENCHMARK(BM_GridCopyAllMillionRows)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GridExportCsvMillionRows(benchmark::State& state) {
  CGrid& grid = MillionRowGrid();
  const QString path = QString::fromStdString((std::filesystem::temp_directory_path() / "dunro_bench_export.csv").string());
  for (auto _ : state) {
    // An empty result means success. Each pass writes to the same path, and the file is removed
    // after the last.
    const QString failure = GridText(grid).WriteCsv(path, {",", "."});
    if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
  }
  std::filesystem::remove(path.toStdString());
}
BENCHMARK(BM_GridExportCsvMillionRows)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
