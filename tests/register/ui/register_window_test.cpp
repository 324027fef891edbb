// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "data/cppsqlite3_db.h"
#include "register/entry_state.h"
#include "register/register_texts.h"
#include "register/state_writes.h"
#include "register/ui/reconcile_dialog.h"
#include "register/ui/register_window.h"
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
  std::function<void(ReconcileDialog&)> answer;

 protected:
  void RunReconcile(ReconcileDialog& dialog) override {
    if (answer) answer(dialog);
  }
};

class RegisterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                  "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                  " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Sueldo', 1, 1, 0), (0, 3, 'Súper \"<>&''%', 1, 0, 1)",
                  "INSERT INTO DUNRO VALUES (1, '2024-01-31', 2, 1, 1500, 'Nómina'),"
                  " (2, '2024-01-05', 1, 3, 35.5, 'Pan'), (3, '2024-02-01', 1, 3, 1234.56, 'Alquiler')"});
    window = std::make_unique<TestRegisterWindow>(db, 1);
  }
  QString Cell(int row, int column) const {
    return window->View()->model()->index(row, column).data().toString();
  }

  const ScopedSeparators spanish{{",", "."}};
  RecordingPrompt prompt;
  CppSQLite3DB db;
  std::unique_ptr<TestRegisterWindow> window;
};

TEST_F(RegisterWindowTest, ShowsTheRowsOldestFirstWithTheBalanceAndTheNewestSelected) {
  QAbstractItemModel* model = window->View()->model();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(Cell(0, kRegisterOther), "Súper \"<>&'%");
  EXPECT_EQ(Cell(0, kRegisterCharge), "35,50");
  EXPECT_EQ(Cell(1, kRegisterCredit), "1.500,00");
  EXPECT_EQ(Cell(2, kRegisterBalance), "229,94");
  EXPECT_EQ(window->View()->currentIndex().row(), 2);
  EXPECT_EQ(window->Summary()->text(), "Saldo: 229,94    Conciliado: 0,00");
  EXPECT_EQ(window->windowTitle(), "Extracto — Banco");
}

TEST_F(RegisterWindowTest, SpaceMarksARowClearedAndAReconciledOneAsksFirst) {
  window->View()->setCurrentIndex(window->View()->model()->index(1, 0));
  QTest::keyClick(window->View(), Qt::Key_Space);
  EXPECT_EQ(Cell(1, kRegisterState), "C");
  EXPECT_EQ(ReadState(db, 1, 1), EntryState::Cleared);
  EXPECT_EQ(window->Summary()->text(), "Saldo: 229,94    Conciliado: 1.500,00");
  QTest::keyClick(window->View(), Qt::Key_Space);
  EXPECT_EQ(Cell(1, kRegisterState), "");

  WriteState(db, 2, 1, EntryState::None, EntryState::Reconciled);
  window->Reload();
  prompt.answers = {false, true};
  window->ToggleState(0);
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], kReconciledRowQuestion);
  EXPECT_EQ(Cell(0, kRegisterState), "R");
  window->ToggleState(0);
  EXPECT_EQ(Cell(0, kRegisterState), "C");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("\n").toStdString();
}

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
  EXPECT_EQ(Cell(0, kRegisterBalance), "229,94");
}

TEST_F(RegisterWindowTest, ConciliarFinishesAtADifferenceOfZero) {
  window->answer = [](ReconcileDialog& dialog) {
    dialog.EndDate()->SetText("31/01/2024");
    dialog.StatementBalance()->SetValue(1464.5);
    ASSERT_EQ(dialog.Rows()->rowCount(), 2);
    EXPECT_FALSE(dialog.FinishButton()->isEnabled());
    dialog.Tick(0, true);
    EXPECT_EQ(dialog.Difference()->text(), "1.500,00");
    dialog.Tick(1, true);
    EXPECT_EQ(dialog.Difference()->text(), "0,00");
    ASSERT_TRUE(dialog.FinishButton()->isEnabled());
    dialog.FinishButton()->click();
  };
  window->ReconcileButton()->click();
  EXPECT_EQ(Cell(0, kRegisterState), "R");
  EXPECT_EQ(Cell(1, kRegisterState), "R");
  EXPECT_EQ(Cell(2, kRegisterState), "");
  EXPECT_EQ(window->Summary()->text(),
            "Saldo: 229,94    Conciliado: 1.464,50    Última conciliación: 31/01/2024");
}

TEST_F(RegisterWindowTest, ADifferenceIsSettledByAnAdjustmentTheUserAgreedTo) {
  window->answer = [this](ReconcileDialog& dialog) {
    dialog.EndDate()->SetText("31/01/2024");
    dialog.StatementBalance()->SetValue(1460);
    dialog.Tick(0, true);
    dialog.Tick(1, true);
    EXPECT_EQ(dialog.Difference()->text(), "-4,50");
    dialog.AdjustWith()->setCurrentIndex(dialog.AdjustWith()->findText("Súper \"<>&'%"));
    prompt.answers = {true};
    dialog.AdjustButton()->click();
  };
  window->ReconcileButton()->click();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0],
            "La diferencia de -4,50 se ajustará con una transacción de 4,50 hacia «Súper \"<>&'%», fechada el "
            "31/01/2024. ¿Terminar la conciliación así?");
  ASSERT_EQ(window->View()->model()->rowCount(), 4);
  EXPECT_EQ(Cell(2, kRegisterRemark), "Ajuste de conciliación");
  EXPECT_EQ(Cell(2, kRegisterState), "R");
  EXPECT_EQ(Cell(3, kRegisterBalance), "225,44");
}

}  // namespace
