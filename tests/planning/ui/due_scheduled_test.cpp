// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "accounts/account_cache.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "planning/planning_book.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "planning/ui/dlg_due_scheduled.h"
#include "planning/ui/scheduled_runner.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/grid.h"

namespace {

// Accounts 2 Banco, 3 Alquiler R−; two monthly templates due since the last
// two months, one of them registered without asking.
class DueScheduledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenPlanningBook(db, {
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Alquiler', 1, 0, 1)"});
    const CalendarDay today = CalendarDay::Today();
    // One month and one day back, so that exactly two monthly occurrences are due whenever the
    // test runs. On 15 March this gives 14 February: that day and 14 March are due, and 14 April
    // is not.
    const CalendarDay twoMonthsAgo = today.PlusMonths(-1, today.Day()).PlusDays(-1);
    ScheduledTemplate rent;
    rent.from = 2;
    rent.to = 3;
    rent.amount = 700;
    rent.obs = "Alquiler";
    rent.next = twoMonthsAgo;
    StoreScheduled(db, rent);
    // The copy shares the dates and accounts. The ID returned for rent was not put into it, so gym
    // is stored as a second template.
    ScheduledTemplate gym = rent;
    gym.amount = 30;
    gym.obs = "Gimnasio";
    gym.automatic = true;
    StoreScheduled(db, gym);
    accounts.Reload(db);
  }

  std::int64_t Count(const char* sql) { return db.execScalar(sql); }

  CppSQLite3DB db;
  CAccountCache accounts;
  // Collects the messages in told, where the tests count and read them.
  RecordingPrompt prompt;
};

TEST_F(DueScheduledTest, StartUpRegistersTheAutomaticOnesAndAsksForTheRest) {
  QWidget window;
  CScheduledRunner runner(db, &window);
  // The due window opens modally: answer it by registering everything.
  QTimer::singleShot(0, [] {
    // The timer is set before RunNow because that call blocks while the window is open; the
    // window's own event loop then runs this code. The window is found among the top-level
    // widgets, as the runner does not hand it out.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* due = qobject_cast<CDlgDueScheduled*>(widget)) {
        // Only the two rent occurrences: the automatic ones are not put to the user.
        EXPECT_EQ(due->Pending().size(), 2u);
        due->OnRegisterAll();
      }
  });
  runner.RunNow();
  // One message for the whole run, and it counts 2 although four transactions are written.
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(prompt.told[0], QStringLiteral("Se registraron 2 transacciones programadas."));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO WHERE AMOUNT = 30"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO WHERE AMOUNT = 700"), 2);
  // A second run the same day finds nothing and says nothing.
  runner.RunNow();
  // Still the one message from the first run.
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 4);
}

TEST_F(DueScheduledTest, OneByOneInDateOrder) {
  std::vector<PlannedOccurrence> rent;
  // Keeps only the first template stored, the rent, so the dialog gets two occurrences of a single
  // template.
  for (const PlannedOccurrence& o : PlannedUntil(ReadScheduled(db), accounts, CalendarDay::Today()))
    if (o.templateId == 1) rent.push_back(o);
  ASSERT_EQ(rent.size(), 2u);
  CDlgDueScheduled dialog(db, rent, nullptr);
  // Grid rows count from 1 here, so row 2 is the later date. Registering it first would move the
  // template past the earlier one, which is still undecided.
  dialog.Grid()->SelectRow(2);
  dialog.OnRegister();  // the later one first: refused, nothing written
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 0);
  dialog.Grid()->SelectRow(1);
  dialog.OnSkip();
  EXPECT_EQ(dialog.Pending().size(), 1u);
  // The skipped occurrence has left the list, so the later one is now row 1 and has to be selected
  // again.
  dialog.Grid()->SelectRow(1);
  dialog.OnRegister();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO WHERE AMOUNT = 700"), 1);
  EXPECT_TRUE(dialog.Pending().empty());
  // One skipped and one registered move the date two months on, past today.
  EXPECT_GT(*ReadScheduled(db)[0].next, CalendarDay::Today());
}

}  // namespace
