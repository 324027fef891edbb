// SPDX-License-Identifier: GPL-3.0-or-later
// The "Extracto" window of a bank account that a fifth of the big journal
// moves (about 200,000 of 1,000,000 transactions): from its creation to its
// first rows on screen, as the user sees them; and what a saved change of a
// transaction in the middle costs the open window (its rows moved, the
// balances after it counted again, the table shown anew).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"
#include "register/ui/register_window.h"
#include "support/amount_edit.h"
#include "support/bank_journal.h"

namespace {

void BM_RegisterWindowFirstRowsOfTheBank(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(bank_journal::Path());
  for (auto _ : state) {
    RegisterWindow window(db, bank_journal::kBank);
    window.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
    state.counters["rows"] = static_cast<double>(window.Register().Rows().size());
  }
}
BENCHMARK(BM_RegisterWindowFirstRowsOfTheBank)->Unit(benchmark::kMillisecond);

void BM_RegisterWindowShowsAnEditInTheMiddle(benchmark::State& state) {
  const std::string path = std::filesystem::temp_directory_path() / "dunro_bench_register_window.db";
  std::filesystem::copy_file(bank_journal::Path(), path, std::filesystem::copy_options::overwrite_existing);
  {
    CppSQLite3DB db;
    db.open(path);
    RegisterWindow window(db, bank_journal::kBank);
    window.show();
    QApplication::processEvents();
    const std::int64_t id = window.Register().Rows()[window.Register().Rows().size() / 2].id;
    double amount = 10.0;
    for (auto _ : state) {
      state.PauseTiming();
      amount += 0.01;
      const FileChange change = bench::ChangeAmountUntold(db, id, amount);
      state.ResumeTiming();
      // What the write path tells once it has committed.
      db.hub().Publish(change);
      QApplication::processEvents();
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_RegisterWindowShowsAnEditInTheMiddle)->Unit(benchmark::kMillisecond);

}  // namespace
