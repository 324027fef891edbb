// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "support/journal_fixture.h"
#include "accounts/account_model.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace {

// Times reloading the transaction page and changing its filter, over an in-memory journal of
// 100,000 transactions. The database and the page are created on first use and shared by both
// benchmarks, which fetch them before their timed loops.
constexpr int kAccounts = 500;
constexpr int kTransactions = 100000;

using bench::PeakResidentKb;

CppSQLite3DB& Journal() {
  static CppSQLite3DB db;
  // An open database is already filled, so later calls return here.
  if (db.isOpen()) return db;
  SetCurrentSeparators({",", "."});
  db.open(":memory:");
  bench::FillJournal(db, kAccounts, kTransactions);
  return db;
}

CDunroDlg& Page() {
  static CDunroDlg* page = nullptr;
  if (page == nullptr) {
    // The page is given this model's cache, so the model is static as well, and is loaded before
    // the page is built.
    static AccountModel accounts(Journal());
    accounts.Reload();
    page = new CDunroDlg(Journal(), accounts.Cache());
    page->resize(1000, 700);
    page->show();
  }
  return *page;
}

void BM_PageReloadList(benchmark::State& state) {
  CDunroDlg& page = Page();
  for (auto _ : state) {
    page.ReloadList();
    benchmark::DoNotOptimize(page.Grid()->GetRowCount());
  }
  // The grid counts one row more than there are transactions.
  state.counters["rows"] = page.Grid()->GetRowCount() - 1;
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_PageReloadList)->Unit(benchmark::kMillisecond);

// One keystroke in the filter field, grid update included.
void BM_PageFilterKeystroke(benchmark::State& state) {
  CDunroDlg& page = Page();
  page.ReloadList();
  const char* texts[] = {"a", "al", "alm", "almacén 12", "2007-03", "número 49"};
  size_t i = 0;
  // Each pass replaces the whole text; the seventh starts again at "a".
  for (auto _ : state) page.FilterField()->setText(QString::fromUtf8(texts[i++ % std::size(texts)]));
  // The page is shared, so the filter must not stay set for a later benchmark.
  page.FilterField()->clear();
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_PageFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
