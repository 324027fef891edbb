// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "stats/expense_breakdown.h"
#include "stats/stats_engine.h"
#include "accounts/account_cache.h"

namespace {

// Twelve expense accounts Gasto 1 .. Gasto 12 (IDs 11 to 22), each paid k × 10
// from Banco in January 2024; Gasto 1 also got 500 in December 2023 and Gasto
// 12 five dollars (10 euros). Money from the income account straight into an
// expense is income, a refund out of an expense is neither, and a payment to an
// account that is gone is left out: none of them is an expense.
class ExpenseBreakdownTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so each one starts with its own in-memory database. The
  // tables must exist before the inserts, and the cache is filled last, from the finished account
  // rows.
  void SetUp() override {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    // An amount is multiplied by its own currency's factor and divided by that of the currency
    // shown: 5 dollars give 5 × 2 / 1 = 10 euros, and 40 euros give 40 × 1 / 2 = 20 dollars.
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 2.0),"
               " (3, 'Cero', 'CER', 0, 0)");
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
               " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Dólares', 2, 0, 0)");
    for (int k = 1; k <= 12; ++k) {
      const std::string id = std::to_string(10 + k);
      db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES (0, " + id +
                 ", 'Gasto " + std::to_string(k) + "', 1, 0, 1)");
      // The zero before a one-digit day keeps the date at ten characters, so that comparing dates
      // as text also puts them in date order.
      db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (" + id + ", '2024-01-" +
                 (k < 10 ? "0" : "") + std::to_string(k) + "', 2, " + id + ", " + std::to_string(k * 10) + ")");
    }
    // In order: Gasto 1 rises from 10 to 510 over all dates, Gasto 12 from 120 to 130, then come
    // the income paid into Gasto 1, the refund out of Gasto 3 (ID 13) and the payment to the
    // absent account 99.
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
               " (1, '2023-12-31', 2, 11, 500), (2, '2024-01-20', 3, 22, 5), (3, '2024-01-21', 1, 11, 1000),"
               " (4, '2024-01-22', 13, 2, 7), (5, '2024-01-23', 2, 99, 3)");
    cache.Reload(db);
  }

  CppSQLite3DB db;
  CAccountCache cache;
};

using Parts = std::vector<std::pair<std::string, double>>;

// Ten accounts keep their own part and the rest are joined. Over all dates Gasto 2 and 3 make
// Otros 20 + 30 = 50; in 2024 alone Gasto 1 falls to 10, so Otros is Gasto 1 and 2, 10 + 20 = 30.
// With three accounts there is nothing to join and no Otros.
TEST_F(ExpenseBreakdownTest, TheLargestPartsThenOtrosAddingUpToTheStatisticsOutgoing) {
  const struct {
    const char* what;
    StatsInputs inputs;
    Parts parts;
  } cases[] = {
      {"all dates",
       {"", "", "", "Euro", StatsGrouping::Total},
       {{"Gasto 1", 510}, {"Gasto 12", 130}, {"Gasto 11", 110}, {"Gasto 10", 100}, {"Gasto 9", 90}, {"Gasto 8", 80},
        {"Gasto 7", 70}, {"Gasto 6", 60}, {"Gasto 5", 50}, {"Gasto 4", 40}, {"Otros", 50}}},
      {"2024 only",
       {"01/01/2024", "31/12/2024", "", "Euro", StatsGrouping::Mes},
       {{"Gasto 12", 130}, {"Gasto 11", 110}, {"Gasto 10", 100}, {"Gasto 9", 90}, {"Gasto 8", 80}, {"Gasto 7", 70},
        {"Gasto 6", 60}, {"Gasto 5", 50}, {"Gasto 4", 40}, {"Gasto 3", 30}, {"Otros", 30}}},
      {"a few days: no Otros",
       {"03/01/2024", "05/01/2024", "", "Euro", StatsGrouping::Total},
       {{"Gasto 5", 50}, {"Gasto 4", 40}, {"Gasto 3", 30}}},
      {"in dollars", {"03/01/2024", "04/01/2024", "", "Dólar", StatsGrouping::Total}, {{"Gasto 4", 20}, {"Gasto 3", 15}}},
      {"no expenses at all", {"01/01/2020", "31/12/2020", "", "Euro", StatsGrouping::Total}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ExpenseBreakdown breakdown = ComputeExpenses(db, cache, c.inputs);
    ASSERT_FALSE(breakdown.Refused()) << breakdown.message;
    Parts parts;
    for (const ExpenseSlice& slice : breakdown.slices) parts.emplace_back(slice.name, slice.amount);
    // Comparing the vectors checks the order of the parts as well as their names and amounts.
    EXPECT_EQ(parts, c.parts);

    // Grouping by Total puts the whole outgoing sum into one row, whichever grouping the case has.
    // A range without transactions gives no row at all, which stands for a total of 0.
    StatsInputs total = c.inputs;
    total.grouping = StatsGrouping::Total;
    const StatsResult stats = ComputeStats(db, cache, total);
    EXPECT_DOUBLE_EQ(breakdown.total, stats.rows.empty() ? 0.0 : stats.rows.front().outgoing);
  }
}

TEST(ExpensePartsTest, FewerPartsPutTheSmallestIntoOtrosAndKeepTheTotal) {
  ExpenseBreakdown withOthers;
  // Otros carries account ID 0, since it stands for no single account.
  withOthers.slices = {{11, "Comida", 50}, {12, "Casa", 30}, {13, "Luz", 20}, {0, "Otros", 5}};
  withOthers.total = 105;
  ExpenseBreakdown withoutOthers;
  withoutOthers.slices = {{11, "Comida", 50}, {12, "Casa", 30}, {13, "Luz", 20}};
  withoutOthers.total = 100;
  const struct {
    const char* what;
    const ExpenseBreakdown& breakdown;
    size_t parts;
    Parts expected;
  } cases[] = {
      {"room for all", withOthers, 4, {{"Comida", 50}, {"Casa", 30}, {"Luz", 20}, {"Otros", 5}}},
      {"more room than parts", withoutOthers, 10, {{"Comida", 50}, {"Casa", 30}, {"Luz", 20}}},
      {"joins Otros", withOthers, 3, {{"Comida", 50}, {"Casa", 30}, {"Otros", 25}}},
      {"makes Otros", withoutOthers, 2, {{"Comida", 50}, {"Otros", 50}}},
      {"one part", withOthers, 1, {{"Otros", 105}}},
      {"no room", withOthers, 0, {{"Otros", 105}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Otros counts as one of the parts allowed. With three, Luz 20 joins the Otros of 5 to make
    // 25; with two and no Otros yet, Casa 30 and Luz 20 become a new one of 50. A limit of 0 acts
    // like 1 and leaves everything in Otros.
    const ExpenseBreakdown fewer = WithAtMostParts(c.breakdown, c.parts);
    Parts parts;
    for (const ExpenseSlice& slice : fewer.slices) parts.emplace_back(slice.name, slice.amount);
    EXPECT_EQ(parts, c.expected);
    // Where the expected list does not end in Otros it ends in Luz, whose ID is 13.
    EXPECT_EQ(fewer.slices.back().accountId, c.expected.back().first == "Otros" ? 0 : 13);
    EXPECT_DOUBLE_EQ(fewer.total, c.breakdown.total);
  }
}

TEST_F(ExpenseBreakdownTest, RefusesAsTheStatisticsDo) {
  const struct {
    StatsInputs inputs;
    StatsField focus;
  } cases[] = {
      {{"1/1/2024", "", "", "Euro", StatsGrouping::Total}, StatsField::FromDate},
      {{"", "", "", "Cero", StatsGrouping::Total}, StatsField::Currency},
      {{"", "", "", "Libra", StatsGrouping::Total}, StatsField::Currency},
  };
  for (const auto& c : cases) {
    const ExpenseBreakdown breakdown = ComputeExpenses(db, cache, c.inputs);
    const StatsResult stats = ComputeStats(db, cache, c.inputs);
    ASSERT_TRUE(breakdown.Refused());
    // The message is compared with the one from ComputeStats instead of a literal, so both runs
    // have to refuse in the same words.
    EXPECT_EQ(breakdown.message, stats.message);
    EXPECT_EQ(breakdown.focus, c.focus);
  }
}

}  // namespace
