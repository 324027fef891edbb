// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/scheduled_store.h"

#include <gtest/gtest.h>

#include "data/cppsqlite3_db.h"
#include "data/received_amounts.h"
#include "data/schema.h"
#include "planning/planning_book.h"
#include "planning/scheduled_table.h"
#include "accounts/account_cache.h"

namespace {

// Stores templates, lists their due occurrences and registers or skips them, then checks the
// transactions written and the template's new state. The usual path is StoreScheduled,
// PlannedUntil over what ReadScheduled returns, and RegisterOccurrences with a choice for each
// occurrence. Registering moves the stored next date on, which is what keeps an occurrence from
// being booked twice. The account cache has to be loaded first, as planning and registering both
// consult it.
CalendarDay Day(const char* stored) { return *CalendarDay::FromStored(stored); }

// Accounts 1 Nómina R+, 2 Banco, 3 Alquiler R−, 4 Luz R−; no transactions.
class ScheduledStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenPlanningBook(db, {
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Nómina', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Alquiler', 1, 0, 1), (0, 4, 'Luz', 1, 0, 1)"});
    // Comes after the inserts, so that the cache holds the four accounts.
    accounts.Reload(db);
  }

  // The note mixes quotes, an apostrophe, markup signs, a percent sign and accents, to show that
  // text is stored as typed. The amount 750.5 is exact in binary, so comparing it with = in SQL is
  // reliable.
  ScheduledTemplate Rent(const char* next = "2026-10-01") {
    ScheduledTemplate rent;
    rent.from = 2;
    rent.to = 3;
    rent.amount = 750.5;
    rent.obs = "Alquiler \"piso\" <5º> & 'cía' 100%";
    rent.next = Day(next);
    return rent;
  }

  // Reads the templates again on each call, so the list reflects what earlier runs stored. The
  // true marks an occurrence to be registered; false would skip it.
  std::vector<OccurrenceChoice> AllRegistered(const CalendarDay& until) {
    std::vector<OccurrenceChoice> choices;
    for (const PlannedOccurrence& o : PlannedUntil(ReadScheduled(db), accounts, until)) choices.push_back({o, true});
    return choices;
  }

  std::int64_t Count(const char* sql) { return db.execScalar(sql); }

  CppSQLite3DB db;
  CAccountCache accounts;
};

TEST_F(ScheduledStoreTest, TheTableComesWithTheFirstTemplateAndKeepsWhatWasTyped) {
  EXPECT_TRUE(ReadScheduled(db).empty());
  // Reading must not create the table: only the book's own three exist so far.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 3);
  ScheduledTemplate rent = Rent();
  rent.recurrence.monthEnd = 31;
  rent.recurrence.endDate = Day("2027-12-31");
  rent.recurrence.timesLeft = 12;
  rent.automatic = true;
  rent.amountTo = 700.25;
  // The returned ID is kept in rent, so the second store below updates row 1 and adds no new one.
  rent.id = StoreScheduled(db, rent);
  EXPECT_EQ(rent.id, 1);
  const std::vector<ScheduledTemplate> read = ReadScheduled(db);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].obs, rent.obs);
  EXPECT_EQ(read[0].amount, 750.5);
  EXPECT_EQ(read[0].amountTo, 700.25);
  EXPECT_EQ(read[0].next, rent.next);
  EXPECT_EQ(read[0].recurrence.monthEnd, 31);
  EXPECT_EQ(read[0].recurrence.endDate, rent.recurrence.endDate);
  EXPECT_EQ(read[0].recurrence.timesLeft, 12);
  EXPECT_TRUE(read[0].automatic);

  rent.amount = 800;
  // Clearing an optional value must clear the stored one too; otherwise the old end date and the
  // 12 times would still stop the template.
  rent.recurrence.endDate.reset();
  rent.recurrence.timesLeft.reset();
  EXPECT_EQ(StoreScheduled(db, rent), 1);
  EXPECT_EQ(ReadScheduled(db)[0].amount, 800);
  EXPECT_FALSE(ReadScheduled(db)[0].recurrence.endDate);
  EXPECT_FALSE(ReadScheduled(db)[0].recurrence.timesLeft);
  // A fresh template carries no ID from a previous store, so it becomes a new row.
  EXPECT_EQ(StoreScheduled(db, Rent()), 2);
}

// A start in the past registers each missed occurrence once; the next day's
// run finds nothing, and a list read before the run cannot book them again.
TEST_F(ScheduledStoreTest, MissedOccurrencesAreRegisteredOnceAndOnlyOnce) {
  StoreScheduled(db, Rent());
  const std::vector<OccurrenceChoice> due = AllRegistered(Day("2027-01-02"));
  // The first of October, November, December and January.
  ASSERT_EQ(due.size(), 4u);
  const RegistrationResult result = RegisterOccurrences(db, accounts, due);
  EXPECT_EQ(result.newIds, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_TRUE(result.refused.empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO WHERE ACCOUNT_FROM = 2 AND ACCOUNT_TO = 3 AND AMOUNT = 750.5"), 4);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO WHERE ID_DATE = '2026-12-01'"), 1);
  EXPECT_EQ(ReadScheduled(db)[0].next, Day("2027-02-01"));

  EXPECT_TRUE(AllRegistered(Day("2027-01-03")).empty());
  const RegistrationResult again = RegisterOccurrences(db, accounts, due);
  EXPECT_TRUE(again.newIds.empty());
  // The old list starts at 1 October, but the stored next date is now 1 February. The refusal is
  // one for the template, not one for each of its four occurrences.
  EXPECT_EQ(again.refused.size(), 1u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO"), 4);
}

// A template between two currencies books what arrives as the transaction's received amount.
TEST_F(ScheduledStoreTest, TheAmountThatArrivesIsKeptWithTheRegisteredTransaction) {
  ScheduledTemplate rent = Rent("2027-01-01");
  // Both accounts are in euros here; it is the set amountTo that makes the run keep a received
  // amount.
  rent.amountTo = 812.25;
  StoreScheduled(db, rent);
  const RegistrationResult result = RegisterOccurrences(db, accounts, AllRegistered(Day("2027-01-02")));
  ASSERT_EQ(result.newIds.size(), 1u);
  EXPECT_EQ(ReadReceivedAmount(db, result.newIds[0]), 812.25);
}

TEST_F(ScheduledStoreTest, SkippingMovesOnAndCountsTheTimes) {
  ScheduledTemplate rent = Rent("2026-12-01");
  rent.recurrence.timesLeft = 2;
  StoreScheduled(db, rent);
  std::vector<OccurrenceChoice> due = AllRegistered(Day("2027-01-02"));
  ASSERT_EQ(due.size(), 2u);
  // The choices keep their date order: 1 December is skipped, then 1 January is booked with 760 in
  // place of the template's 750.5.
  due[0].registered = false;
  due[1].occurrence.amount = 760;  // changed before registering
  const RegistrationResult result = RegisterOccurrences(db, accounts, due);
  EXPECT_EQ(result.skipped, 1);
  ASSERT_EQ(result.newIds.size(), 1u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DUNRO WHERE ID_DATE = '2027-01-01' AND AMOUNT = 760"), 1);
  // A skipped occurrence uses up a time as well: 2 less one skipped and one registered leaves 0,
  // so nothing is due even by 2030.
  EXPECT_EQ(ReadScheduled(db)[0].recurrence.timesLeft, 0);
  EXPECT_TRUE(AllRegistered(Day("2030-01-01")).empty());
}

TEST_F(ScheduledStoreTest, TemplatesThatCannotRegisterStayDue) {
  ScheduledTemplate gone = Rent("2027-01-01");
  gone.to = 99;  // an account deleted since
  StoreScheduled(db, gone);
  EXPECT_EQ(ProblemOf(ReadScheduled(db)[0], accounts), TemplateProblem::MissingAccount);
  // A template with a missing account is left out of the plan, so it never reaches registration.
  EXPECT_TRUE(AllRegistered(Day("2027-01-02")).empty());

  ScheduledTemplate backwards = Rent("2027-01-01");
  // Both accounts exist, so this one is planned and is refused only on registering. The single
  // refusal is therefore its own, not that of the template above.
  backwards.from = 3;  // an expense never gives
  backwards.to = 2;
  StoreScheduled(db, backwards);
  const RegistrationResult result = RegisterOccurrences(db, accounts, AllRegistered(Day("2027-01-02")));
  EXPECT_TRUE(result.newIds.empty());
  EXPECT_EQ(result.refused.size(), 1u);
  // The date must not move on a refusal, or the occurrence would be lost without having been
  // booked.
  EXPECT_EQ(ReadScheduled(db)[1].next, Day("2027-01-01"));
}

TEST_F(ScheduledStoreTest, RegisteredTextCountsTheTransactions) {
  // The verb, noun and adjective all change with the number.
  EXPECT_EQ(RegisteredText(1), "Se registró 1 transacción programada");
  EXPECT_EQ(RegisteredText(3), "Se registraron 3 transacciones programadas");
}

}  // namespace
