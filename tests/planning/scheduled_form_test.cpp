// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/scheduled_form.h"

#include <gtest/gtest.h>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "planning/planning_book.h"

namespace {

// Takes a schedule as typed in the form through validation, conversion to a template and back, and
// its description in Spanish. Validation returns nothing for a good form, or a refusal holding a
// text and the field to focus, and the tests check which field that is. Conversion needs the book,
// since the form holds account names and the template holds their IDs. Changing a single due
// occurrence has its own, shorter check, which takes no database.
class ScheduledFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenPlanningBook(db, {
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Nómina', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Alquiler', 1, 0, 1)"});
  }

  // A form that passes every rule, so a case that changes it fails only for its own change. The
  // 31st is chosen so that the day to return to after short months can be tested.
  ScheduledForm Rent() {
    ScheduledForm form;
    form.transaction = {"31/01/2027", "750,00", 750.0, "Banco", "Alquiler", "Piso", "", std::nullopt};
    return form;
  }

  CppSQLite3DB db;
  // Decimal comma and thousands point, so 1.234,56 is read as one amount.
  const AmountSyntax syntax{",", "."};
};

TEST_F(ScheduledFormTest, RulesInOrder) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(ScheduledForm&);
    ScheduledField focus;
  };
  // Swapping the accounts makes Alquiler, an RMINUS account, the giver, which is refused at From.
  // The end date 30/01 is a real day but comes before the next date, 31/01, while 31/02 is no day
  // at all; both point to the same field.
  const std::vector<Case> cases = {
      {"a good form", [](ScheduledForm&) {}, ScheduledField::None},
      {"the transaction's own rules", [](ScheduledForm& f) { f.transaction.from = "Alquiler"; f.transaction.to = "Banco"; },
       ScheduledField::From},
      {"an incomplete next date", [](ScheduledForm& f) { f.transaction.date = "31/01"; }, ScheduledField::Date},
      {"every 0", [](ScheduledForm& f) { f.every = 0; }, ScheduledField::Every},
      {"an end before the next date",
       [](ScheduledForm& f) { f.end = ScheduleEnd::OnDate; f.endDate = "30/01/2027"; }, ScheduledField::EndDate},
      {"an end that is no day", [](ScheduledForm& f) { f.end = ScheduleEnd::OnDate; f.endDate = "31/02/2027"; },
       ScheduledField::EndDate},
      {"no times", [](ScheduledForm& f) { f.end = ScheduleEnd::AfterTimes; f.times = 0; }, ScheduledField::Times},
      {"a received amount of the other sign",
       [](ScheduledForm& f) { f.transaction.receivedText = "-5,00"; f.transaction.received = -5.0; },
       ScheduledField::Received},
  };
  for (const Case& c : cases) {
    ScheduledForm form = Rent();
    c.change(form);
    const auto refusal = ValidateScheduled(db, form, syntax);
    // An accepted form counts as None, so good and bad cases share one comparison.
    EXPECT_EQ(refusal ? refusal->focus : ScheduledField::None, c.focus) << c.what;
    if (refusal) {
      EXPECT_FALSE(refusal->text.empty()) << c.what;
    }
  }
}

// A due occurrence changed before it is registered: its accounts are the
// template's, so only the date, the amount and what arrives are checked.
TEST_F(ScheduledFormTest, AChangedOccurrenceIsCheckedForDateAmountAndReceivedAmount) {
  struct Case {
    const char* date;
    const char* amount;
    const char* received;  // "" when none is kept
    ScheduledField focus;
  };
  // With the point as thousands separator, 12.50 is no valid grouping and is refused, not read as
  // 12,5. An amount of 0,004 is under half a cent and is refused too. What arrives may be left
  // out, but if given it must be a number other than zero with the amount's sign: -10 with 10,87
  // fails.
  const Case cases[] = {
      {"15/01/2027", "1.234,56", "1.350,00", ScheduledField::None},
      {"15/01/2027", "1.234,56", "", ScheduledField::None},
      {"15/1/27", "10", "", ScheduledField::Date},
      {"31/02/2027", "10", "", ScheduledField::Date},
      {"15/01/2027", "", "", ScheduledField::Amount},
      {"15/01/2027", "12.50", "", ScheduledField::Amount},
      {"15/01/2027", "0,004", "", ScheduledField::Amount},
      {"15/01/2027", "10", "0", ScheduledField::Received},
      {"15/01/2027", "10", "1,2,3", ScheduledField::Received},
      {"15/01/2027", "-10", "10,87", ScheduledField::Received},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.amount + " " + c.received);
    // The accounts stay unset, and the first two cases must still pass.
    TransactionForm form;
    form.date = c.date;
    form.amountText = c.amount;
    form.receivedText = c.received;
    const auto refusal = ValidateOccurrence(form, syntax);
    EXPECT_EQ(refusal ? refusal->focus : ScheduledField::None, c.focus);
    if (refusal) {
      EXPECT_FALSE(refusal->text.empty());
    }
  }
}

TEST_F(ScheduledFormTest, FormAndTemplateCarryTheSameSchedule) {
  ScheduledForm form = Rent();
  form.end = ScheduleEnd::AfterTimes;
  form.times = 6;
  form.automatic = true;
  // The names are looked up in the book: Banco becomes 2 and Alquiler 3. FormOfTemplate below
  // turns the IDs back into names.
  const ScheduledTemplate scheduled = TemplateOfForm(db, form, 0);
  EXPECT_EQ(scheduled.from, 2);
  EXPECT_EQ(scheduled.to, 3);
  EXPECT_EQ(scheduled.recurrence.monthEnd, 31);  // the 31st keeps coming back
  EXPECT_EQ(scheduled.recurrence.timesLeft, 6);
  const ScheduledForm back = FormOfTemplate(db, scheduled);
  EXPECT_EQ(back.transaction.from, "Banco");
  EXPECT_EQ(back.transaction.date, "31/01/2027");
  EXPECT_EQ(back.end, ScheduleEnd::AfterTimes);
  EXPECT_EQ(back.times, 6);
  EXPECT_TRUE(back.automatic);
  EXPECT_EQ(RepetitionText(scheduled), "cada mes, 6 veces más");

  // The explicit choice wins over the typed day: the date is still the 31st, yet monthEnd becomes
  // kLastDay and not 31.
  form.lastDayOfMonth = true;
  form.every = 2;
  // The field times still holds 6 from above, but end decides which limit is used, so the text
  // names only the date.
  form.end = ScheduleEnd::OnDate;
  form.endDate = "31/12/2027";
  const ScheduledTemplate lastDay = TemplateOfForm(db, form, 4);
  EXPECT_EQ(lastDay.recurrence.monthEnd, kLastDay);
  EXPECT_EQ(RepetitionText(lastDay), "el último día cada 2 meses, hasta el 31/12/2027");
}

}  // namespace
