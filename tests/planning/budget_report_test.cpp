// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/budget_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "planning/budget_table.h"
#include "planning/calendar_day.h"
#include "stats/stats_engine.h"
#include "accounts/account_cache.h"

namespace {

// Currencies 1 EUR (1, default), 2 USD (0,5). Accounts: 1 Nómina R+, 2 Banco,
// 3 Gastos > {4 Comida R−, 5 Ocio R− (USD)}, 6 Casa R−.
class BudgetReportTest : public ::testing::Test {
 protected:
  // The tables come first, then their rows, and last the account cache and the plan, which are
  // read from the finished rows. Transactions are not cached here, so a test can still add some
  // before computing its report.
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.5)");
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Nómina', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Gastos', 1, 0, 0),"
        " (3, 4, 'Comida', 1, 0, 1), (3, 5, 'Ocio', 2, 0, 1), (0, 6, 'Casa', 1, 0, 1)");
    // Rows 8 and 9 lie one day outside January and February; their 999 would stand out in any
    // total that took them in. Row 10 moves money to Casa, which has no budget and so should get
    // no line.
    db.execDML(
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2026-01-31', 1, 2, 2000), (2, '2026-01-05', 2, 4, 120), (3, '2026-01-20', 2, 4, 80.5),"
        " (4, '2026-02-03', 2, 4, 260), (5, '2026-02-10', 2, 4, -10),"  // a refund
        " (6, '2026-02-15', 2, 5, 40),"
        " (7, '2026-02-28', 1, 2, 2100), (8, '2026-03-01', 2, 4, 999), (9, '2025-12-31', 2, 4, 999),"
        " (10, '2026-01-10', 2, 6, 500)");
    db.execDML(kCreateBudget);
    // Comida has an amount for every month and its own for February, which tests which one wins.
    // Account 99 does not exist and 'bad' is not a month, so neither row may affect the report.
    db.execDML(
        "INSERT INTO DUNRO_BUDGET VALUES (4, '', 300), (4, '2026-02', 250), (5, '', 100), (1, '', 2000),"
        " (99, '', 5), (4, 'bad', 7)");
    accounts.Reload(db);
    plan = ReadBudget(db);
  }

  // Returns a pointer into the report's own lines, so it is valid while the report lives and is
  // unchanged. nullptr means that the report has no line for that month and account, which some
  // tests expect.
  const BudgetLine* Line(const BudgetReport& report, const std::string& month, std::int64_t account) {
    for (const BudgetLine& line : report.lines)
      if (line.month == month && line.account == account) return &line;
    return nullptr;
  }

  // An in-memory database, new for each test, so rows that one test inserts do not reach another.
  CppSQLite3DB db;
  CAccountCache accounts;
  BudgetPlan plan;
};

// One expected line of the report, with amounts in the currency the report is asked for.
struct LineCase {
  const char* month;
  std::int64_t account;
  double budget;
  double real;
};

TEST_F(BudgetReportTest, BudgetAgainstWhatReallyMoved) {
  const BudgetReport report = ComputeBudget(db, accounts, plan, "2026-01", "2026-02", "Euro");
  ASSERT_TRUE(report.problem.empty());
  // January for Comida is 120 + 80.5 = 200.5. Its folder Gastos adds up the budgets of Comida and
  // Ocio, 300 + 50 = 350 in January and 250 + 50 = 300 in February, when really 250 + 40 = 290 was
  // spent.
  const std::vector<LineCase> cases = {
      {"2026-01", 4, 300, 200.5},   // the every-month amount
      {"2026-02", 4, 250, 250},     // the month's own amount; the refund lowers what was spent
      {"2026-01", 5, 50, 0},        // 100 USD at 0,5
      {"2026-02", 5, 50, 40},    // 40 EUR from the bank
      {"2026-01", 3, 350, 200.5},   // the folder sums its branch
      {"2026-02", 3, 300, 290},
      {"2026-01", 1, 2000, 2000},   // income shown positive
      {"2026-02", 1, 2000, 2100},
  };
  for (const LineCase& c : cases) {
    const BudgetLine* line = Line(report, c.month, c.account);
    ASSERT_NE(line, nullptr) << c.month << " " << c.account;
    EXPECT_DOUBLE_EQ(line->budget, c.budget) << c.month << " " << c.account;
    EXPECT_DOUBLE_EQ(line->real, c.real) << c.month << " " << c.account;
    // The difference is budget minus real for income as well: Nómina in February gives 2000 - 2100
    // = -100, where the minus sign means more came in than planned.
    EXPECT_DOUBLE_EQ(line->difference, c.budget - c.real);
  }
  // Only accounts with a budget and the folders above them; a gone account's amount is ignored.
  EXPECT_EQ(Line(report, "2026-01", 6), nullptr);
  EXPECT_EQ(Line(report, "2026-01", 2), nullptr);
  // Two months for four accounts each: Nómina, Comida and Ocio have amounts of their own, and
  // Gastos is there as the folder above two of them.
  EXPECT_EQ(report.lines.size(), 2u * 4u);
  // Comida used 250 of its 250 in February. The percentage is optional, so it has to be there
  // before it can be read.
  EXPECT_DOUBLE_EQ(*Line(report, "2026-02", 4)->percentUsed, 100.0);
}

// "Real" is what the statistics give for the account and month.
TEST_F(BudgetReportTest, RealEqualsTheStatisticsTotal) {
  // The report is asked for in dollars although most accounts are in euros, so the conversion is
  // compared too.
  const BudgetReport report = ComputeBudget(db, accounts, plan, "2026-01", "2026-02", "Dólar");
  for (const BudgetLine& line : report.lines) {
    const CalendarDay first = *CalendarDay::FromStored(line.month + "-01");
    // The statistics take a first and a last day, both included. For February that is the 1st plus
    // 28 - 1 = 27 days, the 28th, the day on which the second salary is booked.
    const CalendarDay last = first.PlusDays(first.DaysInMonth() - 1);
    StatsInputs inputs{first.FieldText(), last.FieldText(), accounts.Find(line.account)->NAME, "Dólar",
                       StatsGrouping::Total};
    const StatsResult stats = ComputeStats(db, accounts, inputs);
    ASSERT_FALSE(stats.Refused()) << stats.message;
    // An account without movements in the month may give no rows at all, as Ocio in January; that
    // counts as zero.
    const double total = stats.rows.empty() ? 0.0 : stats.rows.front().total;
    // Income leaves an RPLUS account, so the statistics count it as negative, while the report
    // shows it as positive. The sign has to be turned before the two can agree.
    const double sign = accounts.Find(line.account)->RPLUS != 0 ? -1.0 : 1.0;
    // The two totals are computed separately, so a tiny rounding difference is allowed.
    EXPECT_NEAR(line.real, sign * total, 1e-9) << line.month << " " << line.account;
  }
}

TEST_F(BudgetReportTest, TransferInsideAFolderMovesNeitherItsRealNorItsBudget) {
  // Moves 30 from Comida to Ocio, both inside Gastos. Comida falls from 200.5 to 170.5 and Ocio
  // rises from 0 to 30, while the folder keeps 200.5 because the two cancel out.
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (20, '2026-01-25', 4, 5, 30)");
  const BudgetReport report = ComputeBudget(db, accounts, plan, "2026-01", "2026-01", "Euro");
  EXPECT_DOUBLE_EQ(Line(report, "2026-01", 3)->real, 200.5);
  EXPECT_DOUBLE_EQ(Line(report, "2026-01", 4)->real, 170.5);
  EXPECT_DOUBLE_EQ(Line(report, "2026-01", 5)->real, 30.0);
}

TEST_F(BudgetReportTest, AnUnusableCurrencyIsAProblemNotZeros) {
  // No currency called Yen is in the table. The report then has to carry a problem text and no
  // lines, since zeros would look like a month without spending.
  const BudgetReport report = ComputeBudget(db, accounts, plan, "2026-01", "2026-02", "Yen");
  EXPECT_FALSE(report.problem.empty());
  EXPECT_TRUE(report.lines.empty());
}

TEST(BudgetPlanTest, MonthsAndAmounts) {
  // Both end months are included and the count runs on over the new year; a range that ends before
  // it starts gives an empty list.
  EXPECT_EQ(MonthsBetween("2026-11", "2027-02"), (std::vector<std::string>{"2026-11", "2026-12", "2027-01", "2027-02"}));
  EXPECT_TRUE(MonthsBetween("2027-02", "2026-11").empty());
  // Month 13 and month 00 have the right form but are out of range; the others fail on their
  // length or on not being digits.
  for (const char* bad : {"2026-13", "2026-00", "2026-1", "26-01-01", "abcd-ef"}) EXPECT_FALSE(IsMonthText(bad)) << bad;
  BudgetPlan plan;
  plan.Set(7, "", 10);
  plan.Set(7, "2026-03", 0);
  // Account 7 has nothing of its own for February, so the every-month amount of 10 applies.
  EXPECT_EQ(plan.AmountFor(7, "2026-02"), 10.0);
  EXPECT_EQ(plan.AmountFor(7, "2026-03"), 0.0);  // a month's own 0 is no budget that month, not the default
  // An account that is not in the plan gives no amount at all, which is different from the 0
  // above.
  EXPECT_FALSE(plan.AmountFor(8, "2026-03"));
}

}  // namespace
