// SPDX-License-Identifier: GPL-3.0-or-later
// The import dialog with a 10,000-row statement: opened (the guess, the
// reading and the preview) and then given its bank account (read and
// previewed again, duplicates and counter-accounts included), shown each time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "data/cppsqlite3_db.h"
#include "import/ui/dlg_import.h"
#include "import/ui/import_rows_model.h"
#include "picker/ui/tree_combo_box.h"
#include "support/statement_fixture.h"

namespace {

void BM_ImportDialogOpenAndChooseBank10000Rows(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "dunro_bench_import_dialog.db").string();
  std::filesystem::remove(path);
  CppSQLite3DB db;
  db.open(path);
  statement_bench::FillBankJournal(db, 50000);
  const std::string bytes = statement_bench::Csv(10000);
  for (auto _ : state) {
    CDlgImport dialog(db, "extracto.csv", bytes);
    dialog.show();
    dialog.BankPicker()->SelectByName("Banco");
    dialog.BankPicker()->SetText("Banco");
    QApplication::processEvents();
    if (dialog.Rows()->DuplicateCount() == 0) state.SkipWithError("no duplicates found");
  }
}
BENCHMARK(BM_ImportDialogOpenAndChooseBank10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
