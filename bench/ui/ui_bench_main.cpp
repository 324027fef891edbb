// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "app/heap_setup.h"
#include "data/sqlite_setup.h"

// Runs the registered benchmarks inside one QApplication, once the heap and SQLite settings are
// made, and falls back to Qt's offscreen platform when the environment names none.
int main(int argc, char** argv) {
  KeepLargeBlocksOutOfTheHeap();  // as the program's main does
  StopSqliteMemoryCounts();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
