// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QApplication>

#include "accounts/ui/dlg_tree.h"
#include "data/cppsqlite3_db.h"
#include "support/fixed_accounts.h"
#include "support/journal_fixture.h"

namespace {

// Times building the account page over an in-memory account tree, first constructed only, then
// also shown and painted. The database is filled once before each loop; every iteration makes and
// destroys its own page, so destruction is timed too.
void BM_FillTree10000(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  bench::FillAccountTree(db, 0);
  bench::FixedAccounts transactions;
  for (auto _ : state) {
    CDlgTree page(db, transactions.AccountCache());
    benchmark::DoNotOptimize(&page);
  }
}
BENCHMARK(BM_FillTree10000)->Unit(benchmark::kMillisecond);

// The same, shown and laid out once, as the user first sees it.
void BM_FillAndShowTree10000(benchmark::State& state) {
  // processEvents() handles the events pending after show(), then grab() renders the page into a
  // pixmap, so painting is timed as well.
  CppSQLite3DB db;
  db.open(":memory:");
  bench::FillAccountTree(db, 0);
  bench::FixedAccounts transactions;
  for (auto _ : state) {
    CDlgTree page(db, transactions.AccountCache());
    page.resize(800, 600);
    page.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
  }
}
BENCHMARK(BM_FillAndShowTree10000)->Unit(benchmark::kMillisecond);

}  // namespace
