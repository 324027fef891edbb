// SPDX-License-Identifier: GPL-3.0-or-later
// The balances over the big journal: a whole count (what the Cuentas page does
// when it is first shown), from the file or from the rows the journal list
// holds, and the update for one written transaction.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "accounts/account_cache.h"
#include "balances/balance_book.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/recorded_write.h"
#include "transactions/journal_currency.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"
#include "support/big_journal.h"

namespace {

void BM_BalancesCount500AccountsMillionTransactions(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(big_journal::Path());
  BalanceBook book;
  for (auto _ : state) {
    book.Recount(db);
    benchmark::DoNotOptimize(book.Find(1));
  }
  state.counters["accounts"] = static_cast<double>(book.size());
}
BENCHMARK(BM_BalancesCount500AccountsMillionTransactions)->Unit(benchmark::kMillisecond);

// The same count when 100,000 of the transactions kept the amount that arrived:
// what the Cuentas page waits for at its first showing.
void BM_BalancesCountMillionTransactions100kReceived(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(big_journal::WithReceivedPath());
  BalanceBook book;
  for (auto _ : state) {
    book.Recount(db);
    benchmark::DoNotOptimize(book.Find(1));
  }
  state.counters["accounts"] = static_cast<double>(book.size());
}
BENCHMARK(BM_BalancesCountMillionTransactions100kReceived)->Unit(benchmark::kMillisecond);

// The count from the file and from the list's rows over the same book, beside
// each other: 10,000 and 1,000,000 transactions.
void BM_BalancesCountFromFile(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(big_journal::PathOf(static_cast<int>(state.range(0))));
  BalanceBook book;
  for (auto _ : state) {
    book.Recount(db);
    benchmark::DoNotOptimize(book.Find(1));
  }
}
BENCHMARK(BM_BalancesCountFromFile)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);

// What the Cuentas page counts when the Transacciones page holds the whole
// journal: the accounts, currencies and received amounts from the file, the
// rows from memory.
void CountFromRows(benchmark::State& state, const std::string& path) {
  CppSQLite3DB db;
  db.openReadOnly(path);
  CAccountCache cache;
  cache.Reload(db);
  const std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, CurrentSeparators());
  BalanceBook book;
  for (auto _ : state) {
    if (!book.Recount(db, *rows)) state.SkipWithError("rows without numbers");
    benchmark::DoNotOptimize(book.Find(1));
  }
  state.counters["rows"] = static_cast<double>(rows->size());
}

void BM_BalancesCountFromJournalRows(benchmark::State& state) {
  CountFromRows(state, big_journal::PathOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BalancesCountFromJournalRows)->Arg(10000)->Arg(big_journal::kTransactions)->Unit(benchmark::kMillisecond);

void BM_BalancesCountFromJournalRows100kReceived(benchmark::State& state) {
  CountFromRows(state, big_journal::WithReceivedPath());
}
BENCHMARK(BM_BalancesCountFromJournalRows100kReceived)->Unit(benchmark::kMillisecond);

// The same count after a transaction was written and shown in the list (the
// Cuentas page recounts after a change of accounts or currencies): the check
// that the list holds the written row as the file does, then the count. On a
// copy of the big journal, which the writes change.
void BM_BalancesCountFromJournalRowsAfterAWrite(benchmark::State& state) {
  const std::string path = "/tmp/dunro_bench_journal_v1_balances_written.db";
  std::filesystem::copy_file(big_journal::Path(), path, std::filesystem::copy_options::overwrite_existing);
  {
    CppSQLite3DB db;
    db.open(path);
    db.execDML("PRAGMA synchronous = OFF");  // the writes are not what is timed
    CAccountCache cache;
    cache.Reload(db);
    JournalCurrency currency(db);
    currency.ReadStarted();
    const std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, CurrentSeparators());
    currency.ReadFinished();
    BalanceBook book;
    std::int64_t id = 1000;
    for (auto _ : state) {
      state.PauseTiming();
      id += 7919;
      {
        RecordedWrite write(db, "cambio");
        write.Touch(Table::Dunro, id);
        db.execDML("UPDATE DUNRO SET AMOUNT = AMOUNT + 0.01 WHERE ID = " + std::to_string(id));
        write.Commit();
      }
      const std::optional<JournalEntry> entry = LoadJournalEntry(db, id);
      rows->Replace(*rows->RowOfId(id), *entry, AccountListName(cache, entry->from), AccountListName(cache, entry->to));
      state.ResumeTiming();
      if (!currency.Current(*rows) || !book.Recount(db, *rows)) state.SkipWithError("the rows were not counted");
      benchmark::DoNotOptimize(book.Find(1));
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_BalancesCountFromJournalRowsAfterAWrite)->Unit(benchmark::kMillisecond);

// A changed amount between two accounts deep in the tree: both sides and
// everything above them.
void BM_BalancesUpdateForOneTransaction(benchmark::State& state) {
  CppSQLite3DB db;
  db.openReadOnly(big_journal::Path());
  BalanceBook book;
  book.Recount(db);
  const TransactionMove before{big_journal::kAccounts, big_journal::kAccounts - 1, 10.0};
  TransactionMove after = before;
  for (auto _ : state) {
    after.amount += 0.01;
    benchmark::DoNotOptimize(book.Apply(before, after));
  }
}
BENCHMARK(BM_BalancesUpdateForOneTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
