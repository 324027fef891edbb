// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "app/ui/tray_not.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "data/number_separators.h"
#include "data/recorded_write.h"
#include "data/stale_row.h"
#include "picker/ui/combo_tree.h"
#include "picker/ui/tree_combo_box.h"
#include "register/ui/register_window.h"
#include "stats/ui/dlg_stats.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_list.h"

namespace {

// The main window with the real pages over a small file, its changes undone and
// redone with the keys, as a user would.
class UndoUiTest : public ::testing::Test {
 protected:
  // The separators are set before the file is opened and the pages are built, so figures read
  // "-2,00" whatever the machine's locale. The wait for the active window matters because the
  // tests send keys to the focused widget. If it fails, the ASSERT stops the test before its body
  // runs, and TearDown still restores the separators.
  void SetUp() override {
    m_separators = CurrentSeparators();
    SetCurrentSeparators({",", "."});
    OpenDatabase(db, path);
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0), (2, 'Libra', 'GBP', 0, 1500.0)");
    // Colegio (4) hangs under Gastos (3), so deleting Gastos must take Colegio with it. Caja (1)
    // and Banco (2) are separate top-level accounts.
    db.execDML(
        "INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0), (0, 2, 'Banco', 0, 0, 1, 0, 0),"
        " (0, 3, 'Gastos', 0, 0, 1, 0, 1), (3, 4, 'Colegio', 0, 0, 1, 0, 0)");
    // "comida" goes from Caja to Gastos, "retiro" from Banco to Caja and "cuota" from Banco to
    // Colegio. Deleting the Gastos branch therefore takes the first and the last and leaves
    // "retiro". These rows are written without a RecordedWrite, so a test starts with nothing to
    // undo.
    db.execDML(
        "INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 3, 10.0, 'comida'), (2, '2024-03-06', 2, 1, 5.0, 'retiro'),"
        " (3, '2024-03-07', 2, 4, 2.0, 'cuota')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", withTray, {}});
    window->resize(800, 600);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // The separators are shared by the whole process, so the ones found at the start go back for the
  // tests that follow.
  void TearDown() override { SetCurrentSeparators(m_separators); }

  // The tests rely on this order of pages: 0 transactions, 1 accounts (Cuentas), 2 currencies, 3
  // statistics.
  void SwitchTo(int page) { window->PageList()->setCurrentRow(page); }
  // The key goes to whichever widget has the focus, or to the window when none has. A test that
  // wants the key to come from a certain page must give one of its widgets the focus first.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, key, modifiers);
  }
  CGrid& List() const { return *pages->Transactions()->Grid(); }
  // Row 0 is the heading, so the rows start at 1; column 4 holds the remark. The order is that of
  // the list, which lets a test check the place of a row as well as its presence.
  QStringList Remarks() const {
    QStringList texts;
    for (int row = 1; row < List().GetRowCount(); ++row) texts << List().GetItemText(row, 4);
    return texts;
  }
  // Gives -1 when no row has the remark. The callers hand the result straight to SelectRow, so
  // they must ask for a remark that is listed.
  int RowOf(const QString& remark) const {
    for (int row = 1; row < List().GetRowCount(); ++row)
      if (List().GetItemText(row, 4) == remark) return row;
    return -1;
  }
  // The search is recursive because Colegio is a child item; a search of the top level alone would
  // miss it.
  bool TreeHas(const QString& name) const {
    return !pages->Accounts()->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
  }
  // The picker has a tree of its own, so it can be out of date while the Cuentas tree is right,
  // and is checked apart.
  bool StatsPickerHas(const QString& name) const {
    CTreeComboBox* picker = pages->Statistics()->AccountPicker();
    return !picker->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
  }
  QStringList CurrencyNames() const {
    QStringList names;
    CGrid& grid = *pages->Currencies()->Grid();
    for (int row = 1; row < grid.GetRowCount(); ++row) names << grid.GetItemText(row, 0);
    return names;
  }

  // Read in SetUp when the window is built, so a derived fixture has to change it in its
  // constructor.
  bool withTray = false;
  // Holds both sides of the dialogue: a test queues the answer to a question in `answers` before
  // the click that asks it, and reads in `told` the messages shown to the user.
  RecordingPrompt prompt;
  TempDir dir;
  // Initialised from `dir`, so it must stay declared after it. The members below also depend on
  // their order: they are destroyed from the last up, the window before the pages it refers to,
  // and the pages before the database.
  std::string path = dir.file("Dunro.db");
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;

 private:
  NumberSeparators m_separators;
};

TEST_F(UndoUiTest, DeletedBranchComesBackOnEveryPageAndGoesAgainOnRedo) {
  SwitchTo(1);
  pages->Accounts()->Tree()->setCurrentItem(
      pages->Accounts()->Tree()->findItems("Gastos", Qt::MatchExactly | Qt::MatchRecursive).front());
  // The answer is queued before the click, since the question is asked while the click is being
  // handled.
  prompt.answers.push_back(true);
  pages->Accounts()->DeleteButton()->click();
  // Puts the focus on this page's tree, so the undo key starts from Cuentas and not from the
  // button.
  pages->Accounts()->Tree()->setFocus();
  ASSERT_FALSE(TreeHas("Colegio"));

  Press(Qt::Key_Z);
  EXPECT_TRUE(TreeHas("Gastos") && TreeHas("Colegio"));
  EXPECT_TRUE(pages->Transactions()->AccountCache().FindAccount(4).has_value());
  // The other pages catch up as they are shown.
  SwitchTo(3);
  EXPECT_TRUE(StatsPickerHas("Colegio"));
  SwitchTo(0);  // the redo comes from another page
  EXPECT_EQ(Remarks(), (QStringList{"comida", "retiro", "cuota"}));

  List().setFocus();
  Press(Qt::Key_Y);
  // The tree is asked while the redo was pressed in the transactions list, so it has to follow a
  // change started elsewhere.
  EXPECT_FALSE(TreeHas("Gastos"));
  SwitchTo(0);
  // "retiro" runs between Banco and Caja and is the one movement that does not touch the deleted
  // branch.
  EXPECT_EQ(Remarks(), QStringList{"retiro"});
  SwitchTo(3);
  EXPECT_FALSE(StatsPickerHas("Colegio"));
  // An empty list means that neither the undo nor the redo was refused with a message.
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

TEST_F(UndoUiTest, TransactionRowsFollowUndoAndRedoInTheList) {
  List().setFocus();
  List().SelectRow(RowOf("retiro"));
  prompt.answers.push_back(true);
  pages->Transactions()->DeleteButton()->click();
  ASSERT_EQ(Remarks(), (QStringList{"comida", "cuota"}));

  Press(Qt::Key_Z);  // back in its place by date, selected, as a new row is
  EXPECT_EQ(Remarks(), (QStringList{"comida", "retiro", "cuota"}));
  // Row 1 is "comida" of 5 March, so "retiro" of 6 March is row 2. The grid and the page must
  // agree on the selection.
  EXPECT_EQ(List().GetSelectedRow(), 2);
  EXPECT_EQ(pages->Transactions()->SelectedRow(), 2);
  // Ctrl+Shift+Z is a second key for redo, beside Ctrl+Y.
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Remarks(), (QStringList{"comida", "cuota"}));

  // A change made through the editor's writer, moved to the end of the list by
  // its new date: its undo puts that row back in its place by date.
  const ChosenTransaction first{1, *ReadExactRow(db, Table::Dunro, 1), std::nullopt};
  // The date is typed day first: 08/03/2024 is 8 March, one day after "cuota", so the changed row
  // goes last. The writer is called directly and not through the page, hence the reload before the
  // list is compared.
  SaveTransaction(db, {"08/03/2024", "7", 7.0, "Caja", "Banco", "cambiada", "", std::nullopt}, first, CurrentSeparators());
  pages->Transactions()->ReloadList();
  ASSERT_EQ(Remarks(), (QStringList{"cuota", "cambiada"}));
  Press(Qt::Key_Z);
  EXPECT_EQ(Remarks(), (QStringList{"comida", "cuota"}));
  EXPECT_EQ(List().GetItemText(1, 0), "2024-03-05");
  // Column 2 is the destination account. The edit had made it Banco, so the undo must restore
  // every field and not just the date.
  EXPECT_EQ(List().GetItemText(1, 2), "Gastos");
  EXPECT_EQ(List().GetSelectedRow(), 1);
}

// No account uses Libra, so this delete touches one currency row and nothing else of the fixture.
TEST_F(UndoUiTest, DeletedCurrencyComesBackInTheListAndTheStatistics) {
  SwitchTo(2);
  CDlgCurrencies& currencies = *pages->Currencies();
  currencies.Grid()->SelectRow(2);
  prompt.answers.push_back(true);
  currencies.OnDeleteCurrency();
  ASSERT_EQ(CurrencyNames(), QStringList{"Peso"});
  currencies.Grid()->setFocus();

  Press(Qt::Key_Z);
  EXPECT_EQ(CurrencyNames(), (QStringList{"Peso", "Libra"}));
  EXPECT_EQ(currencies.Grid()->GetItemText(currencies.SelectedRow(), 0), "Libra");
  // Hidden, the statistics catch up when shown.
  SwitchTo(3);
  // findText gives -1 when the text is absent, so any index from 0 up means that Libra is offered
  // again.
  EXPECT_GE(pages->Statistics()->CurrencyList()->findText("Libra"), 0);
}

TEST_F(UndoUiTest, RefusedUndoSaysWhyAndShowsTheOtherProgramsRow) {
  List().setFocus();
  List().SelectRow(RowOf("retiro"));
  prompt.answers.push_back(true);
  pages->Transactions()->DeleteButton()->click();
  {
    // A second connection plays the other program. It takes ID 2, which the delete has just freed,
    // so the undo can't put "retiro" back without overwriting a row the user never saw here.
    CppSQLite3DB other;
    other.open(path);
    other.execDML("INSERT INTO DUNRO VALUES (2, '2024-04-01', 1, 2, 9.0, 'del otro programa')");
  }

  Press(Qt::Key_Z);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].startsWith("No se puede deshacer la eliminación de una transacción"))
      << prompt.told[0].toStdString();
  // The other program's row appears too, last by its date of 1 April: the refusal also refreshes
  // the list.
  EXPECT_EQ(Remarks(), (QStringList{"comida", "cuota", "del otro programa"}));
  // The refused change leaves the history, so it is not offered again.
  EXPECT_FALSE(pages->History().CanUndo());
}

// The items a menu offers, without the keys shown after a tab.
QStringList MenuTexts(QMenu& menu) {
  QStringList texts;
  // section() gives the part before the first tab, or the whole text when there is none. With the
  // separators left out, a test can compare the complete list of entries in order.
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section('\t', 0, 0);
  return texts;
}

TEST_F(UndoUiTest, AnUndoFromAnotherPageSwitchesToItsRowsAndNamesTheChange) {
  {
    // As the import writes a statement of Banco: one change of two movements.
    RecordedWrite write(db, "la importación de 2 movimientos");
    // Both IDs are named before the rows exist, so undoing the change means removing them.
    for (const std::int64_t id : {4, 5}) write.Touch(Table::Dunro, id);
    db.execDML(
        "INSERT INTO DUNRO VALUES (4, '2024-03-08', 2, 3, 4.0, 'luz'), (5, '2024-03-09', 1, 2, 6.0, 'sueldo')");
    write.Commit();
  }
  pages->Transactions()->ReloadList();
  std::unique_ptr<QMenu> listMenu(List().CreateContextMenu());
  EXPECT_TRUE(MenuTexts(*listMenu).contains("Deshacer importación de 2 movimientos"))
      << MenuTexts(*listMenu).join('|').toStdString();

  SwitchTo(2);
  pages->Currencies()->Grid()->setFocus();
  Press(Qt::Key_Z);
  EXPECT_EQ(window->PageList()->GetCurSel(), 0);
  EXPECT_TRUE(pages->Transactions()->isVisible());
  EXPECT_EQ(Remarks(), (QStringList{"comida", "retiro", "cuota"}));
  EXPECT_FALSE(window->Notice()->isHidden());
  // The notice says "en Banco" because that is the account the two movements share: "luz" leaves
  // it for Gastos and "sueldo" enters it from Caja.
  EXPECT_EQ(window->Notice()->text(), "Deshecho: importación de 2 movimientos en Banco · Ctrl+Y rehace");

  // The Cuentas list offers the redo, named, and no undo is left.
  SwitchTo(1);
  std::unique_ptr<QMenu> treeMenu(pages->Accounts()->CreateContextMenu());
  EXPECT_TRUE(MenuTexts(*treeMenu).contains("Rehacer importación de 2 movimientos"));
  // The import was the one recorded change, so once it is undone nothing remains to undo.
  EXPECT_FALSE(pages->UndoKeys()->UndoAction()->isEnabled());
  pages->UndoKeys()->RedoAction()->trigger();
  EXPECT_EQ(window->PageList()->GetCurSel(), 0);
  EXPECT_EQ(Remarks(), (QStringList{"comida", "retiro", "cuota", "luz", "sueldo"}));
  // With two rows back, the selection rests on the later one.
  EXPECT_EQ(List().GetItemText(List().GetSelectedRow(), 4), "sueldo");
  EXPECT_EQ(window->Notice()->text(), "Rehecho: importación de 2 movimientos en Banco · Ctrl+Z deshace");

  // A change of accounts is shown on Cuentas, named by its page.
  SwitchTo(0);
  pages->Accounts()->Tree()->setCurrentItem(
      pages->Accounts()->Tree()->findItems("Colegio", Qt::MatchExactly | Qt::MatchRecursive).front());
  prompt.answers.push_back(true);
  pages->Accounts()->DeleteButton()->click();
  // The focus goes back to the transactions list, so this undo has to change page by itself, from
  // 0 to 1.
  List().setFocus();
  Press(Qt::Key_Z);
  EXPECT_EQ(window->PageList()->GetCurSel(), 1);
  EXPECT_TRUE(TreeHas("Colegio"));
  // An ASSERT, because the next check reads through the pointer.
  ASSERT_NE(pages->Accounts()->Tree()->currentItem(), nullptr);
  EXPECT_EQ(pages->Accounts()->Tree()->currentItem()->text(0), "Colegio");
  EXPECT_EQ(window->Notice()->text(), "Deshecho: eliminación de la cuenta «Colegio» en Cuentas · Ctrl+Y rehace");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

// Cuentas not yet shown: the notice of an undo lays the pages out while the
// undo is being told, which counted the balances from the file before they
// heard it, and then moved them by it once more.
TEST_F(UndoUiTest, BalancesFirstShownAfterAnUndoAndARedoCountEachOnce) {
  // Reads column 1 of the account's item as the user sees it, with separators and currency. The
  // account must be in the tree, since front() is taken unchecked.
  const auto balance = [&](const QString& name) {
    return pages->Accounts()->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).front()->text(1);
  };
  List().setFocus();
  List().SelectRow(RowOf("retiro"));
  prompt.answers.push_back(true);
  pages->Transactions()->DeleteButton()->click();
  Press(Qt::Key_Z);
  // After the undo and the redo "retiro" is deleted again. Banco has paid the 2 of "cuota" and
  // Caja the 10 of "comida", hence -2 and -10. Moving Banco by the redo a second time would add
  // another 5 and show 3.
  Press(Qt::Key_Y);
  QApplication::processEvents();
  SwitchTo(1);
  QApplication::processEvents();
  EXPECT_EQ(balance("Banco"), "-2,00 ARS");
  EXPECT_EQ(balance("Caja"), "-10,00 ARS");

  // Undone again from Cuentas: the figures follow it.
  pages->Accounts()->Tree()->setFocus();
  Press(Qt::Key_Z);
  QApplication::processEvents();
  // The undo of a transaction switches to the transactions list, so Cuentas is chosen again.
  // "retiro" is back: Banco is at -2 - 5 = -7 and Caja at -10 + 5 = -5.
  SwitchTo(1);
  QApplication::processEvents();
  EXPECT_EQ(balance("Banco"), "-7,00 ARS");
  EXPECT_EQ(balance("Caja"), "-5,00 ARS");
}

// A name with "&" is shown in the menus as typed: the menu would take the
// "&" for a mnemonic, drop it and underline what follows.
TEST_F(UndoUiTest, TheMenusShowAnAmpersandInTheChangesName) {
  {
    // The row touched is an ordinary movement; what the test is about is the name, with its "&",
    // angle brackets, quotes and percent sign.
    RecordedWrite write(db, "la nueva cuenta «Caja <Ana> & 'Luis' 50%»");
    write.Touch(Table::Dunro, 4);
    db.execDML("INSERT INTO DUNRO VALUES (4, '2024-03-08', 2, 3, 4.0, 'luz')");
    write.Commit();
  }
  const QString undo = QString::fromUtf8("Deshacer nueva cuenta «Caja <Ana> & 'Luis' 50%»");
  const QString redo = QString::fromUtf8("Rehacer nueva cuenta «Caja <Ana> & 'Luis' 50%»");
  // Unless set apart, iconText is Qt's copy of the text with the mnemonic marks taken out. A lone
  // "&" in the text would be missing here, while a doubled one comes out as a single "&".
  EXPECT_EQ(pages->UndoKeys()->UndoAction()->iconText().section('\t', 0, 0), undo);
  pages->UndoKeys()->UndoAction()->trigger();
  EXPECT_EQ(pages->UndoKeys()->RedoAction()->iconText().section('\t', 0, 0), redo);
}

class UndoTrayUiTest : public UndoUiTest {
 protected:
  // The constructor runs before SetUp, which reads the flag when it builds the window.
  UndoTrayUiTest() { withTray = true; }
};

TEST_F(UndoTrayUiTest, TheTrayMenuUndoesTheNamedChange) {
  QMenu* tray = window->Tray()->Menu();
  ASSERT_NE(tray, nullptr);
  List().SelectRow(RowOf("retiro"));
  prompt.answers.push_back(true);
  pages->Transactions()->DeleteButton()->click();
  // Both entries stay in the menu in either state; the one with nothing to act on shows the bare
  // verb.
  EXPECT_EQ(MenuTexts(*tray), (QStringList{"Restore Dunro", "Deshacer eliminación de una transacción", "Rehacer"}));
  pages->UndoKeys()->UndoAction()->trigger();
  EXPECT_EQ(Remarks(), (QStringList{"comida", "retiro", "cuota"}));
  EXPECT_EQ(MenuTexts(*tray), (QStringList{"Restore Dunro", "Deshacer", "Rehacer eliminación de una transacción"}));
}

// The tray menu is out of the reach of a disabled window: while an editor is
// open an undo from there would change the rows it shows, or remove the
// account it names, under its entries.
TEST_F(UndoTrayUiTest, NeitherEditorLetsTheTrayMenuUndoUnderIt) {
  List().SelectRow(RowOf("retiro"));
  prompt.answers.push_back(true);
  pages->Transactions()->DeleteButton()->click();
  // Checked before any editor opens, so that the disabled action found later can be put down to
  // the editor.
  ASSERT_TRUE(pages->UndoKeys()->UndoAction()->isEnabled());
  pages->Accounts()->OpenRegister(2);
  RegisterWindow* bank = pages->Accounts()->OpenedRegister();
  ASSERT_NE(bank, nullptr);
  // Each case opens an editor through a different owner, the transactions page or Banco's
  // register, and returns the one that owner holds. The lambdas capture by reference and are
  // called within this test.
  const struct {
    const char* what;
    std::function<CDlgInfoAdd*()> open;
  } cases[] = {
      {"Transacciones", [&] { pages->Transactions()->OnNew(); return pages->Transactions()->Editor(); }},
      {"Banco's register", [&] { bank->OnNew(); return bank->Editor(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgInfoAdd* editor = c.open();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    EXPECT_FALSE(pages->UndoKeys()->UndoAction()->isEnabled());
    // Triggered although it is disabled: "retiro" must stay deleted while the editor is open.
    pages->UndoKeys()->UndoAction()->trigger();
    EXPECT_EQ(Remarks(), (QStringList{"comida", "cuota"}));
    // Cancelling writes nothing, so the same delete can be undone again, and the next case starts
    // from the state this one found.
    editor->OnCancel();
    EXPECT_TRUE(pages->UndoKeys()->UndoAction()->isEnabled());
    EXPECT_EQ(MenuTexts(*window->Tray()->Menu()),
              (QStringList{"Restore Dunro", "Deshacer eliminación de una transacción", "Rehacer"}));
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

TEST_F(UndoUiTest, TheFilterFieldKeepsCtrlZForItsOwnText) {
  List().SelectRow(RowOf("cuota"));
  prompt.answers.push_back(true);
  pages->Transactions()->DeleteButton()->click();
  QLineEdit* filter = pages->Transactions()->FilterField();
  filter->setFocus();
  QTest::keyClicks(filter, "ret");
  // With the focus in the field, the key undoes the typing: "ret" goes in one step. Had it reached
  // the page's undo, "cuota" would be back in the list and the history would be empty.
  Press(Qt::Key_Z);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(Remarks(), (QStringList{"comida", "retiro"}));
  EXPECT_TRUE(pages->History().CanUndo());
}

}  // namespace
