// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "register/entry_state.h"
#include "register/register_fixture.h"
#include "register/register_texts.h"
#include "register/ui/register_window.h"
#include "support/scoped_separators.h"
#include "support/ui/recording_prompt.h"

namespace {

// Banco's register (229,94 after three rows) and three scheduled
// transactions from today on: Luz every two weeks out of Banco, Nómina
// monthly into it, and one that does not touch it.
class RegisterComingTest : public ::testing::Test {
 protected:
  // The scheduled transactions are stored before the window is made, so they are there when it
  // first reads the book.
  void SetUp() override {
    FillBook(db, {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
                  "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
                  " (0, 1, 'Banco', 1, 0, 0), (0, 2, 'Sueldo', 1, 1, 0), (0, 3, 'Súper', 1, 0, 1)",
                  "INSERT INTO DUNRO VALUES (1, '2024-01-31', 2, 1, 1500, 'Nómina'),"
                  " (2, '2024-01-05', 1, 3, 35.5, 'Pan'), (3, '2024-02-01', 1, 3, 1234.56, 'Alquiler')"});
    Schedule(1, 3, 100, "Luz", 3, 2, RepeatUnit::Weeks);
    Schedule(2, 1, 1000, "Nómina", 10, 1, RepeatUnit::Months);
    Schedule(2, 3, 50, "Otra", 1, 1, RepeatUnit::Days);
    window = std::make_unique<RegisterWindow>(db, 1);
  }
  // The first date is given in days from today, so the expected rows stay the same whatever day
  // the test runs.
  void Schedule(std::int64_t from, std::int64_t to, double amount, const char* obs, long inDays, int every,
                RepeatUnit unit) {
    ScheduledTemplate scheduled;
    scheduled.from = from;
    scheduled.to = to;
    scheduled.amount = amount;
    scheduled.obs = obs;
    scheduled.next = today.PlusDays(inDays);
    scheduled.recurrence.every = every;
    scheduled.recurrence.unit = unit;
    StoreScheduled(db, scheduled);
  }
  // Read through the view's model, so a row number counts the rows the filter lets through, and
  // the text is the one on screen.
  QString Cell(int row, int column) const { return window->View()->model()->index(row, column).data().toString(); }
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < window->View()->model()->rowCount(); ++row) texts << Cell(row, column);
    return texts;
  }
  QString Day(long inDays) const { return QString::fromStdString(today.PlusDays(inDays).Stored()); }
  // The signal is emitted directly, which needs neither a shown window nor the pixel position of
  // the row.
  void DoubleClick(int row) {
    QTableView* view = window->View();
    emit view->doubleClicked(view->model()->index(row, kRegisterRemark));
  }

  // Declared before the window, so the separators hold from before it is built until after it is
  // destroyed.
  const ScopedSeparators spanish{{",", "."}};
  const CalendarDay today = CalendarDay::Today();
  RecordingPrompt prompt;
  CppSQLite3DB db;
  // Last of the members, so it goes first and never outlives the database it was given.
  std::unique_ptr<RegisterWindow> window;
};

TEST_F(RegisterComingTest, TheMonthsScheduledOnesFollowTheRealRowsGreyedAndOutOfTheBalance) {
  // The fourth Luz, 45 days on, and the second Nómina, 40 days on, are past the month.
  EXPECT_EQ(Column(kRegisterDate),
            (QStringList{"2024-01-05", "2024-01-31", "2024-02-01", Day(3), Day(10), Day(17), Day(31)}));
  EXPECT_EQ(Column(kRegisterRemark), (QStringList{"Pan", "Nómina", "Alquiler", "Luz", "Nómina", "Luz", "Luz"}));
  // The running balance goes on from 229,94 through the scheduled rows: less 100, plus 1000, then
  // less 100 twice. Otra, between Sueldo and Súper, has no part in it.
  EXPECT_EQ(Column(kRegisterBalance),
            (QStringList{"-35,50", "1.464,50", "229,94", "129,94", "1.129,94", "1.029,94", "929,94"}));
  EXPECT_EQ(Cell(4, kRegisterCredit), "1.000,00");
  // A scheduled occurrence is not a transaction yet, so it has no ID to show.
  EXPECT_EQ(Cell(3, kRegisterId), "");
  // The summary stops at the real rows, unlike the balance column.
  EXPECT_EQ(window->Summary()->text(), "Saldo: 229,94    Conciliado: 0,00");
  const QBrush grey = QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
  // The last real row is checked too, so that a register greyed all over would not pass.
  EXPECT_NE(window->View()->model()->index(2, 0).data(Qt::ForegroundRole).value<QBrush>(), grey);
  EXPECT_EQ(window->View()->model()->index(3, 0).data(Qt::ForegroundRole).value<QBrush>(), grey);
  // The newest real row is the one selected.
  EXPECT_EQ(window->View()->currentIndex().row(), 2);

  // Neither marked nor opened.
  window->ToggleState(3);
  EXPECT_EQ(Cell(3, kRegisterState), "");
  // The mark has to be turned down before anything is written: not even an empty state table may
  // appear.
  EXPECT_FALSE(FeatureTableExists(db, kStateTable.name));
  window->View()->setCurrentIndex(window->View()->model()->index(3, 0));
  for (QPushButton* button : {window->ModifyButton(), window->DeleteButton()}) {
    // Cleared for each button, so that the single message counted below is this button's.
    prompt.told.clear();
    button->click();
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told[0].contains("programada")) << prompt.told[0].toStdString();
  }
  EXPECT_TRUE(prompt.asked.isEmpty());

  // The filter reaches them too.
  window->Filter()->setText("luz");
  // Filtering hides rows without working the balances out again: the second Luz still shows
  // 1.029,94, which includes the hidden Nómina.
  EXPECT_EQ(Column(kRegisterBalance), (QStringList{"129,94", "1.029,94", "929,94"}));
}

TEST_F(RegisterComingTest, OneRegisteredLeavesTheComingRowsForARealOne) {
  // A later occurrence waits for the first of its scheduled transaction.
  DoubleClick(5);
  // Row 5 is the Luz of day 17, while the one of day 3 is still open. The user is told, is asked
  // nothing, and the three real rows stay three.
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.asked.isEmpty());
  EXPECT_EQ(window->Register().Rows().size(), 3u);

  // The answer has to be in place before the double click, which puts the question and uses the
  // answer at once.
  prompt.answers = {true};
  DoubleClick(3);
  ASSERT_EQ(prompt.asked.size(), 1);
  // The texts are the same as before, but row 3 is now a real transaction, as its ID below shows.
  // The next Luz has not moved up to fill a gap.
  EXPECT_EQ(Column(kRegisterRemark), (QStringList{"Pan", "Nómina", "Alquiler", "Luz", "Nómina", "Luz", "Luz"}));
  EXPECT_EQ(Cell(3, kRegisterId), "4");
  EXPECT_EQ(window->View()->currentIndex().row(), 3);
  // 229,94 less the 100 of Luz, which now counts as real.
  EXPECT_EQ(window->Summary()->text(), "Saldo: 129,94    Conciliado: 0,00");
  // The next Luz, 45 days on from today, is still past the month.
  EXPECT_EQ(Column(kRegisterDate).mid(4), (QStringList{Day(10), Day(17), Day(31)}));

  // Registered elsewhere (the planning's window): the register follows.
  CAccountCache accounts;
  accounts.Reload(db);
  std::vector<OccurrenceChoice> due;
  // The plan up to day 10 can hold other occurrences, such as those of the daily Otra, so only
  // Nómina's is picked out, and just one is expected.
  for (const PlannedOccurrence& o : PlannedUntil(ReadScheduled(db), accounts, today.PlusDays(10)))
    if (o.obs == "Nómina") due.push_back({o, true});
  ASSERT_EQ(due.size(), 1u);
  RegisterOccurrences(db, accounts, due);
  // A refresh that the write has put in the event queue must run before the rows are read.
  QApplication::processEvents();
  EXPECT_EQ(Column(kRegisterRemark).mid(3), (QStringList{"Luz", "Nómina", "Luz", "Luz"}));
  EXPECT_EQ(Cell(4, kRegisterId), "5");
  EXPECT_EQ(Column(kRegisterDate).mid(5), (QStringList{Day(17), Day(31)}));
  // 129,94 plus the 1000 of Nómina.
  EXPECT_EQ(window->Summary()->text(), "Saldo: 1.129,94    Conciliado: 0,00");
  // Still just the message of the first double click: the registrations added none.
  EXPECT_TRUE(prompt.told.size() == 1) << prompt.told.join("\n").toStdString();
}

}  // namespace
