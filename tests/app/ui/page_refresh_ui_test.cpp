// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <functional>

#include "accounts/account_store.h"
#include "accounts/ui/dlg_account_add.h"
#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "balances/ui/balance_columns.h"
#include "currencies/currency_entry.h"
#include "currencies/ui/cdlg_cur_add.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/recorded_write.h"
#include "data/stale_row.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"
#include "widgets/ui/page_refresh.h"

namespace {

// Runs `act` on the modal editor the next click opens; one it left open is
// cancelled, so a fault fails instead of hanging.
template <typename Editor>
void WhenModalOpens(std::function<void(Editor&)> act, bool* reached) {
  // The zero timer is set before the click because the click does not return while the modal
  // editor runs; the timer then fires inside the editor's own event loop. `reached` is a pointer
  // to the caller's flag, so it has to outlive the click.
  QTimer::singleShot(0, [act = std::move(act), reached] {
    auto* editor = qobject_cast<Editor*>(QApplication::activeModalWidget());
    // With no active modal of the expected type nothing runs and `reached` stays false, which the
    // caller's ASSERT_TRUE(reached) reports.
    if (editor == nullptr) return;
    *reached = true;
    // `act` normally ends the editor itself. If the editor is still visible afterwards, for
    // instance because it refused the input, the reject below lets the click return and the test's
    // own checks fail.
    act(*editor);
    if (editor->isVisible()) editor->reject();
  });
}

// The main window on screen with the real pages over a small file: Caja
// (Peso) and Banco (Dólar, 1000 pesos) pay into Gastos and its Colegio. Every
// page follows the change hub; what a write changes shows on the page on
// screen at once and on the others when they are next shown.
class PageRefreshUiTest : public ::testing::Test {
 protected:
  // The rows are written before the pages are built over the database, so the tests start from
  // them without a refresh. The refresh counters are connected last, after the window is shown,
  // and do not count what showing it caused.
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0), (2, 'Dólar', 'USD', 0, 1000.0)");
    // The first two columns are the parent and the account's own number: Colegio (4) hangs under
    // Gastos (3). Banco is the one account in currency 2, Dólar.
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0), (0, 2, 'Banco', 0, 0, 2, 0, 0),"
               " (0, 3, 'Gastos', 0, 0, 1, 0, 1), (3, 4, 'Colegio', 0, 0, 1, 0, 0)");
    // Caja pays 10 pesos to Gastos and Banco pays 2 dollars to Colegio, hence the balances -10,00
    // ARS and -2,00 USD expected below.
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 3, 10.0, 'libros'), (2, '2024-03-07', 2, 4, 2.0, 'cuota')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", false, {}});
    window->resize(900, 600);
    window->show();
    // The order must match the rows of the page list, since the same index is used for SwitchTo,
    // `refreshes` and the expected counts: 0 Transacciones, 1 Cuentas, 2 Monedas, 3 Estadísticas.
    const std::array<QWidget*, 4> shown = {pages->Transactions(), pages->Accounts(), pages->Currencies(),
                                          pages->Statistics()};
    for (std::size_t page = 0; page < shown.size(); ++page) {
      // The search stops at direct children, so a refresher belonging to a widget deeper inside
      // the page is not mistaken for the page's own.
      auto* refresh = shown[page]->findChild<CPageRefresh*>(QString(), Qt::FindDirectChildrenOnly);
      ASSERT_NE(refresh, nullptr) << page;
      QObject::connect(refresh, &CPageRefresh::refreshed, [this, page] { ++refreshes[page]; });
    }
  }

  void SwitchTo(int page) { window->PageList()->setCurrentRow(page); }
  void VisitEveryPage() {
    // Goes through the pages in order and ends on the last one, so a test that needs another page
    // on screen switches to it afterwards. Processing events lets work the pages have queued
    // finish before the counters are read or cleared.
    for (int page = 0; page < CMainPages::kPageCount; ++page) SwitchTo(page);
    QApplication::processEvents();
  }
  QTreeWidgetItem* TreeItem(const QString& name) const {
    // A name that is missing or found more than once gives null, so a duplicate left by a refresh
    // fails a test just as a lost account does.
    const QList<QTreeWidgetItem*> items =
        pages->Accounts()->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return items.size() == 1 ? items.front() : nullptr;
  }
  QString Saldo(const QString& name) const {
    const QTreeWidgetItem* item = TreeItem(name);
    return item ? item->text(CBalanceColumns::kOwnColumn) : QStringLiteral("?");
  }
  QString SelectedAccount() const {
    const QTreeWidgetItem* item = pages->Accounts()->SelectedItem();
    return item ? item->text(0) : QString();
  }
  // Row 0 is the header and column 4 the remark. The first row with that remark answers; "?" marks
  // that none has it.
  QString ListCell(const QString& remark, int column) const {
    const CGrid& list = *pages->Transactions()->Grid();
    for (int row = 1; row < list.GetRowCount(); ++row)
      if (list.GetItemText(row, 4) == remark) return list.GetItemText(row, column);
    return QStringLiteral("?");
  }
  // The total of Banco's row in the statistics, counted in `currency`.
  QString BancoTotal(const QString& currency) {
    // Sets the choices and presses the button each time, so the figure is worked out with the
    // rates stored at that moment and not read from an earlier result.
    CDlgStats& stats = *pages->Statistics();
    stats.AccountPicker()->SetText("Banco");
    stats.CurrencyList()->setCurrentText(currency);
    stats.ProcessButton()->click();
    return stats.Grid()->GetItemText(1, 3);
  }

  // Comma for decimals and point for thousands, as the expected texts are written. Declared first,
  // it is in force before the pages exist and until they are gone.
  const ScopedSeparators spanish{{",", "."}};
  RecordingPrompt prompt;
  TempDir dir;
  // The database is declared before the pages and the pages before the window, as each is built on
  // the one before; destruction then runs the other way round.
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
  std::array<int, 4> refreshes{};
};

TEST_F(PageRefreshUiTest, AnAccountStoredFromTheEditorShowsSelectedAndEverywhereItIsNamed) {
  // Quotes, angle brackets, the ampersand and "% 1" have a meaning in SQL, markup or format
  // strings; the name must come back unchanged in the tree and in the pickers.
  const QString odd = QStringLiteral("Tarjeta \"<>&'% 1");
  SwitchTo(1);
  // The account selected when New is clicked becomes the parent of the new one, which the check on
  // parent() below relies on.
  pages->Accounts()->Tree()->setCurrentItem(TreeItem("Banco"));
  bool reached = false;
  WhenModalOpens<CDlgAccountAdd>([&](CDlgAccountAdd& editor) {
    editor.NameField()->setText(odd);
    editor.OnOk();
  }, &reached);
  pages->Accounts()->NewButton()->click();
  ASSERT_TRUE(reached);
  QApplication::processEvents();  // the balances are counted
  ASSERT_NE(TreeItem(odd), nullptr);
  EXPECT_EQ(TreeItem(odd)->parent(), TreeItem("Banco"));
  EXPECT_EQ(SelectedAccount(), odd);
  // The account has no transactions yet, and it is in pesos although its parent Banco is in
  // dollars.
  EXPECT_EQ(Saldo(odd), "0,00 ARS");

  // A rename keeps the account's balance and its selection.
  pages->Accounts()->Tree()->setCurrentItem(TreeItem("Caja"));
  reached = false;
  WhenModalOpens<CDlgAccountAdd>([&](CDlgAccountAdd& editor) {
    editor.NameField()->setText("Caja chica");
    editor.OnOk();
  }, &reached);
  pages->Accounts()->ModifyButton()->click();
  ASSERT_TRUE(reached);
  QApplication::processEvents();
  EXPECT_EQ(SelectedAccount(), "Caja chica");
  EXPECT_EQ(Saldo("Caja chica"), "-10,00 ARS");
  EXPECT_EQ(Saldo("Banco"), "-2,00 USD");

  SwitchTo(0);
  // Column 1 is the paying account. Transacciones was off screen during the rename, so the new
  // name arrives with the switch to it.
  EXPECT_EQ(ListCell("libros", 1), "Caja chica");
  pages->Transactions()->OnNew();
  ASSERT_NE(pages->Transactions()->Editor(), nullptr);
  // SelectByName succeeds if the picker offers the name, so this shows that a newly opened editor
  // knows the account.
  EXPECT_TRUE(pages->Transactions()->Editor()->FromPicker()->SelectByName(odd));
  pages->Transactions()->Editor()->reject();
  SwitchTo(3);
  EXPECT_TRUE(pages->Statistics()->AccountPicker()->SelectByName(odd));
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

TEST_F(PageRefreshUiTest, AStoredCurrencyChangesTheConvertedFiguresWhereTheyShowNext) {
  SwitchTo(3);
  // Banco's -2 dollars at 1000 pesos each.
  ASSERT_EQ(BancoTotal("Peso"), "-2000,00");
  SwitchTo(2);
  CDlgCurrencies& currencies = *pages->Currencies();
  // Row 0 is the header, so row 2 is the second currency. The assertion below makes sure it is
  // Dólar before it is modified.
  currencies.Grid()->SelectRow(2);
  ASSERT_EQ(currencies.Grid()->GetItemText(2, 0), "Dólar");
  bool reached = false;
  WhenModalOpens<CDlgCurAdd>([&](CDlgCurAdd& editor) {
    editor.ConversionField()->SetText("1.234,56");
    editor.accept();
  }, &reached);
  currencies.ModifyButton()->click();
  ASSERT_TRUE(reached);
  // The row is looked up through the selection, so this also fails if the refresh moves the
  // selection to another currency.
  EXPECT_EQ(currencies.Grid()->GetItemText(currencies.SelectedRow(), 3), "1.234,5600");

  SwitchTo(3);
  // -2 × 1234,56 = -2469,12 with the new rate.
  EXPECT_EQ(BancoTotal("Peso"), "-2469,12");
  SwitchTo(0);
  pages->Transactions()->OnNew();
  CDlgInfoAdd* editor = pages->Transactions()->Editor();
  ASSERT_NE(editor, nullptr);
  editor->FromPicker()->SetText("Banco");
  editor->ToPicker()->SetText("Gastos");
  editor->AmountField()->SetValue(2.0);
  // A payment from a dollar account to a peso account fills in the amount received: 2 × 1234,56 /
  // 1 = 2469,12.
  EXPECT_DOUBLE_EQ(editor->ReceivedField()->GetValue(), 2469.12);
  editor->reject();
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// A write refreshes the page on screen at once and each other page it
// concerns once, when shown; its undo, which switches to the page where it
// shows, refreshes that page once for both.
TEST_F(PageRefreshUiTest, EachPageRefreshesOnceForAWriteAndOnceForItsUndo) {
  struct Case {
    const char* label;
    int from;  // the page on screen while it is written
    std::function<void()> write;
    std::array<int, 4> expected;  // Transacciones, Cuentas, Monedas, Estadísticas
  };
  // For the account, Transacciones counts 2: once for the write made while it is on screen and
  // once for the undo. Cuentas and Estadísticas count 1, as write and undo reach them together,
  // and Monedas does not depend on accounts. The currency concerns Monedas and Estadísticas,
  // neither on screen when it is written. A journal row triggers none of these refreshes.
  const Case cases[] = {
      {"an account stored", 0,
       [&] { InsertAccount(db, std::nullopt, AccountEntry{"Tarjeta", false, {}, "Peso", 0, 0}); },
       {2, 1, 0, 1}},
      {"a currency stored", 1,
       [&] {
         StoreCurrencyEntry(db, CurrencyEntry{"Dólar", "USD", false, 500.0},
                            {CurrencyTarget::kModifyMode, 2, ReadExactRow(db, Table::Currencies, 2)});
       },
       {0, 0, 1, 1}},
      {"a transaction stored", 1,
       [&] {
         // The write is recorded so that Undo has something to take back: row 9 is named before
         // the insert and the commit follows it.
         RecordedWrite write(db, "la transacción");
         write.Touch(Table::Dunro, 9);
         db.execDML("INSERT INTO DUNRO VALUES (9, '2024-03-09', 1, 4, 1.0, 'nueve')");
         write.Commit();
       },
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Shows the pages once to use up refreshes still pending from the case before, and clears the
    // counters after the last switch, so that what is counted belongs to this write and its undo.
    VisitEveryPage();
    SwitchTo(c.from);
    refreshes = {};
    c.write();
    pages->UndoKeys()->Undo();
    // Pages that were off screen refresh when shown, so they have to be visited before the counts
    // are compared.
    VisitEveryPage();
    EXPECT_EQ(refreshes, c.expected);
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// What the user looks at survives the refresh: the filter on Transacciones,
// the folders closed on Cuentas.
TEST_F(PageRefreshUiTest, ARefreshKeepsTheFilterAndTheClosedFolders) {
  SwitchTo(0);
  pages->Transactions()->FilterField()->setText("cuota");
  SwitchTo(1);
  // Gastos holds Colegio, so it is a folder that can be closed.
  TreeItem("Gastos")->setExpanded(false);
  InsertAccount(db, std::nullopt, AccountEntry{"Tarjeta", false, {}, "Peso", 0, 0});
  ASSERT_NE(TreeItem("Tarjeta"), nullptr);
  EXPECT_FALSE(TreeItem("Gastos")->isExpanded());

  SwitchTo(0);
  // Proves that the page really was refreshed; without it the filter could seem to survive because
  // nothing happened.
  EXPECT_EQ(refreshes[0], 1);
  EXPECT_EQ(pages->Transactions()->FilterField()->text(), "cuota");
  const CGrid& list = *pages->Transactions()->Grid();
  // The header and both transactions: the filter hides rows but does not remove them, so "libros"
  // is still counted.
  ASSERT_EQ(list.GetRowCount(), 3);
  for (int row = 1; row < list.GetRowCount(); ++row)
    EXPECT_EQ(list.IsRowHidden(row), list.GetItemText(row, 4) != "cuota") << row;
}

TEST_F(PageRefreshUiTest, TheStatisticsOfferTheCurrenciesThatNowExistKeepingTheChosenOne) {
  QComboBox* list = pages->Statistics()->CurrencyList();
  list->setCurrentText("Dólar");
  SwitchTo(2);
  // The empty target stores a new currency, and its number is kept for selecting it later.
  const std::int64_t real = StoreCurrencyEntry(db, CurrencyEntry{"Real", "BRL", false, 200.0}, {});
  SwitchTo(3);
  EXPECT_GE(list->findText("Real"), 0);
  EXPECT_EQ(list->currentText(), "Dólar");

  // Choosing the currency that is about to be deleted covers the other case: the choice cannot be
  // kept and the list falls back to its default.
  list->setCurrentText("Real");
  SwitchTo(2);
  ASSERT_TRUE(pages->Currencies()->SelectCurrency(real));
  // The deletion asks for confirmation, so the answer must be waiting before it starts.
  prompt.answers.push_back(true);
  pages->Currencies()->OnDeleteCurrency();
  SwitchTo(3);
  EXPECT_EQ(list->findText("Real"), -1);
  EXPECT_EQ(list->currentText(), "Peso");  // the default
}

TEST_F(PageRefreshUiTest, LeavingStatisticsClosesItsOpenPicker) {
  SwitchTo(3);
  CTreeComboBox* picker = pages->Statistics()->AccountPicker();
  picker->ToggleDropDown();
  // Makes sure the picker really is open; otherwise the checks after the switch would pass without
  // anything having been closed.
  ASSERT_EQ(CTreeComboBox::OpenPicker(), picker);
  SwitchTo(0);
  EXPECT_EQ(CTreeComboBox::OpenPicker(), nullptr);
  EXPECT_FALSE(picker->IsDropDownOpen());
}

}  // namespace
