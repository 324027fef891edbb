// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"

namespace {

// The main window with the real pages over a small file: one currency, two
// accounts and one transaction between them.
class PageRefreshUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 2.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 2, 'Banco', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 2, 10.0, 'uno')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", true, {}});
    window->resize(800, 600);
    window->OnSize(800, 600);
  }

  void SwitchTo(int page) { window->PageList()->setCurrentRow(page); }
  int ListRows() const { return pages->Transactions()->Grid()->GetRowCount(); }

  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
};

TEST_F(PageRefreshUiTest, LeavingAccountsUnchangedRefreshesNothing) {
  SwitchTo(1);
  db.execDML("INSERT INTO DUNRO VALUES (2, '2024-03-06', 2, 1, 5.0, 'dos')");
  SwitchTo(0);
  EXPECT_EQ(ListRows(), 2);  // header and the first transaction only
}

TEST_F(PageRefreshUiTest, AfterAnAccountChangeEveryDepartureFromAccountsReloads) {
  SwitchTo(1);
  pages->Transactions()->SetAccountsChanged(true);
  db.execDML("INSERT INTO ACCOUNTS VALUES (0, 3, 'Tarjeta', 0, 0, 1, 0, 0)");
  db.execDML("INSERT INTO DUNRO VALUES (2, '2024-03-06', 2, 3, 5.0, 'dos')");
  SwitchTo(0);
  EXPECT_EQ(ListRows(), 3);
  EXPECT_TRUE(pages->Statistics()->AccountPicker()->SelectByName("Tarjeta"));

  // No further change: leaving Cuentas again still reloads.
  SwitchTo(1);
  db.execDML("INSERT INTO DUNRO VALUES (3, '2024-03-07', 3, 2, 1.0, 'tres')");
  SwitchTo(2);
  EXPECT_EQ(ListRows(), 4);
}

// The filter still reads its text after the reload: it still applies.
TEST_F(PageRefreshUiTest, AReloadKeepsTheFilterApplied) {
  SwitchTo(1);
  pages->Transactions()->SetAccountsChanged(true);
  auto* filter = pages->Transactions()->findChild<QLineEdit*>("1003");
  ASSERT_NE(filter, nullptr);
  filter->setText("no aparece");
  ASSERT_TRUE(pages->Transactions()->Grid()->IsRowHidden(1));
  db.execDML("INSERT INTO DUNRO VALUES (2, '2024-03-06', 2, 1, 5.0, 'no aparece')");
  SwitchTo(0);
  ASSERT_EQ(ListRows(), 3);
  EXPECT_TRUE(pages->Transactions()->Grid()->IsRowHidden(1));
  EXPECT_FALSE(pages->Transactions()->Grid()->IsRowHidden(2));
  EXPECT_EQ(filter->text(), "no aparece");
}

TEST_F(PageRefreshUiTest, ACurrencyChangeReloadsTheCacheOnceWhenLeavingCurrencies) {
  SwitchTo(2);
  CDlgCurrencies* currencies = pages->Currencies();
  // Peso is in use, so another program takes it away; the page finds it gone.
  db.execDML("DELETE FROM CURRENCIES WHERE ID = 1");
  currencies->Grid()->SelectRow(1);
  prompt.answers.push_back(true);
  currencies->OnDeleteCurrency();
  ASSERT_TRUE(currencies->CurrenciesChanged());
  ASSERT_TRUE(pages->Transactions()->AccountCache().FindAccount(1)->bHasCurrency);

  SwitchTo(3);
  EXPECT_FALSE(currencies->CurrenciesChanged());
  EXPECT_FALSE(pages->Transactions()->AccountCache().FindAccount(1)->bHasCurrency);

  // A second departure without a change reloads nothing.
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 2.0)");
  SwitchTo(2);
  SwitchTo(0);
  EXPECT_FALSE(pages->Transactions()->AccountCache().FindAccount(1)->bHasCurrency);
}

TEST_F(PageRefreshUiTest, TheStatisticsOfferTheCurrenciesThatNowExist) {
  QComboBox* list = pages->Statistics()->CurrencyList();
  ASSERT_EQ(list->count(), 1);
  SwitchTo(2);
  db.execDML("INSERT INTO CURRENCIES VALUES (2, 'Euro', 'EUR', 0, 3.0)");
  db.execDML("INSERT INTO CURRENCIES VALUES (3, 'Real', 'BRL', 0, 1.0)");
  // Peso is in use, so another program takes it away; the page finds it gone.
  db.execDML("DELETE FROM CURRENCIES WHERE ID = 1");
  pages->Currencies()->Grid()->SelectRow(1);
  prompt.answers.push_back(true);
  pages->Currencies()->OnDeleteCurrency();
  SwitchTo(3);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText(), "Euro");

  // The chosen currency is kept when it still exists.
  list->setCurrentIndex(1);
  SwitchTo(2);
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 2.0)");
  pages->Currencies()->Grid()->SelectRow(1);
  pages->Currencies()->OnDeleteCurrency();  // answered No: nothing changes
  SwitchTo(3);
  EXPECT_EQ(list->count(), 2);  // the new Peso is not there yet
  SwitchTo(2);
  pages->Currencies()->Grid()->SelectRow(1);
  prompt.answers.push_back(true);
  pages->Currencies()->OnDeleteCurrency();  // Euro goes
  SwitchTo(0);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0), "Peso");
  EXPECT_EQ(list->currentText(), "Real");
}

TEST_F(PageRefreshUiTest, LeavingStatisticsClosesItsOpenPicker) {
  SwitchTo(3);
  window->show();
  CTreeComboBox* picker = pages->Statistics()->AccountPicker();
  picker->ToggleDropDown();
  ASSERT_EQ(CTreeComboBox::OpenPicker(), picker);
  SwitchTo(0);
  EXPECT_EQ(CTreeComboBox::OpenPicker(), nullptr);
  EXPECT_FALSE(picker->IsDropDownOpen());
}

}  // namespace
