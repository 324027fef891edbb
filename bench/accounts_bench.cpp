#include <benchmark/benchmark.h>

#include <string>

#include "accounts/account_branch.h"
#include "accounts/account_checks.h"
#include "accounts/account_tree_rows.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"

namespace {

// 10,000 accounts: 100 at the top, 9 below each, 10 below each of those
// (100 + 900 + 9,000), with 50,000 transactions among them.
void FillAccounts(CppSQLite3DB& db) {
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("BEGIN");
  int id = 0;
  const auto add = [&](int parent) {
    ++id;
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
                   std::to_string(parent) + ", " + std::to_string(id) + ", ?, 0, 0, 1, 0, 0)",
               {"Cuenta " + std::to_string(id)});
    return id;
  };
  for (int top = 0; top < 100; ++top) {
    const int a = add(0);
    for (int mid = 0; mid < 9; ++mid) {
      const int b = add(a);
      for (int leaf = 0; leaf < 10; ++leaf) add(b);
    }
  }
  for (int t = 1; t <= 50000; ++t)
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(t) + ", '2024-03-05', " + std::to_string(t % id + 1) +
               ", " + std::to_string((t * 7) % id + 1) + ", 1.00, '')");
  db.execDML("COMMIT");
}

void BM_LoadAccountTreeRows(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  FillAccounts(db);
  for (auto _ : state) benchmark::DoNotOptimize(LoadAccountTreeRows(db));
}
BENCHMARK(BM_LoadAccountTreeRows)->Unit(benchmark::kMillisecond);

void BM_CheckAccountEntry(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  FillAccounts(db);
  for (auto _ : state) benchmark::DoNotOptimize(CheckAccountEntry(db, "Nueva", KeyCombo{3, 116}, 5));
}
BENCHMARK(BM_CheckAccountEntry)->Unit(benchmark::kMicrosecond);

// Deletes a top-level branch of 100 accounts from 10,000, with its transactions.
void BM_DeleteAccountBranch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CppSQLite3DB db;
    db.open(":memory:");
    FillAccounts(db);
    state.ResumeTiming();
    benchmark::DoNotOptimize(DeleteAccountBranch(db, 1));
  }
}
BENCHMARK(BM_DeleteAccountBranch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
