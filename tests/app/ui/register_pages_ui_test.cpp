// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPushButton>
#include <QKeySequence>
#include <QTableView>
#include <QTest>

#include "accounts/ui/dlg_tree.h"
#include "app/ui/dlg_main.h"
#include "app/ui/dunro_pages.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "picker/ui/tree_combo_box.h"
#include "register/entry_state.h"
#include "register/register_texts.h"
#include "register/state_writes.h"
#include "register/ui/register_window.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/dunro_dlg.h"
#include "transactions/ui/remark_edit.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"

namespace {

// The main window with the real pages and Banco's register open beside it.
class RegisterPagesUiTest : public ::testing::Test {
 protected:
  // Banco (1) pays Súper (2) twice: Pan on 5 March and Leche on 6 March. The register is opened
  // once the main window exists, and the assertion stops a test from going on without it.
  void SetUp() override {
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 2, 'Súper', 0, 0, 1, 0, 1)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 2, 10.0, 'Pan')");
    db.execDML("INSERT INTO DUNRO VALUES (2, '2024-03-06', 1, 2, 5.0, 'Leche')");
    pages = std::make_unique<CDunroPages>(db);
    window = std::make_unique<CDlgMain>(*pages, CDlgMain::Options{"dunro", true, {}});
    pages->Accounts()->OpenRegister(1);
    ASSERT_NE(Register(), nullptr);
  }
  // Asks the accounts page each time instead of keeping a pointer of its own.
  RegisterWindow* Register() const { return pages->Accounts()->OpenedRegister(); }
  CGrid& List() const { return *pages->Transactions()->Grid(); }
  // Row 0 is the header, so a result above 0 means the remark is listed and -1 that it is not.
  int ListRowOf(const QString& remark) const {
    for (int row = 1; row < List().GetRowCount(); ++row)
      if (List().GetItemText(row, 4) == remark) return row;
    return -1;
  }
  // Reads the model behind the view in row order, so a comparison also checks the order of the
  // entries.
  QStringList RegisterRemarks() const {
    QStringList remarks;
    const QAbstractItemModel* model = Register()->View()->model();
    for (int row = 0; row < model->rowCount(); ++row) remarks << model->index(row, kRegisterRemark).data().toString();
    return remarks;
  }
  // Fills the editor and saves through OnOk. The date is 7 March, later than the two rows of the
  // fixture, so what is saved here comes after them in the register.
  static void Fill(CDlgInfoAdd& editor, const QString& remark) {
    editor.DateField()->SetText("7/3/2024");
    editor.FromPicker()->SetText("Banco");
    editor.ToPicker()->SetText("Súper");
    editor.AmountField()->SetValue(2.5);
    editor.RemarkField()->SetRemark(remark);
    editor.OnOk();
  }

  const ScopedSeparators spanish{{",", "."}};
  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;
  std::unique_ptr<CDunroPages> pages;
  std::unique_ptr<CDlgMain> window;
};

TEST_F(RegisterPagesUiTest, ATransactionSavedInEitherWindowShowsInTheOther) {
  // Saves from the register first and looks in the Transacciones list; the second half goes the
  // other way.
  Register()->OnNew();
  ASSERT_NE(Register()->Editor(), nullptr);
  // The same editor as on Transacciones, "Programar…" included.
  EXPECT_FALSE(Register()->Editor()->ScheduleButton()->isHidden());
  Fill(*Register()->Editor(), "Café \"<>&'%");
  ASSERT_GT(ListRowOf("Café \"<>&'%"), 0);
  // 2.5 is shown with two decimals and a comma. The text is trimmed because padding in the cell
  // does not matter here.
  EXPECT_EQ(List().GetItemText(ListRowOf("Café \"<>&'%"), 3).trimmed(), "2,50");

  pages->Transactions()->OnNew();
  ASSERT_NE(pages->Transactions()->Editor(), nullptr);
  Fill(*pages->Transactions()->Editor(), "Fruta");
  // Both new entries carry the same date and stand in the order in which they were saved.
  EXPECT_EQ(RegisterRemarks(), (QStringList{"Pan", "Leche", "Café \"<>&'%", "Fruta"}));
  EXPECT_EQ(List().GetRowCount(), 5);  // the header and four, each once
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

TEST_F(RegisterPagesUiTest, TheTransaccionesPageAsksBeforeChangingOrDeletingAReconciledTransaction) {
  // Marks transaction 2, Leche, as reconciled in account 1, Banco. Pan keeps no state and serves
  // as the counterexample at the end.
  WriteState(db, 2, 1, EntryState::None, EntryState::Reconciled);
  struct Case {
    const char* what;
    bool deleting;
    bool yes;
    bool editorShown;
    bool listedAfter;
  };
  // The confirmed deletion must stay last, since the other cases need Leche in the list. When the
  // answer is no, neither an editor opens nor a row goes.
  const Case cases[] = {
      {"modify, no", false, false, false, true},
      {"modify, yes", false, true, true, true},
      {"delete, no", true, false, false, true},
      {"delete, yes", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Questions and answers start afresh for each case, so the count below covers this case alone.
    prompt.asked.clear();
    prompt.answers = {c.yes};
    List().SelectRow(ListRowOf("Leche"));
    if (c.deleting)
      pages->Transactions()->DeleteButton()->click();
    else
      pages->Transactions()->ModifyButton()->click();
    // Deleting asks one question too, not two: the warning about reconciled rows is the end of the
    // deletion's own text.
    ASSERT_EQ(prompt.asked.size(), 1);
    EXPECT_TRUE(prompt.asked[0].endsWith(kReconciledRowQuestion)) << prompt.asked[0].toStdString();
    CDlgInfoAdd* editor = pages->Transactions()->Editor();
    // The page may still hold an editor from an earlier case that has been closed, so a pointer
    // alone does not show that one opened.
    const bool shown = editor != nullptr && editor->isVisible();
    EXPECT_EQ(shown, c.editorShown);
    // An open editor would hold the page and spoil the next case.
    if (shown) editor->OnCancel();
    EXPECT_EQ(ListRowOf("Leche") > 0, c.listedAfter);
  }
  // Pan is not reconciled: only the deletion's own question.
  prompt.asked.clear();
  // Found by its remark, as the deletion above has changed the rows of the list.
  List().SelectRow(ListRowOf("Pan"));
  pages->Transactions()->DeleteButton()->click();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_FALSE(prompt.asked[0].contains(kReconciledRowQuestion));
}

// Either editor holds both windows until it closes: the register's, left
// beside a usable main window, let the user delete its account, open the same
// transaction in Transacciones' editor (whose save the register's then
// refused as "another program's" change) or end the program with its entries.
TEST_F(RegisterPagesUiTest, EitherEditorHoldsBothWindowsUntilItCloses) {
  // The checks on isVisible() and close() mean something only with the window on screen.
  window->show();
  const struct {
    const char* what;
    bool fromRegister;
    bool save;
  } cases[] = {
      {"register, cancelled", true, false},
      {"register, saved", true, true},
      {"Transacciones, cancelled", false, false},
      {"Transacciones, saved", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fromRegister)
      Register()->OnNew();
    else
      pages->Transactions()->OnNew();
    CDlgInfoAdd* editor = c.fromRegister ? Register()->Editor() : pages->Transactions()->Editor();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    // Takes buttons from the transactions page, the accounts page and the register, so both
    // windows are covered whichever one opened the editor.
    for (const QPushButton* button : {pages->Transactions()->ModifyButton(), pages->Accounts()->DeleteButton(),
                                      Register()->NewButton(), Register()->ModifyButton()})
      EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    // close() gives false when the window refuses to close, which it must while the editor is
    // open.
    EXPECT_FALSE(window->close());
    // Transacciones' editor needs nothing of the register, which may close.
    if (c.fromRegister) EXPECT_FALSE(Register()->close());
    EXPECT_TRUE(window->isVisible());
    // The refused close must leave the editor open as well, with what was typed in it.
    ASSERT_TRUE(editor->isVisible());
    // The label of the case becomes the remark, so each saved transaction can be told apart in the
    // register afterwards.
    if (c.save)
      Fill(*editor, c.what);
    else
      editor->OnCancel();
    EXPECT_FALSE(editor->isVisible());
    // Checked after saving and after cancelling, since either way of closing the editor has to
    // release both windows.
    EXPECT_TRUE(pages->Transactions()->ModifyButton()->isEnabled());
    EXPECT_TRUE(pages->Accounts()->DeleteButton()->isEnabled());
    EXPECT_TRUE(Register()->NewButton()->isEnabled());
    // A cancelled editor must leave no entry behind, and a saved one must show in the register
    // whichever window it came from.
    EXPECT_EQ(RegisterRemarks().contains(c.what), c.save);
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}


// The register is a window of its own: the main window's keys did not reach it,
// so a state set or a reconciliation finished there could not be undone from it.
TEST_F(RegisterPagesUiTest, AChangeMadeInTheRegisterIsUndoneThereWithTheKeys) {
  Register()->show();
  Register()->activateWindow();
  // Key shortcuts go to the active window, so the test waits until the register is that window
  // before it sends keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Register()));
  QTableView* view = Register()->View();
  view->setFocus();
  // The first row is Pan, transaction 1, whose state in Banco is read below.
  view->setCurrentIndex(view->model()->index(0, 0));
  // Space takes the entry from no state to Cleared, which is the change undone and redone below.
  QTest::keyClick(view, Qt::Key_Space);
  ASSERT_EQ(ReadState(db, 1, 1), EntryState::Cleared);

  struct Step {
    QKeyCombination keys;
    bool mainWindowHeld;  // by an editor: nothing may change under it
    EntryState after;
  };
  // The steps build on one another. While the main window is held, Ctrl+Z leaves Cleared in place,
  // and the same keys right afterwards undo it, so the refused attempt did not use up the undo.
  // Redo answers to Ctrl+Shift+Z and to Ctrl+Y.
  const Step steps[] = {
      {Qt::CTRL | Qt::Key_Z, false, EntryState::None},
      {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, false, EntryState::Cleared},
      {Qt::CTRL | Qt::Key_Z, true, EntryState::Cleared},
      {Qt::CTRL | Qt::Key_Z, false, EntryState::None},
      {Qt::CTRL | Qt::Key_Y, false, EntryState::Cleared},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(QKeySequence(step.keys).toString().toStdString() + (step.mainWindowHeld ? " held" : ""));
    // Disabling the main window stands for an editor holding it, without having to open one.
    window->setEnabled(!step.mainWindowHeld);
    QTest::keyClick(view, step.keys.key(), step.keys.keyboardModifiers());
    // Reads the stored state instead of the view, so a change that was merely drawn would not
    // pass.
    EXPECT_EQ(ReadState(db, 1, 1), step.after);
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('\n').toStdString();
}

}  // namespace
