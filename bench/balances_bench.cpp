// SPDX-License-Identifier: GPL-3.0-or-later
// The balances over the big journal: a whole count (what the Cuentas page does
// when it is first shown) and the update for one written transaction.

#include <benchmark/benchmark.h>

#include "balances/balance_book.h"
#include "data/cppsqlite3_db.h"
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
