// SPDX-License-Identifier: GPL-3.0-or-later
// The Estadísticas page beside the Transacciones page that holds the journal:
// it sums the list's rows while they are the file's, and reads the file when
// they are not; either way it shows what the file gives.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QPushButton>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "accounts/account_model.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/stats_engine.h"
#include "stats/stats_from_store.h"
#include "stats/stats_view.h"
#include "stats/expense_breakdown.h"
#include "stats/ui/dlg_stats.h"
#include "stats/ui/stats_charts.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/undo_history.h"
#include "widgets/ui/grid.h"

namespace {

using G = StatsGrouping;

class StatsFromListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(dir.file("Dunro.db"));
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0), (2, 'USD', 'USD', 0, 1.0870000001)");
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Cuenta USA', 2, 0, 0), (0, 5, 'Comida', 1, 0, 1), (0, 6, 'Viajes', 2, 0, 1)");
    std::mt19937 random(11);
    std::uniform_int_distribution<int> day(1, 28), month(1, 12), account(1, 6), cents(1, 90000);
    for (int id = 1; id <= 300; ++id) {
      const int from = account(random);
      const int to = from % 6 + 1;
      char date[11];
      std::snprintf(date, sizeof date, "2024-%02d-%02d", month(random), day(random));
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", ?, " + std::to_string(from) + ", " +
                     std::to_string(to) + ", " + std::to_string(cents(random)) + " / 100.0, 'nota')",
                 {std::string(date)});
    }
    accounts = std::make_unique<AccountModel>(db);
    accounts->Reload();
    list = std::make_unique<CDunroDlg>(db, accounts->Cache());
    stats = std::make_unique<CDlgStats>(db, accounts->Cache());
    stats->SetCurrentJournal(list.get());
    db.hub().CheckOutside();
  }
  void TearDown() override {
    stats.reset();
    list.reset();
  }

  // Every grouping, without and with an account: the page's rows are the
  // engine's over the file.
  void ExpectThePageShowsTheFilesSums() {
    for (const char* account : {"", "Casa"})
      for (const G grouping : {G::Total, G::Dia, G::Mes, G::Ano, G::Todos}) {
        SCOPED_TRACE(std::string(GroupingName(grouping)) + " " + account);
        stats->AccountPicker()->SetText(QString::fromUtf8(account));
        stats->GroupingButton(grouping)->setChecked(true);
        stats->ProcessButton()->click();
        const StatsResult file = ComputeStats(db, accounts->Cache(), {"", "", account, "EUR", grouping});
        ASSERT_EQ(stats->Grid()->GetRowCount(), static_cast<int>(file.rows.size()) + 1);
        for (size_t i = 0; i < file.rows.size(); ++i) {
          const std::vector<std::string> cells = StatsRowCells(file.rows[i], CurrentSeparators());
          for (int column = 0; column < 4; ++column)
            ASSERT_EQ(stats->Grid()->GetItemTextUtf8(static_cast<int>(i) + 1, column), cells[column]) << i;
        }
        if (*account == '\0' && grouping == G::Mes) ExpectTheChartShowsTheFilesExpenses();
      }
  }
  // The expense chart's parts are those a chart given the engine's breakdown shows.
  void ExpectTheChartShowsTheFilesExpenses() {
    CStatsCharts& charts = *stats->Charts();
    charts.setCurrentIndex(CStatsCharts::kPeriodsTab);
    charts.setCurrentIndex(CStatsCharts::kExpensesTab);
    CStatsCharts reference;
    reference.resize(charts.size());
    reference.ShowExpenses(ComputeExpenses(db, accounts->Cache(), {"", "", "", "EUR", G::Mes}));
    ASSERT_FALSE(reference.SliceTip(0).isEmpty());
    for (int i = 0; !reference.SliceTip(i).isEmpty() || !charts.SliceTip(i).isEmpty(); ++i)
      EXPECT_EQ(charts.SliceTip(i), reference.SliceTip(i)) << i;
  }
  // The list's rows give the file's sums exactly.
  void ExpectTheListsRowsGiveTheFilesSums() {
    const JournalStore* store = list->CurrentStore();
    ASSERT_NE(store, nullptr);
    for (const G grouping : {G::Mes, G::Todos}) {
      const StatsInputs inputs{"", "", "", "EUR", grouping};
      const std::optional<StatsResult> fromList = ComputeStatsFromStore(db, accounts->Cache(), *store, inputs);
      ASSERT_TRUE(fromList);
      const StatsResult file = ComputeStats(db, accounts->Cache(), inputs);
      ASSERT_EQ(fromList->rows.size(), file.rows.size());
      for (size_t i = 0; i < file.rows.size(); ++i) {
        EXPECT_EQ(fromList->rows[i].outgoing, file.rows[i].outgoing);
        EXPECT_EQ(fromList->rows[i].incoming, file.rows[i].incoming);
      }
    }
  }

  const ScopedSeparators spanish{{",", "."}};
  TempDir dir;
  CppSQLite3DB db;
  UndoHistory history;
  ChangeSubscription undoListening{db.hub(), history};
  std::unique_ptr<AccountModel> accounts;
  std::unique_ptr<CDunroDlg> list;
  std::unique_ptr<CDlgStats> stats;
  RecordingPrompt prompt;
};

TEST_F(StatsFromListTest, TheListsRowsStandForTheFileOnlyWhileTheyAreItsRows) {
  // Read whole.
  ExpectTheListsRowsGiveTheFilesSums();
  ExpectThePageShowsTheFilesSums();

  // A new transaction is not among the list's rows until the list shows it.
  TransactionForm form{"05/03/2024", "12,30", 12.3, "Banco", "Comida", "nueva", "", std::nullopt};
  const JournalRow saved = SaveTransaction(db, form, std::nullopt, CurrentSeparators());
  EXPECT_EQ(list->CurrentStore(), nullptr);
  ExpectThePageShowsTheFilesSums();
  list->ShowTransactions({TransactionIdFromText(saved.id)});
  ExpectTheListsRowsGiveTheFilesSums();
  ExpectThePageShowsTheFilesSums();

  // A changed transaction: its new amount and date are not the list's until shown.
  const std::optional<JournalRow> shown = LoadJournalRow(db, accounts->Cache(), CurrentSeparators(), 5);
  ASSERT_TRUE(shown);
  const ChosenTransaction chosen = ChooseTransaction(db, *shown, accounts->Cache(), CurrentSeparators());
  TransactionForm changed{"30/11/2024", "777,77", 777.77, shown->from, shown->to, "cambiada", "", std::nullopt};
  SaveTransaction(db, changed, chosen, CurrentSeparators());
  EXPECT_EQ(list->CurrentStore(), nullptr);
  list->ShowTransactions({5});
  ExpectTheListsRowsGiveTheFilesSums();
  ExpectThePageShowsTheFilesSums();

  // Undone: the row is as it was in the file before it is in the list.
  const UndoOutcome undone = history.Undo(db);
  ASSERT_EQ(undone.result, UndoOutcome::Result::Done);
  EXPECT_EQ(list->CurrentStore(), nullptr);
  list->ShowTransactions(undone.change.Ids(Table::Dunro));
  ExpectTheListsRowsGiveTheFilesSums();

  // Another program's change names no rows: the list must be read again.
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("UPDATE DUNRO SET AMOUNT = AMOUNT + 1000 WHERE ID = 7");
  db.hub().CheckOutside();
  EXPECT_EQ(list->CurrentStore(), nullptr);
  ExpectThePageShowsTheFilesSums();
  list->ReloadKeepingView();
  ExpectTheListsRowsGiveTheFilesSums();
  ExpectThePageShowsTheFilesSums();
}

}  // namespace
