// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "accounts/account_cache.h"
#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "planning/planning_book.h"
#include "planning/budget_store.h"
#include "planning/budget_table.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "undo/undo_history.h"

namespace {

// Writes templates, transactions and budget amounts to an in-memory book, then steps an undo
// history back and forth and reads the tables again after each step. The subscription passes the
// book's changes to the history, so the tests call the stores and never record anything
// themselves. Order matters: undo takes the latest write first, and redo needs an undo before it.
// The last test covers how new account IDs are chosen. Dates must be real days, because the parsed
// result is dereferenced unchecked.
CalendarDay Day(const char* stored) { return *CalendarDay::FromStored(stored); }

// Every planning write is one change of the history: undone, the file is as
// before it; redone, as after it.
class PlanningUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenPlanningBook(db, {
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Alquiler', 1, 0, 1)"});
    accounts.Reload(db);
  }

  std::int64_t Count(const char* sql) { return db.execScalar(sql); }

  CppSQLite3DB db;
  UndoHistory history;
  // Built from db and history, so it must be declared after both; members are destroyed in reverse
  // order, which ends the subscription first.
  ChangeSubscription listening{db.hub(), history};
  CAccountCache accounts;
};

TEST_F(PlanningUndoTest, ARegistrationRunIsUndoneAsOneAndItsOccurrencesComeBack) {
  ScheduledTemplate rent;
  rent.from = 2;
  rent.to = 3;
  rent.amount = 700;
  rent.next = Day("2026-11-01");
  StoreScheduled(db, rent);
  std::vector<OccurrenceChoice> due;
  for (const PlannedOccurrence& o : PlannedUntil(ReadScheduled(db), accounts, Day("2027-01-02"))) due.push_back({o, true});
  // 1 November, 1 December and 1 January; the next one, 1 February, is past the limit.
  ASSERT_EQ(due.size(), 3u);
  RegisterOccurrences(db, accounts, due);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 3);

  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 0);
  // The run also moved the template's next date, so undo must restore both. With only the rows
  // removed, the three occurrences would no longer be due.
  EXPECT_EQ(ReadScheduled(db)[0].next, Day("2026-11-01"));
  EXPECT_EQ(PlannedUntil(ReadScheduled(db), accounts, Day("2027-01-02")).size(), 3u);

  ASSERT_EQ(history.Redo(db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 3);
  EXPECT_EQ(ReadScheduled(db)[0].next, Day("2027-02-01"));

  // The template's own creation goes back too: nothing scheduled is left.
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  EXPECT_TRUE(ReadScheduled(db).empty());
}

TEST_F(PlanningUndoTest, BudgetEditsAreUndoneOneByOne) {
  StoreBudgetAmount(db, 3, "", 650);
  StoreBudgetAmount(db, 3, "2027-01", 700);
  StoreBudgetAmount(db, 3, "2027-01", 720);  // replaces the month's row
  // Replaces the general 650 and January's 720 in one change, so a single undo brings both back.
  // February has no row of its own and reads the general amount.
  StoreSameEveryMonth(db, 3, 600);
  EXPECT_EQ(ReadBudget(db).AmountFor(3, "2027-01"), 600.0);
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(ReadBudget(db).AmountFor(3, "2027-01"), 720.0);
  EXPECT_EQ(ReadBudget(db).AmountFor(3, "2027-02"), 650.0);
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(ReadBudget(db).AmountFor(3, "2027-01"), 700.0);
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  // Four writes, four undos: 600, 720, 700 and 650 go in that order.
  EXPECT_TRUE(ReadBudget(db).empty());
}

// An account added after a budget or a template named a deleted account's ID
// never takes that ID, so it never inherits them.
TEST_F(PlanningUndoTest, NewAccountsStayAboveTheIdsPlanningNames) {
  StoreBudgetAmount(db, 40, "", 10);
  // The book's highest account is 3, but the budget names 40, so the next ID is 41. The template's
  // 77 later raises it to 78.
  EXPECT_EQ(NewId(db, Table::Accounts), 41);
  ScheduledTemplate gone;
  gone.from = 2;
  gone.to = 77;
  gone.next = Day("2027-01-01");
  StoreScheduled(db, gone);
  EXPECT_EQ(NewId(db, Table::Accounts), 78);
}

}  // namespace
