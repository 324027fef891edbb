// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "data/cppsqlite3_db.h"
#include "data/date_text.h"
#include "register/entry_state.h"
#include "register/reconcile_session.h"
#include "register/register_texts.h"
#include "register/state_writes.h"
#include "register/ui/reconcile_dialog.h"
#include "register/ui/reconcile_rows_model.h"
#include "register/ui/register_window.h"
#include "register/ui/statement_end_memory.h"
#include "register/register_fixture.h"
#include "support/scoped_separators.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"

namespace {

// A window whose reconciliation dialog is answered by the test.
class TestRegisterWindow : public RegisterWindow {
 public:
  using RegisterWindow::RegisterWindow;
  // Set by a test before it presses the reconcile button. Left empty, the dialog is closed without
  // anything done in it.
  std::function<void(ReconcileDialog&)> answer;

 protected:
  // The test's function works on the dialog directly and returns, so no dialog waits for a user.
  // What it did, such as pressing the finish button, is for the window to handle afterwards.
  void RunReconcile(ReconcileDialog& dialog) override {
    if (answer) answer(dialog);
  }
};

// Banco's register over three transactions, in a window whose dialogs and questions are answered
// by the test. The settings folder, the separators and the database are declared before the window
// and so outlast it.
class RegisterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                  "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                  " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Sueldo', 1, 1, 0), (0, 3, 'Súper \"<>&''%', 1, 0, 1)",
                  "INSERT INTO DUNRO VALUES (1, '2024-01-31', 2, 1, 1500, 'Nómina'),"
                  " (2, '2024-01-05', 1, 3, 35.5, 'Pan'), (3, '2024-02-01', 1, 3, 1234.56, 'Alquiler')"});
    // The user's settings, where an import leaves the statement's end, in a folder of this test.
    ASSERT_TRUE(settingsDir.isValid());
    // The path counts for settings objects made from here on, so it is set before the window
    // exists.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    window = std::make_unique<TestRegisterWindow>(db, 1);
  }
  QString Cell(int row, int column) const {
    return window->View()->model()->index(row, column).data().toString();
  }

  const ScopedSeparators spanish{{",", "."}};
  QTemporaryDir settingsDir;
  RecordingPrompt prompt;
  CppSQLite3DB db;
  std::unique_ptr<TestRegisterWindow> window;
};

TEST_F(RegisterWindowTest, ShowsTheRowsOldestFirstWithTheBalanceAndTheNewestSelected) {
  QAbstractItemModel* model = window->View()->model();
  ASSERT_EQ(model->rowCount(), 3);
  // The apostrophe doubled in the SQL is a single one in the name, and the cell shows the name as
  // it is stored.
  EXPECT_EQ(Cell(0, kRegisterOther), "Súper \"<>&'%");
  EXPECT_EQ(Cell(0, kRegisterCharge), "35,50");
  EXPECT_EQ(Cell(1, kRegisterCredit), "1.500,00");
  // -35,50 + 1.500,00 - 1.234,56, in the order of the dates and not of the IDs.
  EXPECT_EQ(Cell(2, kRegisterBalance), "229,94");
  EXPECT_EQ(window->View()->currentIndex().row(), 2);
  EXPECT_EQ(window->Summary()->text(), "Saldo: 229,94    Conciliado: 0,00");
  EXPECT_EQ(window->windowTitle(), "Extracto — Banco");
}

// Cuenta nómina lies below Banco and Hucha below that, so the letters have to find accounts one
// and two levels down as well as at the top.
TEST_F(RegisterWindowTest, TypingAnAccountsFirstLettersReachesItAtAnyDepth) {
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
             " (1, 4, 'Cuenta nómina', 1, 0, 0), (4, 5, 'Hucha', 1, 0, 0)");
  const struct {
    const char* typed;
    const char* title;
  } cases[] = {{"h", "Extracto — Hucha"}, {"c", "Extracto — Cuenta nómina"}, {"s", "Extracto — Sueldo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new window each time: it reads the accounts just added, starts at Banco again, and the
    // letter typed for one case does not join the one before.
    window = std::make_unique<TestRegisterWindow>(db, 1);
    auto* picker = window->findChild<QComboBox*>("registerAccount");
    ASSERT_NE(picker, nullptr);
    QTest::keyClicks(picker, c.typed);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
  }
}

TEST_F(RegisterWindowTest, SpaceMarksARowClearedAndAReconciledOneAsksFirst) {
  window->View()->setCurrentIndex(window->View()->model()->index(1, 0));
  QTest::keyClick(window->View(), Qt::Key_Space);
  EXPECT_EQ(Cell(1, kRegisterState), "C");
  // The file is checked as well as the cell, since the mark has to be written and not only shown.
  EXPECT_EQ(ReadState(db, 1, 1), EntryState::Cleared);
  // Only Nómina is cleared, so the cleared balance is its 1.500,00 alone, without Pan's charge.
  EXPECT_EQ(window->Summary()->text(), "Saldo: 229,94    Conciliado: 1.500,00");
  QTest::keyClick(window->View(), Qt::Key_Space);
  EXPECT_EQ(Cell(1, kRegisterState), "");

  WriteState(db, 2, 1, EntryState::None, EntryState::Reconciled);
  window->Reload();
  // The answers are used in order. The first no leaves the R as it was, the second yes lets the
  // toggle through.
  prompt.answers = {false, true};
  window->ToggleState(0);
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], kReconciledRowQuestion);
  EXPECT_EQ(Cell(0, kRegisterState), "R");
  window->ToggleState(0);
  // Undoing a reconciled row takes it back one step to cleared, not all the way to none.
  EXPECT_EQ(Cell(0, kRegisterState), "C");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("\n").toStdString();
}

// The filter looks at the texts on screen: SÚPER finds the two rows with that other account, and
// 1.234 finds the grouped amount 1.234,56. An empty filter shows all three.
TEST_F(RegisterWindowTest, TheJournalsFilterIgnoresCaseAndAccents) {
  const struct {
    const char* typed;
    int rows;
  } cases[] = {{"nomina", 1}, {"SÚPER", 2}, {"1.234", 1}, {"", 3}, {"ninguna", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    window->Filter()->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(window->View()->model()->rowCount(), c.rows);
  }
  // The balance stays the one over every row.
  window->Filter()->setText("alquiler");
  // Alquiler is now the only row, yet its balance still includes the two hidden ones.
  EXPECT_EQ(Cell(0, kRegisterBalance), "229,94");
}

TEST_F(RegisterWindowTest, ConciliarFinishesAtADifferenceOfZero) {
  window->answer = [](ReconcileDialog& dialog) {
    // The end date decides which rows are offered: Alquiler, of 1 February, is left out and two
    // remain.
    dialog.EndDate()->SetText("31/01/2024");
    dialog.StatementBalance()->SetValue(1464.5);
    ASSERT_EQ(dialog.Rows()->model()->rowCount(), 2);
    EXPECT_FALSE(dialog.FinishButton()->isEnabled());
    dialog.Tick(0, true);
    // The statement less what is ticked: 1.464,50 - (-35,50) = 1.500,00. Ticking Nómina takes the
    // rest away.
    EXPECT_EQ(dialog.Difference()->text(), "1.500,00");
    dialog.Tick(1, true);
    EXPECT_EQ(dialog.Difference()->text(), "0,00");
    ASSERT_TRUE(dialog.FinishButton()->isEnabled());
    dialog.FinishButton()->click();
  };
  // The click returns only after the answer has run, so the checks below see the finished
  // reconciliation.
  window->ReconcileButton()->click();
  EXPECT_EQ(Cell(0, kRegisterState), "R");
  EXPECT_EQ(Cell(1, kRegisterState), "R");
  // After the end date, so neither offered nor marked.
  EXPECT_EQ(Cell(2, kRegisterState), "");
  EXPECT_EQ(window->Summary()->text(),
            "Saldo: 229,94    Conciliado: 1.464,50    Última conciliación: 31/01/2024");
}

// A balance the field cannot read was taken as 0: with nothing ticked it
// finished a reconciliation at a balance never typed, and with rows ticked it
// offered to settle a difference against it.
TEST_F(RegisterWindowTest, ABalanceThatDoesNotReadFinishesNothing) {
  struct Case {
    const char* what;
    std::optional<double> value;  // none: the text below as typed
    bool otherSeparator;          // "12.50" where the comma is the decimal one, "12,50" where the point is
    bool ticked;                  // both January rows, 1.464,50 cleared
    const char* difference;
    bool finish;
    bool adjust;
  };
  const Case cases[] = {
      {"unreadable, nothing ticked", std::nullopt, true, false, "", false, false},
      {"empty, nothing ticked", std::nullopt, false, false, "", false, false},
      {"unreadable, rows ticked", std::nullopt, true, true, "", false, false},
      {"the cleared balance", 1464.5, false, true, "0,00", true, false},
      {"another balance", 12.5, false, true, "-1.452,00", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // It refers to the case of this pass, so it is good only inside the loop and is set anew each
    // time round.
    window->answer = [&](ReconcileDialog& dialog) {
      dialog.EndDate()->SetText("31/01/2024");
      if (c.ticked) {
        dialog.Tick(0, true);
        dialog.Tick(1, true);
      }
      CAmountField* balance = dialog.StatementBalance();
      if (c.value) {
        balance->SetValue(*c.value);
      } else {
        // The wrong separator is chosen from the one the field really uses, so the text stays
        // unreadable under either setting.
        const bool comma = balance->Syntax().decimal == ",";
        // Called as QLineEdit's own, so the text goes in as it is, not as an amount that the field
        // has put into shape.
        balance->QLineEdit::setText(c.otherSeparator ? (comma ? "12.50" : "12,50") : "");
        // Makes sure the text really does not read, as otherwise the checks below would say
        // nothing about this case.
        ASSERT_FALSE(balance->Value());
      }
      EXPECT_EQ(dialog.Difference()->text(), QString::fromUtf8(c.difference));
      EXPECT_EQ(dialog.FinishButton()->isEnabled(), c.finish);
      EXPECT_EQ(dialog.AdjustButton()->isEnabled(), c.adjust);
    };
    window->ReconcileButton()->click();
  }
  // No case presses a button, so even the one that could finish must leave no reconciliation
  // behind.
  EXPECT_FALSE(FeatureTableExists(db, "DUNRO_RECONCILED"));
}

TEST_F(RegisterWindowTest, ADifferenceIsSettledByAnAdjustmentTheUserAgreedTo) {
  window->answer = [this](ReconcileDialog& dialog) {
    dialog.EndDate()->SetText("31/01/2024");
    dialog.StatementBalance()->SetValue(1460);
    dialog.Tick(0, true);
    dialog.Tick(1, true);
    // 1.460,00 - 1.464,50: the statement shows 4,50 less than the ticked rows, so that much has to
    // leave Banco.
    EXPECT_EQ(dialog.Difference()->text(), "-4,50");
    dialog.AdjustWith()->setCurrentIndex(dialog.AdjustWith()->findText("Súper \"<>&'%"));
    // Given before the click, because the question is put and answered while the click runs.
    prompt.answers = {true};
    dialog.AdjustButton()->click();
  };
  window->ReconcileButton()->click();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0],
            "La diferencia de -4,50 se ajustará con una transacción de 4,50 hacia «Súper \"<>&'%», fechada el "
            "31/01/2024. ¿Terminar la conciliación así?");
  // The adjustment is dated at the end of the statement, so it stands after Nómina and before
  // Alquiler, whose balance falls from 229,94 to 225,44.
  ASSERT_EQ(window->View()->model()->rowCount(), 4);
  EXPECT_EQ(Cell(2, kRegisterRemark), "Ajuste de conciliación");
  EXPECT_EQ(Cell(2, kRegisterState), "R");
  EXPECT_EQ(Cell(3, kRegisterBalance), "225,44");
}

TEST_F(RegisterWindowTest, ConciliarProposesTheEndOfTheStatementImportedLast) {
  // Kept under the file's name, the account's ID and the account's name. The balance is in cents,
  // so 146450 is proposed as 1464.5.
  StatementEndMemory(db.fileName()).Keep(1, "Banco", {"2024-01-31", 146450});
  // Its date is later than Banco's, so it would show up here if the accounts were mixed.
  StatementEndMemory(db.fileName()).Keep(2, "Sueldo", {"2024-02-29", 99});  // another account's
  window->answer = [](ReconcileDialog& dialog) {
    EXPECT_EQ(dialog.EndDate()->GetText(), "31/01/2024");
    EXPECT_DOUBLE_EQ(dialog.StatementBalance()->GetValue(), 1464.5);
    EXPECT_EQ(dialog.ProposalNote()->text(), "Fecha y saldo del último extracto importado en la cuenta.");
    EXPECT_FALSE(dialog.ProposalNote()->isHidden());
    // Typed over, the balance is the user's.
    QTest::keyClick(dialog.StatementBalance(), Qt::Key_End);
    QTest::keyClick(dialog.StatementBalance(), Qt::Key_Backspace);
    QTest::keyClicks(dialog.StatementBalance(), "0");
    EXPECT_TRUE(dialog.ProposalNote()->isHidden());
    dialog.Tick(0, true);
    dialog.Tick(1, true);
    ASSERT_TRUE(dialog.FinishButton()->isEnabled());
    dialog.FinishButton()->click();
  };
  window->ReconcileButton()->click();
  // The second half means something only if the reconciliation was really written, so a failure
  // ends the test here.
  ASSERT_EQ(Cell(1, kRegisterState), "R");
  // Reconciled up to the statement's end: it proposes nothing more.
  window->answer = [](ReconcileDialog& dialog) {
    // The statement's date is no longer after the last reconciliation, so the proposal is today
    // with the balance reconciled last, and without a note on where it comes from.
    EXPECT_EQ(dialog.EndDate()->GetText(), QString::fromStdString(TodayText()));
    EXPECT_DOUBLE_EQ(dialog.StatementBalance()->GetValue(), 1464.5);
    EXPECT_TRUE(dialog.ProposalNote()->text().isEmpty());
  };
  window->ReconcileButton()->click();
}

// The user's settings outlive the book's accounts: an account deleted, and a
// new one under its ID, must not inherit its statement.
TEST_F(RegisterWindowTest, AStatementKeptForAnotherAccountOfTheIDIsNotProposed) {
  // The same file and the same ID, but not the name that account 1 has now, so the statement must
  // not be taken for Banco's.
  StatementEndMemory(db.fileName()).Keep(1, "Banco viejo", {"2024-01-31", 146450});
  window->answer = [](ReconcileDialog& dialog) {
    EXPECT_EQ(dialog.EndDate()->GetText(), QString::fromStdString(TodayText()));
    // With the statement passed over, no reconciliation made and nothing cleared, there is only 0
    // left to propose.
    EXPECT_DOUBLE_EQ(dialog.StatementBalance()->GetValue(), 0.0);
    EXPECT_TRUE(dialog.ProposalNote()->text().isEmpty());
  };
  window->ReconcileButton()->click();
}

// The minus sign must not be counted as a digit: -999,99 gets no separator, while -1.234.567,50
// gets two.
TEST_F(RegisterWindowTest, ConciliarGroupsNegativeAmountsAsPositiveOnes) {
  const struct {
    double balance;
    const char* text;
  } cases[] = {{-1234.56, "-1.234,56"}, {-1234567.5, "-1.234.567,50"}, {1234.56, "1.234,56"}, {-999.99, "-999,99"}};
  window->answer = [&cases](ReconcileDialog& dialog) {
    dialog.EndDate()->SetText("31/01/2024");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      dialog.StatementBalance()->SetValue(c.balance);
      EXPECT_EQ(dialog.Difference()->text(), c.text);  // nothing ticked: all of it
    }
  };
  window->ReconcileButton()->click();
}

// The list of rows to tick is the session's: a tick through the model is the session's tick.
TEST(ReconcileRowsModelTest, ShowsTheCandidatesAndTicksThemInTheSession) {
  const ScopedSeparators spanish{{",", "."}};
  CppSQLite3DB db;
  FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Caja', 1, 0, 0)",
                "INSERT INTO DUNRO VALUES (1, '2024-01-05', 1, 2, 1234.5, 'A <b>'), (2, '2024-01-07', 2, 1, 20, ''),"
                " (3, '2024-03-01', 2, 1, 5, 'after the date')"});
  CAccountCache accounts;
  accounts.Reload(db);
  AccountRegister banco;
  banco.Load(db, accounts, 1);
  // The two January rows come to -1234.5 + 20 = -1214.5, so the session balances just when both
  // are ticked. The third is after the end date.
  ReconcileSession session(banco, "2024-01-31", -1214.5);
  ReconcileRowsModel model;
  // Watching from before the first Show, so the counts below also tell that showing a session is
  // not reported as a tick.
  const QSignalSpy ticks(&model, &ReconcileRowsModel::TicksChanged);
  model.Show(&session, banco, accounts);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.headerData(ReconcileRowsModel::kOther, Qt::Horizontal).toString(), "Contrapartida");
  EXPECT_EQ(model.headerData(ReconcileRowsModel::kTick, Qt::Horizontal).toString(), "");
  // The role can be given because the tick is not text: it is read as a check state.
  const auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model.index(row, column).data(role); };
  EXPECT_EQ(cell(0, ReconcileRowsModel::kRemark).toString(), "A <b>");
  EXPECT_EQ(cell(0, ReconcileRowsModel::kCharge).toString(), "1.234,50");
  EXPECT_EQ(cell(1, ReconcileRowsModel::kCredit).toString(), "20,00");
  EXPECT_EQ(cell(0, ReconcileRowsModel::kTick, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(model.flags(model.index(0, ReconcileRowsModel::kTick)) & Qt::ItemIsUserCheckable);
  // Only the tick column can be checked, so a click on the other cells changes nothing.
  EXPECT_FALSE(model.flags(model.index(0, ReconcileRowsModel::kDate)) & Qt::ItemIsUserCheckable);

  for (int row : {0, 1}) ASSERT_TRUE(model.setData(model.index(row, ReconcileRowsModel::kTick), Qt::Checked, Qt::CheckStateRole));
  // Asked of the session and not of the model, which shows that the ticks are kept there and not
  // in a copy.
  EXPECT_TRUE(session.Ticked(0) && session.Ticked(1));
  EXPECT_TRUE(session.Balances());
  EXPECT_EQ(ticks.count(), 2);
  // The same tick again changes nothing and says nothing; text cells take none.
  model.setData(model.index(1, ReconcileRowsModel::kTick), Qt::Checked, Qt::CheckStateRole);
  // Refused with false, and the count below shows that nobody is told of a change.
  EXPECT_FALSE(model.setData(model.index(1, ReconcileRowsModel::kDate), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(ticks.count(), 2);
  model.setData(model.index(1, ReconcileRowsModel::kTick), Qt::Unchecked, Qt::CheckStateRole);
  // An untick has to reach the session just as a tick does.
  EXPECT_FALSE(session.Ticked(1));
  EXPECT_EQ(cell(1, ReconcileRowsModel::kTick, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // Without a session there is nothing to list, so the model empties. It is given the session by
  // pointer and does not own it, so the session must last as long as it is shown.
  model.Show(nullptr, banco, accounts);
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
