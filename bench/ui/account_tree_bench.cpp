#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "accounts/ui/dlg_tree.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "transactions/account_cache_owner.h"

namespace {

class BenchTransactions : public CAccountCacheOwner {
 public:
  void ReloadAccountCache() override {}
  const CAccountCache& AccountCache() const override { return m_cache; }
  void SetAccountsChanged(bool) override {}
  bool AccountsChanged() const override { return false; }

 private:
  CAccountCache m_cache;
};

// 10,000 accounts: 100 at the top, 9 below each, 10 below each of those.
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
  db.execDML("COMMIT");
}

// The page opening: reading the accounts and filling the tree, all expanded.
void BM_FillTree10000(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  FillAccounts(db);
  BenchTransactions transactions;
  for (auto _ : state) {
    CDlgTree page(db, transactions);
    benchmark::DoNotOptimize(&page);
  }
}
BENCHMARK(BM_FillTree10000)->Unit(benchmark::kMillisecond);

// The same, shown and laid out once, as the user first sees it.
void BM_FillAndShowTree10000(benchmark::State& state) {
  CppSQLite3DB db;
  db.open(":memory:");
  FillAccounts(db);
  BenchTransactions transactions;
  for (auto _ : state) {
    CDlgTree page(db, transactions);
    page.resize(800, 600);
    page.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
  }
}
BENCHMARK(BM_FillAndShowTree10000)->Unit(benchmark::kMillisecond);

}  // namespace
