#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/schema.h"
#include "transactions/account_cache.h"
#include "transactions/journal_filter.h"
#include "transactions/journal_rows.h"

namespace {

constexpr int kAccounts = 500;
constexpr int kTransactions = 100000;

// Peak resident memory of this process in kB, from /proc.
long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// 500 accounts and 100,000 transactions with dates, amounts and remarks spread out.
CppSQLite3DB& Journal() {
  static CppSQLite3DB db;
  if (db.isOpen()) return db;
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  CppSQLite3Transaction transaction(db);
  db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (1, 'Peso', 'ARS', 1, 1.0)");
  for (int id = 1; id <= kAccounts; ++id)
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (" +
                   std::to_string(id > 20 ? (id % 20) + 1 : 0) + ", " + std::to_string(id) + ", ?, 0, 0, 1, 0, 0)",
               {"Cuenta número " + std::to_string(id)});
  std::mt19937 random(7);
  char date[16];
  for (int id = 1; id <= kTransactions; ++id) {
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + static_cast<int>(random() % 25),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    const int from = 1 + static_cast<int>(random() % kAccounts);
    const int to = 1 + static_cast<int>(random() % kAccounts);
    const std::string amount = std::to_string(random() % 1000000) + "." + std::to_string(random() % 100);
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS) VALUES (" +
                   std::to_string(id) + ", ?, " + std::to_string(from) + ", " + std::to_string(to) + ", " + amount +
                   ", ?)",
               {date, "compra en el almacén " + std::to_string(random() % 5000)});
  }
  transaction.commit();
  return db;
}

const NumberSeparators kSpanish{",", "."};

void BM_LoadJournal(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  for (auto _ : state) {
    std::vector<JournalRow> rows = LoadJournal(db, cache, kSpanish);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_LoadJournal)->Unit(benchmark::kMillisecond);

// What the page does at a reload besides the grid: rows plus their filter texts.
void BM_LoadJournalWithFilterTexts(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  JournalFilter filter;
  for (auto _ : state) {
    std::vector<JournalRow> rows = LoadJournal(db, cache, kSpanish);
    filter.Assign(rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_LoadJournalWithFilterTexts)->Unit(benchmark::kMillisecond);

// One keystroke: the texts are ready, each row is searched once.
void BM_FilterKeystroke(benchmark::State& state) {
  CppSQLite3DB& db = Journal();
  CAccountCache cache;
  cache.Reload(db);
  JournalFilter filter;
  filter.Assign(LoadJournal(db, cache, kSpanish));
  const char* texts[] = {"a", "al", "alm", "almacén 12", "2007-03", "número 49"};
  size_t i = 0;
  for (auto _ : state) {
    std::vector<bool> hidden = filter.HiddenRows(texts[i++ % std::size(texts)]);
    benchmark::DoNotOptimize(hidden);
  }
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
