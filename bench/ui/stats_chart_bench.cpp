// SPDX-License-Identifier: GPL-3.0-or-later
// The Estadísticas chart of 240 monthly periods (twenty years by month), from
// the result rows to the drawn picture.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <cstdio>

#include "stats/ui/stats_charts.h"

namespace {

std::vector<StatsRow> MonthlyRows(int count) {
  std::vector<StatsRow> rows;
  for (int i = 0; i < count; ++i) {
    char period[24];  // room for two of any int: the compiler cannot see the bounds
    std::snprintf(period, sizeof period, "%04d-%02d", 2005 + i / 12, 1 + i % 12);
    const double outgoing = 1500 + 37.0 * (i % 17);
    const double incoming = 2000 + 53.0 * (i % 11);
    rows.push_back({period, outgoing, incoming, incoming - outgoing});
  }
  return rows;
}

void BM_Chart240MonthlyPeriodsDrawn(benchmark::State& state) {
  const std::vector<StatsRow> rows = MonthlyRows(240);
  CStatsCharts charts;
  charts.resize(900, 450);
  charts.show();
  QApplication::processEvents();
  for (auto _ : state) {
    charts.ShowPeriods(rows, "Euro");
    // The chart lays its items out from the event loop; the picture must show them.
    QApplication::processEvents();
    benchmark::DoNotOptimize(charts.PeriodsView()->grab());
  }
}
BENCHMARK(BM_Chart240MonthlyPeriodsDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
