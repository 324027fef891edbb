// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "picker/ui/tree_combo_box.h"
#include "register/account_register.h"
#include "register/entry_state.h"
#include "register/register_fixture.h"
#include "register/register_texts.h"
#include "register/state_writes.h"
#include "register/ui/register_window.h"
#include "support/scoped_separators.h"
#include "support/ui/recording_prompt.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/remark_edit.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"

namespace {

// Banco's register: Pan (-35,50), Nómina (+1.500,00), Alquiler (-1.234,56).
class RegisterEditTest : public ::testing::Test {
 protected:
  // Súper's name holds quotes, angle brackets, an ampersand and a percent sign, to show that
  // nothing takes them for markup or SQL. The doubled apostrophe is SQL's way of writing one, so
  // the tests look for a single one.
  void SetUp() override {
    FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                  "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                  " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Sueldo', 1, 1, 0), (0, 3, 'Súper \"<>&''%', 1, 0, 1)",
                  "INSERT INTO DUNRO VALUES (1, '2024-01-31', 2, 1, 1500, 'Nómina'),"
                  " (2, '2024-01-05', 1, 3, 35.5, 'Pan'), (3, '2024-02-01', 1, 3, 1234.56, 'Alquiler')"});
    window = std::make_unique<RegisterWindow>(db, 1);
  }
  QString Cell(int row, int column) const { return window->View()->model()->index(row, column).data().toString(); }
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < window->View()->model()->rowCount(); ++row) texts << Cell(row, column);
    return texts;
  }
  void Select(int row) { window->View()->setCurrentIndex(window->View()->model()->index(row, 0)); }
  int Selected() const { return window->View()->currentIndex().row(); }
  // The balances a fresh read of the file gives, to hold the window's moved rows against.
  std::vector<double> FreshBalances() {
    CAccountCache accounts;
    accounts.Reload(db);
    AccountRegister fresh;
    fresh.Load(db, accounts, 1);
    std::vector<double> balances;
    for (const RegisterRow& row : fresh.Rows()) balances.push_back(row.balance);
    return balances;
  }
  // Taken from the register behind the window, not from the view: full numbers, untouched by the
  // format of the cells.
  std::vector<double> WindowBalances() const {
    std::vector<double> balances;
    for (const RegisterRow& row : window->Register().Rows()) balances.push_back(row.balance);
    return balances;
  }

  const ScopedSeparators spanish{{",", "."}};
  RecordingPrompt prompt;
  CppSQLite3DB db;
  // Declared after the database, so the window is destroyed while that still exists.
  std::unique_ptr<RegisterWindow> window;
};

// Each case starts from a new book and window, acts through the window's own controls, and is then
// checked both against fixed texts and against a fresh read of the file.
TEST_F(RegisterEditTest, NewModifyAndDeleteMoveTheRunningBalanceAndShowTheRowSelected) {
  struct Case {
    const char* what;
    // An ASSERT that fails inside one of these leaves only the function itself, and the checks
    // after the call still run.
    std::function<void()> act;
    QStringList remarks;
    QStringList balances;
    int selected;
  };
  const Case cases[] = {
      {"a new one, from the register's account",
       [&] {
         // The click returns with the editor still open. Meanwhile the register's window is
         // disabled, so nothing else can be started from it.
         window->NewButton()->click();
         CDlgInfoAdd* editor = window->Editor();
         ASSERT_TRUE(editor != nullptr && editor->isVisible());
         EXPECT_FALSE(window->isEnabled());
         EXPECT_EQ(editor->FromPicker()->GetText(), "Banco");
         // 20 January puts the new row between Pan and Nómina, and its 12,50 lowers each balance
         // from there on: -48,00, then 1.452,00, then 217,44.
         editor->DateField()->SetText("20/1/2024");
         editor->ToPicker()->SetText("Súper \"<>&'%");
         editor->AmountField()->SetValue(12.5);
         editor->RemarkField()->SetRemark("Café");
         editor->OnOk();
       },
       {"Pan", "Café", "Nómina", "Alquiler"},
       {"-35,50", "-48,00", "1.452,00", "217,44"},
       1},
      {"Enter modifies the selected one",
       [&] {
         // Pan moves from first to last, as 2 February is after Alquiler's date. Every balance
         // changes: 1.500,00, then 265,44, then -969,12 with the new amount. The selection has to
         // follow the row to its new place.
         Select(0);
         QTest::keyClick(window->View(), Qt::Key_Return);
         CDlgInfoAdd* editor = window->Editor();
         ASSERT_TRUE(editor != nullptr && editor->isVisible());
         EXPECT_EQ(editor->AmountField()->Value(), 35.5);
         editor->AmountField()->SetValue(1234.56);
         editor->DateField()->SetText("2/2/2024");
         editor->OnOk();
       },
       {"Nómina", "Alquiler", "Pan"},
       {"1.500,00", "265,44", "-969,12"},
       2},
      {"Supr deletes the selected one after the question",
       [&] {
         // Without Nómina the balance after Alquiler is -35,50 - 1.234,56 = -1.270,06. The
         // selection stays at index 1, on the row that moved up.
         Select(1);
         prompt.answers = {true};
         QTest::keyClick(window->View(), Qt::Key_Delete);
         ASSERT_EQ(prompt.asked.size(), 1);
         EXPECT_TRUE(prompt.asked[0].contains("Nómina") || prompt.asked[0].contains("Sueldo"))
             << prompt.asked[0].toStdString();
       },
       {"Pan", "Alquiler"},
       {"-35,50", "-1.270,06"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window uses the database, so it has to go before that is closed and filled again.
    window.reset();
    db.close();
    prompt.asked.clear();
    SetUp();
    c.act();
    EXPECT_EQ(Column(kRegisterRemark), c.remarks);
    EXPECT_EQ(Column(kRegisterBalance), c.balances);
    // Compared exactly, without a tolerance: the balances the window holds after the change must
    // equal those of a new load to the last bit.
    EXPECT_EQ(WindowBalances(), FreshBalances());
    EXPECT_EQ(Selected(), c.selected);
    // Nothing is filtered, so the last balance in the list is also the account's.
    EXPECT_EQ(window->Summary()->text(), "Saldo: " + c.balances.back() + "    Conciliado: 0,00");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("\n").toStdString();
  }
}

TEST_F(RegisterEditTest, AReconciledTransactionAsksBeforeItIsChangedOrDeleted) {
  // Nómina is reconciled on Sueldo's side only: Banco's register shows no mark
  // and must still ask.
  WriteState(db, 1, 2, EntryState::None, EntryState::Reconciled);
  // The state was written past the window, so it has to read the book again before it can know of
  // it.
  window->Reload();
  ASSERT_EQ(Cell(1, kRegisterState), "");
  struct Case {
    const char* what;
    QPushButton* button;
    bool yes;
    bool editorShown;
    int rowsAfter;
  };
  // The order matters: the last case really deletes the row that the others need.
  const Case cases[] = {
      {"modify, no", window->ModifyButton(), false, false, 3},
      {"modify, yes", window->ModifyButton(), true, true, 3},
      {"delete, no", window->DeleteButton(), false, false, 3},
      {"delete, yes", window->DeleteButton(), true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.asked.clear();
    prompt.answers = {c.yes};
    Select(1);
    c.button->click();
    ASSERT_EQ(prompt.asked.size(), 1);
    // Only the end is compared, which leaves room for a text in front of the shared question.
    EXPECT_TRUE(prompt.asked[0].endsWith(kReconciledRowQuestion)) << prompt.asked[0].toStdString();
    // No editor yet and an editor that is hidden both count as not shown.
    const bool shown = window->Editor() != nullptr && window->Editor()->isVisible();
    EXPECT_EQ(shown, c.editorShown);
    // The window is disabled while its editor is open, and a disabled button ignores click(), so
    // the next case would do nothing if this one stayed open.
    if (shown) window->Editor()->OnCancel();
    EXPECT_EQ(window->View()->model()->rowCount(), c.rowsAfter);
  }
  // One not reconciled opens without a question.
  prompt.asked.clear();
  // Pan has no state on either side, so the question is tied to the transaction and not put before
  // every change.
  Select(0);
  window->ModifyButton()->click();
  EXPECT_TRUE(prompt.asked.isEmpty());
  ASSERT_TRUE(window->Editor()->isVisible());
  window->Editor()->OnCancel();
}

TEST_F(RegisterEditTest, ARowAnotherProgramChangedIsNotOpenedAndTheRegisterIsReadAgain) {
  // Written behind the window's back, as another program would.
  db.execDML("UPDATE DUNRO SET AMOUNT = 40 WHERE ID = 2");
  Select(0);
  window->ModifyButton()->click();
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].endsWith("La lista se ha vuelto a cargar.")) << prompt.told[0].toStdString();
  EXPECT_TRUE(window->Editor() == nullptr || !window->Editor()->isVisible());
  // The refusal comes with a reload: the cell shows the other program's amount, and the user can
  // try again from there.
  EXPECT_EQ(Cell(0, kRegisterCharge), "40,00");
}

}  // namespace
