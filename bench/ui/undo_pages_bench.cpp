// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Z on the program over a lifetime journal (1,000,000 transactions): the
// delete of a branch of three accounts holding about 12,000 transactions undone
// from Transacciones, the rows put back, Cuentas shown with the branch (tree and
// account cache), and the user back on Transacciones with the whole list read
// anew, as the user waits for it. The statistics catch up when next shown.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "accounts/account_branch.h"
#include "app/command_line.h"
#include "app/startup.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "data/cppsqlite3_db.h"
#include "res/ui/fonts.h"
#include "support/big_journal.h"
#include "support/started_program.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"
#include "undo/undo_history.h"

namespace fs = std::filesystem;

namespace {

// The deletion question's count when what it told is not the point: as many
// transactions as the branch may hold.
BranchContents AllOfIt() { return {0, std::numeric_limits<std::int64_t>::max()}; }

// Cuenta 276 with its two sub-accounts.
constexpr std::int64_t kBranchRoot = 276;

using bench::WaitUntil;

void BM_UndoBranchDeleteOnThePages(benchmark::State& state) {
  static const bool fontSet = (QApplication::setFont(DialogFont()), true);
  (void)fontSet;
  const fs::path folder = fs::temp_directory_path() / ("dunro-undo-pages-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string file = (folder / "Dunro.db").string();
  fs::copy_file(big_journal::Path(), file, fs::copy_options::overwrite_existing);
  {
    CppSQLite3DB db;
    if (!PrepareDatabase(db, ParseCommandLine({"/opt/dunro/dunro", "--db", file})).empty())
      throw std::runtime_error("database did not open");
    CDunroPages pages(db, JournalStart::Full);
    CDlgMain dialog(pages, CDlgMain::Options{"dunro", false, {}});
    dialog.resize(1100, 800);
    dialog.show();
    WaitUntil([&] { return !pages.Transactions()->ListLoading(); });
    const int before = db.execScalar("SELECT COUNT(*) FROM DUNRO");
    for (auto _ : state) {
      state.PauseTiming();
      // The pages hear the delete from the change hub.
      DeleteAccountBranch(db, ReadShownBranch(db, kBranchRoot), AllOfIt());
      WaitUntil([&] { return !pages.Transactions()->ListLoading(); });
      state.ResumeTiming();
      pages.UndoKeys()->Undo();
      dialog.ShowPage(0);
      WaitUntil([&] { return !pages.Transactions()->ListLoading(); });
    }
    if (db.execScalar("SELECT COUNT(*) FROM DUNRO") != before) state.SkipWithError("rows not back");
    state.counters["transactions"] = db.execScalar(
        "SELECT COUNT(*) FROM DUNRO WHERE ACCOUNT_FROM IN (276, 327, 370) OR ACCOUNT_TO IN (276, 327, 370)");
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_UndoBranchDeleteOnThePages)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
