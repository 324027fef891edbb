// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "accounts/ui/dlg_account_add.h"
#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "balances/ui/balance_columns.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "picker/ui/combo_tree.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"

namespace {

// The main window with the real pages over a small household file: two
// currencies, four accounts (Caja has the shortcut Ctrl+C) and three
// transactions, driven page by page as a user would.
class CrossPageUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0)");
    db.execDML("INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 1000.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 2, 67, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 2, 'Banco', 0, 0, 2, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 3, 'Gastos', 0, 0, 1, 0, 1)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (3, 4, 'Colegio', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 3, 10.0, 'EDUCACIÓN')");
    db.execDML("INSERT INTO DUNRO VALUES (2, '2024-03-06', 2, 1, 5.0, 'retiro')");
    db.execDML("INSERT INTO DUNRO VALUES (3, '2024-03-07', 2, 4, 2.0, 'cuota')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", true, {}});
    window->resize(800, 600);
    window->OnSize(800, 600);
    // On screen: a hidden page catches up with the file only when shown.
    window->show();
  }

  void SwitchTo(int page) { window->PageList()->setCurrentRow(page); }
  CGrid& List() const { return *pages->Transactions()->Grid(); }
  QStringList ListColumn(int column) const {
    QStringList texts;
    for (int row = 1; row < List().GetRowCount(); ++row) texts << List().GetItemText(row, column);
    return texts;
  }
  int ListRowOf(const QString& remark) const {
    for (int row = 1; row < List().GetRowCount(); ++row)
      if (List().GetItemText(row, 4) == remark) return row;
    return -1;
  }

  void SelectAccount(const QString& name) {
    QTreeWidget* tree = pages->Accounts()->Tree();
    const QList<QTreeWidgetItem*> items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    tree->setCurrentItem(items.front());
  }
  // Presses a button that runs a modal editor, and works the editor once it is up.
  template <typename Editor>
  void WithModal(QPushButton* button, std::function<void(Editor&)> work) {
    bool reached = false;
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<Editor*>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      reached = true;
      work(*editor);
      if (editor->isVisible()) editor->reject();
    });
    button->click();
    EXPECT_TRUE(reached);
  }

  static void PressShortcut(CTreeComboBox* picker, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    picker->Edit()->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(picker->Edit(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(picker->Edit(), &release);
  }
  static bool PickerHas(CTreeComboBox* picker, const QString& name) {
    return !picker->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
  }

  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
};

TEST_F(CrossPageUiTest, DeletingAnAccountDropsItsTransactionsAndItsPickerEntries) {
  SwitchTo(1);
  SelectAccount("Gastos");  // with its sub-account Colegio
  prompt.answers.push_back(true);
  pages->Accounts()->DeleteButton()->click();
  ASSERT_EQ(prompt.asked.size(), 1);

  SwitchTo(0);
  EXPECT_EQ(ListColumn(4), QStringList{"retiro"});
  SwitchTo(3);
  CTreeComboBox* picker = pages->Statistics()->AccountPicker();
  EXPECT_FALSE(PickerHas(picker, "Gastos"));
  EXPECT_FALSE(PickerHas(picker, "Colegio"));
  EXPECT_TRUE(PickerHas(picker, "Banco"));
  pages->Statistics()->FromField()->SetText("01/03/2024");
  pages->Statistics()->ToField()->SetText("31/03/2024");
  pages->Statistics()->ProcessButton()->click();
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
  EXPECT_TRUE(pages->Statistics()->LeftOutLabel()->text().isEmpty());
}

// The statistics picker showed an account that the Cuentas page then renamed
// or deleted: it follows a rename by the account's ID, and empties only when
// the account is gone (showing its name would look like a choice while the run
// quietly counts every account).
TEST_F(CrossPageUiTest, TheStatisticsPickerFollowsARenameAndEmptiesWhenTheAccountIsGone) {
  struct Case {
    const char* chosen;
    std::function<void()> change;
    const char* shown;
  };
  const Case cases[] = {
      {"Banco",
       [&] {
         SelectAccount("Banco");
         WithModal<CDlgAccountAdd>(pages->Accounts()->ModifyButton(), [](CDlgAccountAdd& account) {
           account.NameField()->setText("Banco Sur");
           account.OnOk();
         });
       },
       "Banco Sur"},
      {"Colegio",
       [&] {
         SelectAccount("Colegio");
         prompt.answers.push_back(true);
         pages->Accounts()->DeleteButton()->click();
       },
       ""},
      {"Caja", [] {}, "Caja"},
  };
  CTreeComboBox* picker = pages->Statistics()->AccountPicker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    SwitchTo(3);
    ASSERT_TRUE(picker->SelectByName(c.chosen));
    picker->CommitSelection();
    ASSERT_EQ(picker->GetText(), c.chosen);
    SwitchTo(1);
    c.change();
    SwitchTo(3);
    EXPECT_EQ(picker->GetText(), QString::fromUtf8(c.shown));
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// The editor was used before the rename; its pickers and shortcut table must
// follow, both for a new transaction and for a changed one.
TEST_F(CrossPageUiTest, ARenamedAccountReachesTheTransactionEditor) {
  pages->Transactions()->OnNew();
  CDlgInfoAdd* editor = pages->Transactions()->Editor();
  ASSERT_NE(editor, nullptr);
  editor->OnCancel();

  SwitchTo(1);
  SelectAccount("Caja");
  WithModal<CDlgAccountAdd>(pages->Accounts()->ModifyButton(), [](CDlgAccountAdd& account) {
    account.NameField()->setText("Efectivo");
    account.OnOk();
  });
  ASSERT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
  SwitchTo(0);
  EXPECT_EQ(ListColumn(1), (QStringList{"Efectivo", "Banco", "Banco"}));

  struct Case {
    const char* how;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Nuevo", [&] { pages->Transactions()->OnNew(); }},
      {"Modificar",
       [&] {
         List().SelectRow(ListRowOf("retiro"));
         pages->Transactions()->OnModify();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.open();
    ASSERT_TRUE(editor->isVisible());
    for (CTreeComboBox* picker : {editor->FromPicker(), editor->ToPicker()}) {
      EXPECT_TRUE(PickerHas(picker, "Efectivo"));
      EXPECT_FALSE(PickerHas(picker, "Caja"));
    }
    if (std::string(c.how) == "Modificar") {
      EXPECT_EQ(editor->ToPicker()->GetText(), "Efectivo");
    }
    PressShortcut(editor->FromPicker(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(editor->FromPicker()->GetText(), "Efectivo");
    editor->OnCancel();
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

TEST_F(CrossPageUiTest, ACurrencyInUseGoneLeavesItsTransactionsOutOfTheStatistics) {
  SwitchTo(2);
  CDlgCurrencies* currencies = pages->Currencies();
  int dollarRow = -1;
  for (int row = 1; row < currencies->Grid()->GetRowCount(); ++row)
    if (currencies->Grid()->GetItemText(row, 0) == "Dólar") dollarRow = row;
  ASSERT_GT(dollarRow, 0);
  currencies->Grid()->SelectRow(dollarRow);
  currencies->DeleteButton()->click();
  EXPECT_TRUE(prompt.asked.isEmpty());
  // Banco uses it, so the program keeps it; a file can still lose it to another program.
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told.front().startsWith("No se puede eliminar la moneda «Dólar»: la usa 1 cuenta («Banco»)"))
      << prompt.told.front().toStdString();
  prompt.told.clear();
  db.execDML("DELETE FROM CURRENCIES WHERE NAME = 'Dólar'");
  pages->AccountsModel().Reload();

  SwitchTo(3);
  CDlgStats* stats = pages->Statistics();
  stats->CurrencyList()->setCurrentIndex(stats->CurrencyList()->findText("Peso"));
  ASSERT_GE(stats->CurrencyList()->currentIndex(), 0);
  stats->FromField()->SetText("01/03/2024");
  stats->ToField()->SetText("31/03/2024");
  stats->ProcessButton()->click();
  ASSERT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
  // Banco (in dollars) is the source of transactions 2 and 3.
  EXPECT_TRUE(stats->LeftOutLabel()->text().startsWith("2 transacciones no se han sumado porque su cuenta de "
                                                       "origen no tiene moneda"))
      << stats->LeftOutLabel()->text().toStdString();

  // The account editor shows Banco without a currency rather than slipping it
  // into another one; an unchanged save keeps it without one.
  SwitchTo(1);
  SelectAccount("Banco");
  WithModal<CDlgAccountAdd>(pages->Accounts()->ModifyButton(), [&](CDlgAccountAdd& account) {
    EXPECT_EQ(account.NameField()->text(), "Banco");
    EXPECT_EQ(account.CurrencyList()->currentIndex(), -1);
    account.OnOk();
  });
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
  EXPECT_EQ(db.execScalar("SELECT ID_CUR FROM ACCOUNTS WHERE NAME = 'Banco'"), 0);
}

// A table gone under the program: each action reports the database's message
// and leaves the program able to go on.
TEST_F(CrossPageUiTest, ADatabaseErrorInAnActionIsShownAndTheProgramGoesOn) {
  // What each action says; the pages shown would each say it too.
  window->hide();
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("DROP TABLE DUNRO");

  pages->Transactions()->OnNew();
  CDlgInfoAdd* editor = pages->Transactions()->Editor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  editor->DateField()->SetText("05/03/2024");
  editor->FromPicker()->SetText("Caja");
  editor->ToPicker()->SetText("Banco");
  editor->AmountField()->SetValue(3.0);
  editor->OnOk();
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].contains("no such table")) << prompt.told[0].toStdString();
  EXPECT_TRUE(editor->isVisible());  // the entries are kept
  editor->OnCancel();
  EXPECT_TRUE(window->isEnabled());

  // Deleting an account with transactions fails all or nothing.
  SwitchTo(1);
  SelectAccount("Caja");
  prompt.answers.push_back(true);
  pages->Accounts()->DeleteButton()->click();
  ASSERT_EQ(prompt.told.size(), 2);
  EXPECT_TRUE(prompt.told[1].contains("no such table")) << prompt.told[1].toStdString();
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM ACCOUNTS WHERE NAME = 'Caja'"), 1);
  EXPECT_NE(pages->Accounts()->SelectedItem(), nullptr);

  // With the table back, the program works on.
  other.execDML("CREATE TABLE DUNRO (ID INTEGER PRIMARY KEY, ID_DATE TEXT, ACCOUNT_FROM INTEGER, "
                "ACCOUNT_TO INTEGER, AMOUNT REAL, OBS TEXT)");
  SwitchTo(0);
  pages->Transactions()->OnNew();
  editor->DateField()->SetText("05/03/2024");
  editor->FromPicker()->SetText("Caja");
  editor->ToPicker()->SetText("Banco");
  editor->AmountField()->SetValue(3.0);
  editor->OnOk();
  EXPECT_EQ(prompt.told.size(), 2) << prompt.told.join('|').toStdString();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO"), 1);
}

TEST_F(CrossPageUiTest, TheFilterFindsAccentedTextInAnyCase) {
  struct Case {
    const char* typed;
    QStringList shown;
  };
  const Case cases[] = {
      {"educación", {"EDUCACIÓN"}},
      {"EDUCACIÓN", {"EDUCACIÓN"}},
      {"Educación", {"EDUCACIÓN"}},
      {"educacion", {"EDUCACIÓN"}},  // accents aside, as people type
      {"EDUCACION", {"EDUCACIÓN"}},
      {"banco", {"retiro", "cuota"}},
      {"", {"EDUCACIÓN", "retiro", "cuota"}},
  };
  QLineEdit* filter = pages->Transactions()->FilterField();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    filter->setText(QString::fromUtf8(c.typed));
    QStringList shown;
    for (int row = 1; row < List().GetRowCount(); ++row)
      if (!List().IsRowHidden(row)) shown << List().GetItemText(row, 4);
    EXPECT_EQ(shown, c.shown);
  }
}

// The Cuentas balances follow every change made in the program, and what
// another program wrote once the page is shown again.
// The main window is disabled while the transaction editor is up, which takes
// the focus from the button that opened it. Closing the editor must give it
// back: left on the page list, the next Escape or Enter closes the program.
TEST_F(CrossPageUiTest, ClosingTheTransactionEditorGivesTheFocusBackToItsButton) {
  window->show();
  window->activateWindow();
  struct Case {
    const char* how;
    std::function<void(CDlgInfoAdd&)> close;
  };
  const Case cases[] = {
      {"Cancelar", [](CDlgInfoAdd& editor) { editor.OnCancel(); }},
      {"Aceptar",
       [](CDlgInfoAdd& editor) {
         editor.DateField()->SetText("08/03/2024");
         editor.FromPicker()->SetText("Caja");
         editor.ToPicker()->SetText("Banco");
         editor.AmountField()->SetValue(1.0);
         editor.OnOk();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    QPushButton* opener = pages->Transactions()->NewButton();
    opener->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(opener, Qt::LeftButton);
    CDlgInfoAdd* editor = pages->Transactions()->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    c.close(*editor);
    ASSERT_FALSE(editor->isVisible());
    EXPECT_TRUE(window->isEnabled());
    ASSERT_EQ(window->focusWidget(), opener);
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

TEST_F(CrossPageUiTest, TheBalancesFollowEveryChange) {
  const ScopedSeparators spanish({",", "."});
  const auto cell = [&](const QString& name, int column) {
    const QList<QTreeWidgetItem*> items =
        pages->Accounts()->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return items.size() == 1 ? items.front()->text(column).toStdString() : std::string("?");
  };
  const auto saldo = [&](const QString& name) { return cell(name, CBalanceColumns::kOwnColumn); };
  const auto total = [&](const QString& name) { return cell(name, CBalanceColumns::kTotalColumn); };

  // The list shows its amounts with the separators in force, as it would have
  // from the start of a Spanish run.
  pages->Transactions()->ReloadList();
  // Caja got 5 USD (5000 ARS) and paid 10; Banco paid 5 and 2 USD.
  window->show();
  SwitchTo(1);
  EXPECT_EQ(pages->Accounts()->Tree()->headerItem()->text(CBalanceColumns::kTotalColumn), "Total (ARS)");
  EXPECT_EQ(saldo("Caja"), "4.990,00 ARS");
  EXPECT_EQ(saldo("Banco"), "-7,00 USD");
  EXPECT_EQ(total("Gastos"), "2.010,00");

  SwitchTo(0);
  pages->Transactions()->OnNew();
  CDlgInfoAdd* editor = pages->Transactions()->Editor();
  editor->DateField()->SetText("08/03/2024");
  editor->FromPicker()->SetText("Caja");
  editor->ToPicker()->SetText("Colegio");
  editor->AmountField()->SetValue(100.0);
  editor->OnOk();
  List().SelectRow(ListRowOf("retiro"));
  prompt.answers.push_back(true);
  pages->Transactions()->OnDelete();
  SwitchTo(1);
  EXPECT_EQ(saldo("Caja"), "-110,00 ARS");
  EXPECT_EQ(saldo("Banco"), "-2,00 USD");
  EXPECT_EQ(total("Gastos"), "2.110,00");
  EXPECT_EQ(saldo("Colegio"), "2.100,00 ARS");

  // The program refuses to delete a currency in use; another program does not.
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("DELETE FROM CURRENCIES WHERE NAME = 'Dólar'");
  SwitchTo(0);
  SwitchTo(1);
  EXPECT_EQ(saldo("Banco"), "—");
  // Banco's 2 USD can no longer be converted, so Colegio keeps only the 100.
  EXPECT_EQ(saldo("Colegio"), "100,00 ARS");

  other.execDML("INSERT INTO DUNRO VALUES (9, '2024-03-09', 1, 3, 1.0, 'otro programa')");
  SwitchTo(0);
  SwitchTo(1);
  EXPECT_EQ(saldo("Caja"), "-111,00 ARS");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

}  // namespace
