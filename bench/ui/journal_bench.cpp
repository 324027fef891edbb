#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"

namespace {

constexpr int kAccounts = 500;
constexpr int kTransactions = 100000;

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

CppSQLite3DB& Journal() {
  static CppSQLite3DB db;
  if (db.isOpen()) return db;
  SetCurrentSeparators({",", "."});
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  CppSQLite3Transaction transaction(db);
  db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (1, 'Peso', 'ARS', 1, 1.0)");
  for (int id = 1; id <= kAccounts; ++id)
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (0, " +
                   std::to_string(id) + ", ?, 0, 0, 1, 0, 0)",
               {"Cuenta número " + std::to_string(id)});
  std::mt19937 random(7);
  char date[16];
  for (int id = 1; id <= kTransactions; ++id) {
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + static_cast<int>(random() % 25),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS) VALUES (" +
                   std::to_string(id) + ", ?, " + std::to_string(1 + random() % kAccounts) + ", " +
                   std::to_string(1 + random() % kAccounts) + ", " + std::to_string(random() % 1000000) + ".25, ?)",
               {date, "compra en el almacén " + std::to_string(random() % 5000)});
  }
  transaction.commit();
  return db;
}

CDunroDlg& Page() {
  static CDunroDlg* page = nullptr;
  if (page == nullptr) {
    page = new CDunroDlg(Journal());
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
  for (auto _ : state) page.FilterField()->setText(QString::fromUtf8(texts[i++ % std::size(texts)]));
  page.FilterField()->clear();
  state.counters["VmHWM_MB"] = PeakResidentKb() / 1024.0;
}
BENCHMARK(BM_PageFilterKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
