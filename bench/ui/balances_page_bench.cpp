// SPDX-License-Identifier: GPL-3.0-or-later
// The Cuentas page over the big journal (500 accounts, 1,000,000 transactions):
// from its creation to the balances on screen, counted from the file or from
// the journal the Transacciones page holds, and the update of the columns
// after one saved transaction.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "accounts/ui/dlg_tree.h"
#include "data/cppsqlite3_db.h"
#include "data/change_hub.h"
#include "data/number_separators.h"
#include "transactions/current_journal.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"
#include "support/amount_edit.h"
#include "support/big_journal.h"
#include "support/fixed_accounts.h"

namespace {

void CuentasColdStart(benchmark::State& state, const std::string& path) {
  CppSQLite3DB db;
  db.openReadOnly(path);
  bench::FixedAccounts transactions(db);
  for (auto _ : state) {
    CDlgTree page(db, transactions.AccountCache());
    page.resize(800, 600);
    page.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
  }
}

void BM_CuentasPageColdStartWithBalances(benchmark::State& state) { CuentasColdStart(state, big_journal::Path()); }
BENCHMARK(BM_CuentasPageColdStartWithBalances)->Unit(benchmark::kMillisecond);

// The same with 100,000 received amounts kept.
void BM_CuentasPageColdStartWith100kReceivedAmounts(benchmark::State& state) {
  CuentasColdStart(state, big_journal::WithReceivedPath());
}
BENCHMARK(BM_CuentasPageColdStartWith100kReceivedAmounts)->Unit(benchmark::kMillisecond);

// The same when the Transacciones page holds the whole journal: the page
// counts the rows in memory instead of reading them from the file.
void CuentasFromHeldJournal(benchmark::State& state, const std::string& path) {
  CppSQLite3DB db;
  db.openReadOnly(path);
  bench::FixedAccounts transactions(db);
  struct Held : CurrentJournal {
    std::unique_ptr<JournalStore> rows;
    const JournalStore* CurrentStore() override { return rows.get(); }
  } held;
  held.rows = LoadJournalStore(db, transactions.AccountCache(), CurrentSeparators());
  for (auto _ : state) {
    CDlgTree page(db, transactions.AccountCache());
    page.SetCurrentJournal(&held);
    page.resize(800, 600);
    page.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
  }
}

void BM_CuentasPageColdStartFromTheHeldJournal(benchmark::State& state) {
  CuentasFromHeldJournal(state, big_journal::Path());
}
BENCHMARK(BM_CuentasPageColdStartFromTheHeldJournal)->Unit(benchmark::kMillisecond);

void BM_CuentasPageColdStartFromTheHeldJournal100kReceived(benchmark::State& state) {
  CuentasFromHeldJournal(state, big_journal::WithReceivedPath());
}
BENCHMARK(BM_CuentasPageColdStartFromTheHeldJournal100kReceived)->Unit(benchmark::kMillisecond);

// What saving a changed transaction adds for the balances: the row read before
// and after the write, the notice, and the columns of the accounts it touches
// and of the folders above them. The write itself is not timed.
void BM_SavedTransactionUpdatesTheBalances(benchmark::State& state) {
  const std::string path = std::filesystem::temp_directory_path() / "dunro_bench_balances_page.db";
  std::filesystem::copy_file(big_journal::Path(), path, std::filesystem::copy_options::overwrite_existing);
  {
    CppSQLite3DB db;
    db.open(path);
    bench::FixedAccounts transactions(db);
    CDlgTree page(db, transactions.AccountCache());
    page.resize(800, 600);
    page.show();
    QApplication::processEvents();
    const std::int64_t id = 4242;
    double amount = 10.0;
    for (auto _ : state) {
      state.PauseTiming();
      amount += 0.01;
      const FileChange change = bench::ChangeAmountUntold(db, id, amount);
      state.ResumeTiming();
      // What the write path tells once it has committed.
      db.hub().Publish(change);
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SavedTransactionUpdatesTheBalances)->Unit(benchmark::kMicrosecond);

}  // namespace
