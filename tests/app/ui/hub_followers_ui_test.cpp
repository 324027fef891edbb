// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "accounts/ui/dlg_account_add.h"
#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "balances/ui/balance_columns.h"
#include "currencies/currency_entry.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/stale_row.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"

namespace {

// The main window over a small file: Caja (Peso) and Banco (Dólar, 1000 pesos)
// pay into Gastos and its Colegio. What every write tells the change hub, the
// account cache and the balances hear, whichever page made it.
class HubFollowersUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0), (2, 'Dólar', 'USD', 0, 1000.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0), (0, 2, 'Banco', 0, 0, 2, 0, 0),"
               " (0, 3, 'Gastos', 0, 0, 1, 0, 1), (3, 4, 'Colegio', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 3, 10.0, 'libros'), (2, '2024-03-07', 2, 4, 2.0, 'cuota')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", false});
    window->resize(800, 600);
    window->show();
    SwitchTo(1);  // the balances are counted
  }

  void SwitchTo(int page) { window->PageList()->setCurrentRow(page); }
  std::string Saldo(const QString& name) const {
    const QList<QTreeWidgetItem*> items =
        pages->Accounts()->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return items.size() == 1 ? items.front()->text(CBalanceColumns::kOwnColumn).toStdString() : std::string("?");
  }
  int ListRowOf(const QString& remark) const {
    const CGrid& list = *pages->Transactions()->Grid();
    for (int row = 1; row < list.GetRowCount(); ++row)
      if (list.GetItemText(row, 4) == remark) return row;
    return 0;
  }
  double DollarFactor() const { return pages->AccountsModel().Cache().FindAccount(2)->CONV; }
  void SetDollarFactor(double factor) {
    CurrencyEntry entry{"Dólar", "USD", false, factor};
    StoreCurrencyEntry(db, entry, {CurrencyTarget::kModifyMode, 2, ReadExactRow(db, Table::Currencies, 2)});
  }

  const ScopedSeparators spanish{{",", "."}};
  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
};

TEST_F(HubFollowersUiTest, AModifiedTransactionMovesTheBalances) {
  ASSERT_EQ(Saldo("Banco"), "-2,00 USD");
  ASSERT_EQ(Saldo("Colegio"), "2.000,00 ARS");
  SwitchTo(0);
  pages->Transactions()->Grid()->SelectRow(ListRowOf("cuota"));
  pages->Transactions()->OnModify();
  CDlgInfoAdd* editor = pages->Transactions()->Editor();
  ASSERT_NE(editor, nullptr);
  editor->AmountField()->SetValue(3.0);
  editor->OnOk();
  SwitchTo(1);
  EXPECT_EQ(Saldo("Banco"), "-3,00 USD");
  EXPECT_EQ(Saldo("Colegio"), "3.000,00 ARS");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// Cuentas recounts from the journal the Transacciones page holds while that is
// the file's, and from the file after another program's change. A row put in
// behind the program's back, which no page was told of, shows which was read.
TEST_F(HubFollowersUiTest, ARecountReadsTheJournalTheWindowHoldsUntilAnotherProgramWrites) {
  db.execDML("INSERT INTO DUNRO VALUES (3, '2024-03-08', 1, 3, 5.0, 'a escondidas')");
  SetDollarFactor(500.0);  // every figure is counted again
  QApplication::processEvents();
  EXPECT_EQ(Saldo("Caja"), "-10,00 ARS");
  EXPECT_EQ(Saldo("Colegio"), "1.000,00 ARS");

  FileChange outside;
  outside.origin = ChangeOrigin::Outside;
  db.hub().Publish(outside);
  QApplication::processEvents();
  EXPECT_EQ(Saldo("Caja"), "-15,00 ARS");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

TEST_F(HubFollowersUiTest, StoringOrDeletingAnAccountOrACurrencyUpdatesThem) {
  // A currency's factor: every balance that converts through it.
  SetDollarFactor(500.0);
  QApplication::processEvents();
  EXPECT_EQ(Saldo("Colegio"), "1.000,00 ARS");

  // An account's currency: its own amounts read in the new one.
  QTreeWidget* tree = pages->Accounts()->Tree();
  tree->setCurrentItem(tree->findItems("Banco", Qt::MatchExactly | Qt::MatchRecursive).front());
  prompt.answers.push_back(true);  // the amounts are read in the new currency
  bool reached = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<CDlgAccountAdd*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    reached = true;
    editor->CurrencyList()->setCurrentText("Peso");
    editor->OnOk();
    if (editor->isVisible()) editor->reject();
  });
  pages->Accounts()->ModifyButton()->click();
  ASSERT_TRUE(reached);
  QApplication::processEvents();
  EXPECT_EQ(Saldo("Banco"), "-2,00 ARS");
  EXPECT_EQ(Saldo("Colegio"), "2,00 ARS");

  // An account deleted takes its transactions out of the others' balances.
  tree->setCurrentItem(tree->findItems("Colegio", Qt::MatchExactly | Qt::MatchRecursive).front());
  prompt.answers.push_back(true);
  pages->Accounts()->DeleteButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(Saldo("Banco"), "0,00 ARS");
  EXPECT_EQ(Saldo("Caja"), "-10,00 ARS");
}

TEST_F(HubFollowersUiTest, UndoOfACurrencyChangeReloadsTheFactors) {
  SetDollarFactor(500.0);
  EXPECT_DOUBLE_EQ(DollarFactor(), 500.0);
  pages->UndoKeys()->Undo();
  EXPECT_DOUBLE_EQ(DollarFactor(), 1000.0);
  QApplication::processEvents();
  EXPECT_EQ(Saldo("Colegio"), "2.000,00 ARS");
  pages->UndoKeys()->Redo();
  EXPECT_DOUBLE_EQ(DollarFactor(), 500.0);
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

}  // namespace
