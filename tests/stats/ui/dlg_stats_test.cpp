// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>

#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "currencies/currency_entry.h"
#include "data/stale_row.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "stats/ui/stats_charts.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "accounts/account_model.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"

namespace {

// The account cache as the application keeps it: fresh from the change hub.
class FakeTransactions {
 public:
  // The cache is loaded once here, so the tables must exist and hold their rows first; the fixture
  // and the file tests build this object only after their inserts.
  explicit FakeTransactions(CppSQLite3DB& db) : m_model(db) { m_model.Reload(); }
  // Hands out a reference into m_model, valid only while this object lives. Each test builds it
  // before the page, so the page is destroyed first.
  const CAccountCache& AccountCache() const { return m_model.Cache(); }

 private:
  AccountModel m_model;
};

// Accounts 1 Sueldo R+, 2 Casa, 3 Comida R-, 4 Huérfana (no currency row); the
// default currency EUR comes second in the table.
class DlgStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousSeparators = CurrentSeparators();
    // Expected texts such as "4.010,50" need the comma for decimals and the point for thousands.
    // The setting outlives the fixture, so the previous one is saved above and put back in
    // TearDown.
    SetCurrentSeparators({",", "."});
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    // An amount is multiplied by the factor of its account's currency and divided by that of the
    // currency shown: 1500 euros shown in Dólar are 1500 × 1.0 / 2.0 = 750.
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'USD', 0, 2.0), (2, 'EUR', 'EUR', 1, 1.0)");
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 2, 1, 0), (0, 2, 'Casa', 2, 0, 0), (0, 3, 'Comida', 2, 0, 1),"
        " (0, 4, 'Huérfana', 9, 0, 0)");
    // Money from Sueldo (RPLUS) counts as "Hacia" and money to Comida (RMINUS) as "Desde". January
    // therefore has 4000.5 out and 1500 in, February 10 out and nothing in, and the total is 1500
    // - 4010.5 = -2510.5.
    db.execDML(
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-05', 1, 2, 1500), (2, '2024-01-20', 2, 3, 4000.5), (3, '2024-02-03', 2, 3, 10)");
    transactions = std::make_unique<FakeTransactions>(db);
    page = std::make_unique<CDlgStats>(db, transactions->AccountCache());
  }
  // The page goes first: prompt is declared after it, so without this reset prompt would be
  // destroyed while the page still lives.
  void TearDown() override {
    page.reset();
    SetCurrentSeparators(m_previousSeparators);
  }

  // Reads the four visible columns; the hidden remark in column 4 is left out. Row 0 is the
  // header, so the first result is row 1.
  QStringList Row(int row) const {
    QStringList texts;
    for (int column = 0; column < 4; ++column) texts << page->Grid()->GetItemText(row, column);
    return texts;
  }

  // Declared first and so destroyed last, after the account model and the page that were built on
  // it.
  CppSQLite3DB db;
  std::unique_ptr<FakeTransactions> transactions;
  std::unique_ptr<CDlgStats> page;
  // It is not handed to the page, yet it records what the page does: messages land in told and the
  // waits of its runs in waits.
  RecordingPrompt prompt;

 private:
  NumberSeparators m_previousSeparators;
};

// Another program changes a conversion factor and adds an expense account with
// a payment while the page is open: the next run counts the file as it is now.
TEST(DlgStatsFileTest, ARunAfterAnotherProgramChangedTheFileCountsItAsItIsNow) {
  const ScopedSeparators spanish({",", "."});
  // Two connections must see the same data, which a ":memory:" database cannot give, so the test
  // uses a real file. The directory is declared before the connections so that they are closed
  // before it goes.
  TempDir dir;
  CppSQLite3DB db;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 2.0)");
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
             " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Dólares', 2, 0, 0), (0, 4, 'Comida', 1, 0, 1)");
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
             " (1, '2024-01-05', 1, 2, 1000), (2, '2024-01-06', 3, 4, 10)");
  FakeTransactions transactions(db);
  RecordingPrompt prompt;
  CDlgStats page(db, transactions.AccountCache());
  // Runs the statistics and reads "Desde" of the first result row. No grouping is chosen, so that
  // is the single row of the Total grouping.
  const auto expenses = [&] {
    page.ProcessButton()->click();
    return page.Grid()->GetItemText(1, 1);
  };
  // Ten dollars at factor 2 make 20. The 1000 from Sueldo is income and does not enter this
  // column. The leading spaces belong to the text.
  EXPECT_EQ(expenses(), "   20,00");

  // A second connection to the same file plays the other program. Nothing here tells the hub or
  // the page about its writes, so the run itself has to notice them.
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  // At this factor the ten dollars become 30; with the 5 euros paid to Luz below, an RMINUS
  // account, the next run must give 35.
  other.execDML("UPDATE CURRENCIES SET CONVERSION = 3 WHERE ID = 2");
  other.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES (0, 5, 'Luz', 1, 0, 1)");
  other.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (3, '2024-01-07', 2, 5, 5)");
  // Ten dollars at the new factor and the payment to the new account.
  EXPECT_EQ(expenses(), "   35,00");
  // The page is never shown in this test, so isVisible() would be false whatever the label's
  // state; isVisibleTo() tells whether it would appear with the page.
  EXPECT_FALSE(page.LeftOutLabel()->isVisibleTo(&page));
  EXPECT_TRUE(prompt.told.isEmpty());
}

// Being shown is the only thing that prompts the refresh here: no run, no CheckOutside and no
// rebuild is called between the other program's writes and the checks.
TEST(DlgStatsFileTest, AccountsAndCurrenciesAnotherProgramAddedAreOfferedWhenThePageIsShownAgain) {
  TempDir dir;
  CppSQLite3DB db;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 2.0)");
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES (0, 1, 'Banco', 1, 0, 0)");
  FakeTransactions transactions(db);
  RecordingPrompt prompt;
  CDlgStats page(db, transactions.AccountCache());
  page.show();
  // Neither choice is what a reset would give: the currency is not the default one, and the
  // account field starts without a name. A refill that lost them would show.
  page.AccountPicker()->SetText("Banco");
  page.CurrencyList()->setCurrentText("Dólar");
  page.hide();

  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES (0, 2, 'Luz', 1, 0, 1)");
  other.execDML("INSERT INTO CURRENCIES VALUES (3, 'Libra', 'GBP', 0, 1.2)");
  page.show();
  // What was chosen stays chosen.
  EXPECT_EQ(page.AccountPicker()->GetText(), "Banco");
  EXPECT_EQ(page.CurrencyList()->currentText(), "Dólar");
  EXPECT_NE(page.CurrencyList()->findText("Libra"), -1);
  EXPECT_TRUE(page.AccountPicker()->SelectByName("Luz"));
  EXPECT_TRUE(prompt.told.isEmpty());
}

// The page is not shown and nothing is run, so all that is checked here comes from the
// constructor, the filled account picker included.
TEST_F(DlgStatsTest, StartsWithHeaderAndOneEmptyRowTotalAndTheDefaultCurrency) {
  CGrid* grid = page->Grid();
  // The header counts as a row in GetRowCount, so an empty page has two.
  EXPECT_EQ(grid->GetRowCount(), 2);
  // The four shown, and the hidden remark of a "Todos" row.
  EXPECT_EQ(grid->GetColumnCount(), 5);
  EXPECT_EQ(grid->GetColumnWidth(4), 0);
  const QStringList headers{grid->GetHeaderText(0), grid->GetHeaderText(1), grid->GetHeaderText(2),
                            grid->GetHeaderText(3)};
  EXPECT_EQ(headers, (QStringList{"Período", "Desde", "Hacia", "Total"}));
  EXPECT_EQ(Row(1), (QStringList{"", "", "", ""}));
  EXPECT_TRUE(page->GroupingButton(StatsGrouping::Total)->isChecked());
  // EUR has the higher ID and is still the one selected, because the default currency is put first
  // in the list.
  EXPECT_EQ(page->CurrencyList()->currentText(), "EUR");
  EXPECT_EQ(page->CurrencyList()->count(), 2);
  EXPECT_TRUE(page->FromField()->GetText().isEmpty());
  EXPECT_TRUE(page->AccountPicker()->SelectByName("Comida"));
}

// One page runs through all the groupings, so each run must also clear the rows of the one before:
// three rows follow one, then two, then one.
TEST_F(DlgStatsTest, EachButtonRunsItsGrouping) {
  const struct {
    StatsGrouping grouping;
    QStringList periods;
  } cases[] = {
      {StatsGrouping::Total, {"TOTAL"}},
      {StatsGrouping::Dia, {"2024-01-05", "2024-01-20", "2024-02-03"}},
      {StatsGrouping::Mes, {"2024-01", "2024-02"}},
      {StatsGrouping::Ano, {"2024"}},
      {StatsGrouping::Todos, {"2024-01-05", "2024-01-20", "2024-02-03"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.grouping));
    page->GroupingButton(c.grouping)->setChecked(true);
    EXPECT_EQ(page->CheckedGrouping(), c.grouping);
    page->ProcessButton()->click();
    QStringList periods;
    // Starts at 1 to skip the header row.
    for (int row = 1; row < page->Grid()->GetRowCount(); ++row) periods << page->Grid()->GetItemText(row, 0);
    EXPECT_EQ(periods, c.periods);
  }
  EXPECT_TRUE(prompt.told.isEmpty());
}

// Only positive amounts get a thousands separator in the grid: 4010.5 is written " 4.010,50", but
// the total 1500 - 4010.5 is written "-2510,50". The chart's tips write negative totals with the
// separator.
TEST_F(DlgStatsTest, RowsShowAmountTextsRightAlignedAndANegativeTotalWithoutSeparators) {
  page->ProcessButton()->click();
  ASSERT_EQ(page->Grid()->GetRowCount(), 2);
  EXPECT_EQ(Row(1), (QStringList{"TOTAL", " 4.010,50", " 1.500,00", "-2510,50"}));
  EXPECT_FALSE(page->Grid()->IsItemRightAligned(1, 0));
  for (int column = 1; column < 4; ++column) EXPECT_TRUE(page->Grid()->IsItemRightAligned(1, column));
  EXPECT_FALSE(page->LeftOutLabel()->isVisibleTo(page.get()));
}

// The range keeps the payment of 3 February out. For Casa that leaves 4000.5 out and 1500 in, and
// at factor 2 the row reads 2000.25, 750 and -1250.25. If the end date were ignored, "Desde" would
// be 4010.5 / 2 = 2005.25.
TEST_F(DlgStatsTest, AnAccountAndAnotherCurrencyComeFromTheControls) {
  page->AccountPicker()->SetText("Casa");
  page->CurrencyList()->setCurrentText("Dólar");
  page->FromField()->SetText("01/01/2024");
  page->ToField()->SetText("31/01/2024");
  page->ProcessButton()->click();
  ASSERT_EQ(page->Grid()->GetRowCount(), 2);
  EXPECT_EQ(Row(1), (QStringList{"TOTAL", " 2.000,25", "  750,00", "-1250,25"}));
}

TEST_F(DlgStatsTest, RefusedRunsShowTheirMessageFocusTheFieldAndKeepTheRows) {
  // hasFocus() below is true only in the active window, so the page has to be shown and activated
  // first.
  page->show();
  QApplication::setActiveWindow(page.get());
  // A good run first, so that there is a TOTAL row for the refused runs to keep; the empty
  // starting row would not prove it.
  page->ProcessButton()->click();
  ASSERT_EQ(page->Grid()->GetRowCount(), 2);
  // The cases share one database and the deletion of the currencies is never undone, so that case
  // has to stay last. With both dates wrong, only the first one is reported.
  const struct {
    const char* what;
    const char* from;
    const char* to;
    bool removeCurrencies;
    QWidget* focus;
    QString message;
  } cases[] = {
      {"from date", "0101", "", false, page->FromField(), "The date from is not valid"},
      {"to date, from date complete", "01012024", "3", false, page->ToField(), "The date to is not valid"},
      {"from date wins", "1", "3", false, page->FromField(), "The date from is not valid"},
      {"currency gone since start", "", "", true, page->CurrencyList(), "ya no existe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case counts its own messages, so those of the previous one are dropped.
    prompt.told.clear();
    // Typed as the user would: the field keeps an incomplete date as it stands.
    for (CDateField* field : {page->FromField(), page->ToField()}) field->clear();
    QTest::keyClicks(page->FromField(), c.from);
    QTest::keyClicks(page->ToField(), c.to);
    if (c.removeCurrencies) db.execDML("DELETE FROM CURRENCIES");
    // Takes the focus away from the fields after typing; otherwise the date field might have it
    // already, and the check below would not show that the refusal moved it.
    page->ProcessButton()->setFocus();
    page->ProcessButton()->click();
    // Exactly one message, and an ASSERT because told[0] is read next.
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told[0].contains(c.message)) << prompt.told[0].toStdString();
    EXPECT_TRUE(c.focus->hasFocus());
    ASSERT_EQ(page->Grid()->GetRowCount(), 2);
    EXPECT_EQ(page->Grid()->GetItemText(1, 0), "TOTAL");
  }
}

TEST_F(DlgStatsTest, LeftOutTransactionsAreNamedBelowTheGridUntilACleanRun) {
  // Account 4 points to currency 9, which has no row. There is no factor to convert the 5 with, so
  // the transaction is counted as left out instead of summed.
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (4, '2024-03-01', 4, 3, 5)");
  // At this width the chart lies below the grid, so the note has to come after both.
  page->resize(600, 400);
  page->show();
  page->ProcessButton()->click();
  QLabel* note = page->LeftOutLabel();
  ASSERT_TRUE(note->isVisible());
  EXPECT_TRUE(note->text().startsWith("1 transacción no se ha sumado")) << note->text().toStdString();
  EXPECT_GE(note->geometry().top(), page->Grid()->geometry().bottom());
  EXPECT_GE(note->geometry().top(), page->Charts()->geometry().bottom());
  EXPECT_LE(note->geometry().bottom(), page->height());

  // Ends the range before 1 March, the date of the transaction left out, which makes the next run
  // a clean one.
  page->ToField()->SetText("29/02/2024");
  page->ProcessButton()->click();
  EXPECT_FALSE(note->isVisible());
  // The grid and the chart below it take the whole height again.
  EXPECT_EQ(page->Grid()->geometry().top(), 102);
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1: height 400 less a
  // margin of 5 ends at 394.
  EXPECT_EQ(page->Charts()->geometry().bottom(), 400 - 5 - 1);
}

// The chart draws the rows of the grid; where the expenses went is offered for
// a run without an account, computed once its tab is shown, and adds up to
// the grid's "Desde".
TEST_F(DlgStatsTest, TheChartsDrawTheRunAndItsExpensesWithoutAnAccount) {
  CStatsCharts* charts = page->Charts();
  page->GroupingButton(StatsGrouping::Mes)->setChecked(true);
  page->ProcessButton()->click();
  // Periods count from 0 here, while the same period is row 1 in the grid. January is 1500 -
  // 4000.5 = -2500.5.
  EXPECT_EQ(charts->PeriodTip(0).toStdString(), "2024-01\nDesde: 4.000,50\nHacia: 1.500,00\nTotal: -2.500,50");
  EXPECT_EQ(charts->PeriodTip(1).toStdString(), "2024-02\nDesde: 10,00\nHacia: 0,00\nTotal: -10,00");
  ASSERT_TRUE(charts->isTabEnabled(CStatsCharts::kExpensesTab));
  // Opening the tab is what has the expenses computed, so it must come before SliceTip is asked.
  charts->setCurrentIndex(CStatsCharts::kExpensesTab);
  // Comida is the only RMINUS account with payments: 4000.5 + 10 = 4010.5, the whole pie.
  EXPECT_EQ(charts->SliceTip(0).toStdString(), "Comida: 4.010,50 (100,0 %)");

  page->AccountPicker()->SetText("Casa");
  page->ProcessButton()->click();
  EXPECT_FALSE(charts->isTabEnabled(CStatsCharts::kExpensesTab));
  // The expenses tab was open when it became disabled, so the page has to go back to the periods
  // by itself.
  EXPECT_EQ(charts->currentIndex(), CStatsCharts::kPeriodsTab);
  // The figures equal those without an account because all three transactions have Casa on one
  // side.
  EXPECT_EQ(charts->PeriodTip(0).toStdString(), "2024-01\nDesde: 4.000,50\nHacia: 1.500,00\nTotal: -2.500,50");
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// Both layouts keep margins and gaps of 5 below the controls, which end at 102. At 1000 wide, the
// 985 left after margins and gap are split 394 and 591, and each part is 500 - 102 - 5 = 393 high.
// At 700 wide, both take the full 690, and the 388 left of the height is split 155 and 233. The
// grid gets two fifths either way.
TEST_F(DlgStatsTest, ResizePlacesTheControls) {
  page->show();
  // Wide: the chart beside the grid; narrow: below it.
  page->resize(1000, 500);
  EXPECT_EQ(page->Grid()->geometry(), QRect(5, 102, 394, 393));
  EXPECT_EQ(page->Charts()->geometry(), QRect(404, 102, 591, 393));
  page->resize(700, 500);
  EXPECT_EQ(page->Grid()->geometry(), QRect(5, 102, 690, 155));
  EXPECT_EQ(page->Charts()->geometry(), QRect(5, 262, 690, 233));
  EXPECT_EQ(page->ProcessButton()->geometry(), QRect(590, 70, 100, 20));
  EXPECT_EQ(page->AccountPicker()->pos(), QPoint(275, 15));
  EXPECT_EQ(page->CurrencyList()->geometry(), QRect(65, 70, 135, 20));
}

// A QDialog rejects itself on an Escape that its child widgets ignore. The page therefore sits
// inside a real dialog here, and the key is sent to a date field, the grid and the button in turn.
TEST_F(DlgStatsTest, EscapeOnThePageClosesNothing) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  // The window becomes the page's Qt parent while the fixture's unique_ptr still owns the page.
  page->setParent(&window);
  layout->addWidget(page.get());
  window.show();
  QSignalSpy rejected(&window, &QDialog::rejected);
  for (QWidget* target : std::initializer_list<QWidget*>{page->FromField(), page->Grid(), page->ProcessButton()}) {
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
  }
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(prompt.told.isEmpty());
  // Must happen before window goes out of scope: a QWidget deletes its children, and the
  // unique_ptr would then delete the page a second time.
  page->setParent(nullptr);
}

// Leaving the Monedas page after changes refills the list; the choice survives
// when its currency still exists, else the default (first) is taken.
TEST_F(DlgStatsTest, RefillingTheCurrencyListOffersWhatExistsNow) {
  // The cases build on each other and their order matters: the first adds Libra, the second
  // chooses and deletes it, and the third swaps the default, since 1 - DEFAULT_CUR turns 1 into 0
  // and 0 into 1.
  const struct {
    const char* what;
    const char* chosen;
    const char* change;
    QStringList offered;
    QString current;
  } cases[] = {
      {"a new currency is offered, the choice kept", "Dólar",
       "INSERT INTO CURRENCIES VALUES (3, 'Libra', 'GBP', 0, 4.0)", {"EUR", "Dólar", "Libra"}, "Dólar"},
      {"the chosen currency deleted: the default", "Libra", "DELETE FROM CURRENCIES WHERE ID = 3",
       {"EUR", "Dólar"}, "EUR"},
      {"a new default comes first", "Dólar",
       "UPDATE CURRENCIES SET DEFAULT_CUR = 1 - DEFAULT_CUR", {"Dólar", "EUR"}, "Dólar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page->CurrencyList()->setCurrentText(c.chosen);
    db.execDML(c.change);
    // The changes above go straight to the table; this call is what makes the list read it again.
    page->RefreshCurrencyList();
    QStringList offered;
    for (int i = 0; i < page->CurrencyList()->count(); ++i) offered << page->CurrencyList()->itemText(i);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(page->CurrencyList()->currentText(), c.current);
  }
}

// A currency removed behind the page's back: the run is refused with a message
// that asks for another one, and the list no longer offers the removed one.
TEST_F(DlgStatsTest, ARefusedCurrencyIsDroppedFromTheList) {
  // EUR is the default and so already chosen when the page was built; the list still shows it
  // after this deletion.
  db.execDML("DELETE FROM CURRENCIES WHERE NAME = 'EUR'");
  page->ProcessButton()->click();
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(prompt.told[0], "La moneda «EUR» ya no existe: elija otra moneda de la lista.");
  EXPECT_EQ(page->CurrencyList()->count(), 1);
  EXPECT_EQ(page->CurrencyList()->currentText(), "Dólar");
  // No run has succeeded yet, so the refusal leaves the empty row from the start.
  EXPECT_EQ(Row(1), (QStringList{"", "", "", ""}));
  // The refusal moved the choice to Dólar, so a second click runs without the user touching the
  // list, and the count of messages stays at one.
  page->ProcessButton()->click();
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(page->Grid()->GetItemText(1, 0), "TOTAL");
}

// The account is written straight to the table. The first check shows that the picker keeps the
// list it was built with; only the rebuild brings the new account in.
TEST_F(DlgStatsTest, RebuildingThePickerOffersNewAccounts) {
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (2, 5, 'Banco', 2)");
  EXPECT_FALSE(page->AccountPicker()->SelectByName("Banco"));
  page->RebuildAccountPicker();
  EXPECT_TRUE(page->AccountPicker()->SelectByName("Banco"));
}

}  // namespace

namespace {

// A run goes through the prompter's wait, which shows it once it lasts; a stop
// there leaves the grid with the rows it had, and says nothing more.
TEST_F(DlgStatsTest, ARunShowsItsWaitAndAStopKeepsTheRows) {
  // Dia gives three rows and the header, Total would give one and the header. The row count
  // therefore tells which run the grid shows after the stop.
  page->GroupingButton(StatsGrouping::Dia)->setChecked(true);
  page->ProcessButton()->click();
  ASSERT_EQ(prompt.waits.size(), 1u);
  EXPECT_TRUE(prompt.waits[0]->ended);
  EXPECT_EQ(prompt.waits[0]->texts, QStringList{"Calculando las estadísticas…"});
  ASSERT_FALSE(prompt.waits[0]->progress.empty());
  // The last report says that all three transactions of the journal are done.
  EXPECT_EQ(prompt.waits[0]->progress.back(), (std::pair<qint64, qint64>{3, 3}));
  ASSERT_EQ(page->Grid()->GetRowCount(), 4);

  // Set only after the first run, which has to finish. From here on the prompt stops a wait after
  // its first check.
  prompt.stopWaitsAfterChecks = 1;
  page->GroupingButton(StatsGrouping::Total)->setChecked(true);
  page->ProcessButton()->click();
  ASSERT_EQ(prompt.waits.size(), 2u);
  // A stopped run must end its wait too, not only one that finishes.
  EXPECT_TRUE(prompt.waits[1]->ended);
  EXPECT_EQ(page->Grid()->GetRowCount(), 4);
  EXPECT_EQ(Row(1)[0], "2024-01-05");
  EXPECT_TRUE(prompt.told.isEmpty());
}

}  // namespace

namespace {

// While SQLite reads and sorts the journal it calls back so the window can
// repaint; what runs then (the check for another program's changes, a queued
// refresh) must wait rather than start a statement inside SQLite's callback.
TEST(DlgStatsFileTest, WhatRunsWhileSQLiteSortsWaitsInsteadOfStartingAStatement) {
  const ScopedSeparators spanish({",", "."});
  TempDir dir;
  CppSQLite3DB db;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0)");
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
             " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Comida', 1, 0, 1)");
  // Enough rows for SQLite to call back while it sorts. The days run from 1 to 28, so sorting has
  // real work, and '%02d' keeps the dates in the stored form, such as 2024-01-05.
  db.execDML("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
             " INSERT INTO DUNRO SELECT i, '2024-01-' || printf('%02d', 1 + i % 28), 1, 2, 1.5, '' FROM n");
  FakeTransactions transactions(db);
  RecordingPrompt prompt;
  CDlgStats page(db, transactions.AccountCache());
  // Brings the hub up to date before the other connection writes, so that the renaming below is
  // the one outside change left to find.
  db.hub().CheckOutside();
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("UPDATE ACCOUNTS SET NAME = 'Súper' WHERE ID = 2");

  struct Heard : ChangeListener {
    int outside = 0;
    void FileChanged(const FileChange& change) override { outside += change.FromOutside() ? 1 : 0; }
  } heard;
  // Declared after heard and so destroyed before it: the hub does not keep a listener that is
  // gone.
  const ChangeSubscription listening(db.hub(), heard);
  int checksWhileSorting = 0;
  prompt.onWaitCheck = [&](WaitRecord& record) {
    // Until SQLite hands over the first rows, no progress is reported or its total is still 0.
    // Checks after that are not part of the sorting and are skipped.
    const bool sorting = record.progress.empty() || record.progress.back().second == 0;
    if (!sorting) return;
    ++checksWhileSorting;
    // With a statement under way the hub must answer false without querying, and a direct query on
    // the same connection must throw, as the next line checks.
    EXPECT_FALSE(db.hub().PollOutside());  // asked again later
    EXPECT_THROW(db.execScalar("SELECT 1"), CppSQLite3Exception);
  };
  // Only "Todos" has SQLite sort the rows.
  page.GroupingButton(StatsGrouping::Todos)->setChecked(true);
  page.ProcessButton()->click();
  // Without this the test would pass even if SQLite never called back and the checks in the lambda
  // never ran.
  EXPECT_GT(checksWhileSorting, 0);
  EXPECT_EQ(heard.outside, 1);  // heard before the run, when it asked for fresh accounts
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
  // 20000 transactions and the header.
  EXPECT_EQ(page.Grid()->GetRowCount(), 20001);
}

// Enter in a date field runs, as "Procesar Stats" does.
TEST_F(DlgStatsTest, EnterInADateFieldRunsTheStatistics) {
  page->show();
  for (CDateField* field : {page->FromField(), page->ToField()}) {
    SCOPED_TRACE(field == page->FromField() ? "Desde" : "Hacia");
    // Leaves only the header, so that a second row can come only from the run started by Enter;
    // for the second field it also removes the result of the first.
    page->Grid()->SetRowCount(1);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(page->Grid()->GetRowCount(), 2);  // the header and the Total row
  }
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join('|').toStdString();
}

// Rows of a run are greyed once a setting differs from the run's, and look as
// usual again when the setting is put back or the statistics run anew.
TEST_F(DlgStatsTest, ResultsOfOtherSettingsAreGreyedUntilTheNextRun) {
  page->ProcessButton()->click();
  // The greying is a graphics effect on the charts; having none means the usual look.
  const auto greyed = [&] { return page->Charts()->graphicsEffect() != nullptr; };
  EXPECT_FALSE(greyed());
  // Each change is undone without a new run, so the page has to compare with the settings of the
  // last run and not just note that something was touched. Currency index 0 is EUR, the one that
  // run used.
  const struct {
    const char* what;
    std::function<void()> change, undo;
  } changes[] = {
      {"date", [&] { page->FromField()->SetText("01/01/2024"); }, [&] { page->FromField()->SetText(""); }},
      {"grouping", [&] { page->GroupingButton(StatsGrouping::Mes)->setChecked(true); },
       [&] { page->GroupingButton(StatsGrouping::Total)->setChecked(true); }},
      {"currency", [&] { page->CurrencyList()->setCurrentIndex(1); },
       [&] { page->CurrencyList()->setCurrentIndex(0); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_TRUE(greyed());
    EXPECT_FALSE(page->Grid()->toolTip().isEmpty());
    c.undo();
    EXPECT_FALSE(greyed());
  }
  // This change stays, so only the new run can take the grey away.
  page->GroupingButton(StatsGrouping::Dia)->setChecked(true);
  ASSERT_TRUE(greyed());
  page->ProcessButton()->click();
  EXPECT_FALSE(greyed());
  EXPECT_TRUE(page->Grid()->toolTip().isEmpty());
}

// Rows counted before the file changed disagree with Cuentas from then on: a
// transaction, an account or a factor changed here or by another program
// greys them until the next run; a change the statistics do not read leaves
// them as they are.
TEST(DlgStatsFileTest, ResultsCountedBeforeAChangeOfTheFileAreGreyedUntilTheNextRun) {
  const ScopedSeparators spanish({",", "."});
  TempDir dir;
  CppSQLite3DB db;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 2.0)");
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
             " (0, 1, 'Dólares', 2, 0, 0), (0, 2, 'Comida', 1, 0, 1)");
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1, '2024-01-06', 1, 2, 10)");
  FakeTransactions transactions(db);
  RecordingPrompt prompt;
  CDlgStats page(db, transactions.AccountCache());
  page.show();
  const auto greyed = [&] { return page.Charts()->graphicsEffect() != nullptr; };
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  const struct {
    const char* what;
    std::function<void()> change;
    bool greys;
  } changes[] = {
      {"our own factor", [&] {
         // Written through the program's own store function, so the page must hear of it without
         // CheckOutside. The row is read just before, as the entry is stored against the row as it
         // stands now.
         StoreCurrencyEntry(db, CurrencyEntry{"Dólar", "USD", false, 1234.56},
                            {CurrencyTarget::kModifyMode, 2, ReadExactRow(db, Table::Currencies, 2)});
       }, true},
      {"another program's transaction", [&] {
         // The other connection cannot notify this hub; the change is heard when CheckOutside
         // looks at the file.
         other.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (2, '2024-01-07', 1, 2, 5)");
         db.hub().CheckOutside();
       }, true},
      {"another program's account", [&] {
         other.execDML("DELETE FROM ACCOUNTS WHERE ID = 2");
         db.hub().CheckOutside();
       }, true},
      {"nothing written", [&] { db.hub().CheckOutside(); }, false},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh run, so any grey seen afterwards comes from its own change.
    page.ProcessButton()->click();
    ASSERT_FALSE(greyed());
    c.change();
    EXPECT_EQ(greyed(), c.greys);
    EXPECT_EQ(page.Grid()->toolTip().startsWith("Los datos han cambiado"), c.greys);
  }
  // Comida is deleted by now and the payments to it cannot be summed, but that is no refusal: the
  // run goes through and the prompt stays silent.
  page.ProcessButton()->click();
  EXPECT_FALSE(greyed());
  EXPECT_TRUE(page.Grid()->toolTip().isEmpty());
  EXPECT_TRUE(prompt.told.isEmpty());
}

// "Todos" lists one row per transaction; its tooltip is the remark, which the
// copy and the export leave out.
TEST_F(DlgStatsTest, TodosShowsEachRemarkInItsRowsTooltip) {
  // Only the first two transactions get a remark; the third shows an empty text. The quotes in the
  // second must come through unchanged.
  db.execDML("UPDATE DUNRO SET OBS = 'Nómina de enero' WHERE ID = 1");
  db.execDML("UPDATE DUNRO SET OBS = 'Súper \"grande\"' WHERE ID = 2");
  page->GroupingButton(StatsGrouping::Todos)->setChecked(true);
  page->ProcessButton()->click();
  ASSERT_EQ(page->Grid()->GetRowCount(), 4);
  EXPECT_EQ(page->Grid()->GetItemText(1, 4), QString::fromUtf8("Nómina de enero"));
  EXPECT_EQ(page->Grid()->GetItemText(2, 4), QString::fromUtf8("Súper \"grande\""));
  EXPECT_EQ(page->Grid()->GetItemText(3, 4), "");
  EXPECT_EQ(page->Grid()->GetColumnWidth(4), 0);
  page->resize(900, 500);
  page->show();
  // The model does not count the header, so its row 0 is the row that GetItemText calls 1.
  const QRect first = page->Grid()->visualRect(page->Grid()->model()->index(0, 0));
  QHelpEvent help(QEvent::ToolTip, first.center(), page->Grid()->viewport()->mapToGlobal(first.center()));
  // Sent to the viewport because that is where a Qt item view receives its tooltip events. The
  // pointer is over the period column, yet the text shown is the one from the hidden column 4.
  QApplication::sendEvent(page->Grid()->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Nómina de enero"));
}

}  // namespace
