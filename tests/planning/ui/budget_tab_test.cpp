// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableView>
#include <functional>

#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "planning/budget_table.h"
#include "planning/ui/budget_chart.h"
#include "planning/ui/budget_model.h"
#include "planning/ui/budget_tab.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "undo/undo_history.h"

namespace {

// Euro and a dollar worth half a euro; Gastos > {Comida R− (EUR), Viajes R− (USD)}.
class BudgetTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.5)");
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Gastos', 1, 0, 0), (2, 3, 'Comida', 1, 0, 1), (2, 4, 'Viajes', 2, 0, 1)");
    db.execDML(
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2026-01-10', 1, 3, 250), (2, '2026-02-10', 1, 3, 320), (3, '2026-02-11', 1, 4, 100)");
    db.execDML(kCreateBudget);
    db.execDML("INSERT INTO DUNRO_BUDGET VALUES (3, '', 300), (4, '', 200)");
  }

  void ShowMonths(CBudgetTab& tab) {
    tab.FirstMonth()->setDate(QDate(2026, 1, 1));
    tab.LastMonth()->setDate(QDate(2026, 2, 1));
    tab.OnCalculate();
  }

  QString Cell(CBudgetTab& tab, int row, int column) {
    return tab.Model()->index(row, column).data().toString();
  }

  const ScopedSeparators spanish{{",", "."}};
  CppSQLite3DB db;
  RecordingPrompt prompt;
};

TEST_F(BudgetTabTest, RowsPerMonthAndAccountWithTheOverspentMarked) {
  CBudgetTab tab(db);
  tab.show();
  ShowMonths(tab);
  ASSERT_EQ(tab.Model()->rowCount(), 6);  // Gastos, Comida, Viajes in two months
  EXPECT_EQ(Cell(tab, 0, CBudgetModel::kMonth), QStringLiteral("01/2026"));
  EXPECT_EQ(Cell(tab, 1, CBudgetModel::kAccount).trimmed(), QStringLiteral("Comida"));
  // February: Comida 320 of 300 is over, red; Viajes 100 EUR of 200 USD = 100 EUR.
  const QModelIndex comida = tab.Model()->index(4, CBudgetModel::kPercent);
  EXPECT_EQ(comida.data().toString(), QStringLiteral("107 %"));
  EXPECT_EQ(comida.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(Cell(tab, 5, CBudgetModel::kBudget), QStringLiteral("100,00"));
  EXPECT_FALSE(tab.Model()->index(5, CBudgetModel::kPercent).data(Qt::ForegroundRole).isValid());
  // The folder sums its branch and cannot be typed in.
  EXPECT_EQ(Cell(tab, 3, CBudgetModel::kBudget), QStringLiteral("400,00"));
  EXPECT_FALSE(tab.Model()->flags(tab.Model()->index(3, CBudgetModel::kBudget)) & Qt::ItemIsEditable);
  EXPECT_EQ(tab.Chart()->GroupCount(), 2);  // Comida and Viajes
}

TEST_F(BudgetTabTest, ATypedBudgetIsStoredForThatMonthOrEveryMonthInTheAccountsCurrency) {
  CBudgetTab tab(db);
  tab.show();
  ShowMonths(tab);
  tab.OnBudgetEdited(4, QStringLiteral("2026-02"), 150.0);  // 150 EUR = 300 USD
  EXPECT_EQ(db.execScalar("SELECT AMOUNT FROM DUNRO_BUDGET WHERE ACCOUNT = 4 AND MONTH = '2026-02'"), 300);
  EXPECT_EQ(Cell(tab, 5, CBudgetModel::kBudget), QStringLiteral("150,00"));
  EXPECT_EQ(Cell(tab, 2, CBudgetModel::kBudget), QStringLiteral("100,00"));  // January keeps every month's

  tab.EveryMonthChoice()->setChecked(true);
  tab.OnBudgetEdited(3, QStringLiteral("2026-01"), 280.0);
  EXPECT_EQ(db.execScalar("SELECT AMOUNT FROM DUNRO_BUDGET WHERE ACCOUNT = 3 AND MONTH = ''"), 280);
  // The same every month: February's own amount goes too.
  tab.OnBudgetEdited(4, QStringLiteral("2026-01"), 120.0);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO_BUDGET WHERE ACCOUNT = 4"), 1);
  EXPECT_EQ(Cell(tab, 5, CBudgetModel::kBudget), QStringLiteral("120,00"));
  tab.OnBudgetEdited(4, QStringLiteral("2026-02"), std::nullopt);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO_BUDGET WHERE ACCOUNT = 4"), 0);
  EXPECT_TRUE(prompt.told.isEmpty());
}

// Typed in the shown currency, a budget comes back as typed even when its
// account's currency would need more than cents to hold it (1.234,57 dollars
// at 0,5 are 617,285 euros; kept to cents they showed back as 1.234,58).
TEST_F(BudgetTabTest, ABudgetTypedInAnotherCurrencyShowsBackAsTyped) {
  CBudgetTab tab(db);
  tab.show();
  tab.CurrencyList()->setCurrentText(QString::fromUtf8("Dólar"));
  ShowMonths(tab);
  ASSERT_EQ(Cell(tab, 4, CBudgetModel::kAccount).trimmed(), QStringLiteral("Comida"));
  tab.OnBudgetEdited(3, QStringLiteral("2026-02"), 1234.57);
  EXPECT_EQ(Cell(tab, 4, CBudgetModel::kBudget), QStringLiteral("1.234,57"));
  EXPECT_DOUBLE_EQ(db.execQuery("SELECT AMOUNT FROM DUNRO_BUDGET WHERE ACCOUNT = 3 AND MONTH = '2026-02'").getFloatField(0),
                   617.285);
  EXPECT_TRUE(prompt.told.isEmpty());
}

TEST_F(BudgetTabTest, NoBudgetYetSaysHowToAddOne) {
  db.execDML("DELETE FROM DUNRO_BUDGET");
  CBudgetTab tab(db);
  tab.show();
  ShowMonths(tab);
  EXPECT_EQ(tab.Model()->rowCount(), 0);
  EXPECT_TRUE(prompt.told.isEmpty());
}

// The report follows the file: a typed budget undone and done again, a
// transaction another program entered in a month shown. Before, the grid kept
// what it showed, and a cell typed over it stored beside a budget gone.
TEST(BudgetTabFileTest, TheReportFollowsAnUndoAndAnotherProgramsTransaction) {
  const ScopedSeparators spanish{{",", "."}};
  RecordingPrompt prompt;
  TempDir dir;
  CppSQLite3DB db;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
             " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Comida', 1, 0, 1)");
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1, '2026-01-10', 1, 2, 250)");
  db.execDML(kCreateBudget);
  db.execDML("INSERT INTO DUNRO_BUDGET VALUES (2, '', 300)");
  UndoHistory history;
  ChangeSubscription listening{db.hub(), history};
  CBudgetTab tab(db);
  tab.show();
  tab.FirstMonth()->setDate(QDate(2026, 1, 1));
  tab.LastMonth()->setDate(QDate(2026, 1, 1));
  tab.OnCalculate();
  const auto cell = [&](int column) { return tab.Model()->index(0, column).data().toString(); };
  ASSERT_EQ(cell(CBudgetModel::kBudget), QStringLiteral("300,00"));
  tab.OnBudgetEdited(2, QStringLiteral("2026-01"), 1234.56);
  ASSERT_EQ(cell(CBudgetModel::kBudget), QStringLiteral("1.234,56"));

  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  const struct {
    const char* what;
    std::function<void()> change;
    const char* budget;
    const char* real;
  } steps[] = {
      {"undo", [&] { ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done); }, "300,00", "250,00"},
      {"redo", [&] { ASSERT_EQ(history.Redo(db).result, UndoOutcome::Result::Done); }, "1.234,56", "250,00"},
      {"another program", [&] {
         other.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (2, '2026-01-20', 1, 2, 12.5)");
         db.hub().CheckOutside();
       }, "1.234,56", "262,50"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(cell(CBudgetModel::kBudget), QString::fromUtf8(step.budget));
    EXPECT_EQ(cell(CBudgetModel::kReal), QString::fromUtf8(step.real));
  }
  EXPECT_TRUE(prompt.told.isEmpty());
}

}  // namespace
