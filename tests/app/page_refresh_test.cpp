// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/page_refresh.h"

#include <gtest/gtest.h>

namespace {

// Runs PlanRefresh over a table: a row gives the index of the page being left and three state
// flags, and the whole returned plan is compared with the expected one. Several rows also set
// flags that matter only to another page, so a mix-up between pages shows.
struct RefreshCase {
  const char* name;
  int pageLeft;
  RefreshState state;
  RefreshPlan expected;
};

// The cache argument fills two neighbouring fields, so six arguments make seven: Plan(false,
// false, false, true, true, false) sets the fourth, fifth and sixth fields.
RefreshPlan Plan(bool stale, bool list, bool picker, bool cache, bool clear, bool close) {
  // The currency list of the statistics follows the account cache.
  return RefreshPlan{stale, list, picker, cache, cache, clear, close};
}

class PageRefreshTest : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(PageRefreshTest, LeavingAPageRefreshesWhatItsFlagsAskFor) {
  const RefreshCase& c = GetParam();
  EXPECT_EQ(PlanRefresh(c.pageLeft, c.state), c.expected);
}

// The lambda turns the row's name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageRefreshTest,
    ::testing::Values(
        RefreshCase{"BeforeAnyPage", -1, {true, true, true}, Plan(false, false, false, false, false, false)},
        RefreshCase{"TransactionsNeverRefreshes", 0, {true, true, true}, Plan(false, false, false, false, false, false)},
        RefreshCase{"AccountsUnchanged", 1, {false, true, true}, Plan(false, false, false, false, false, false)},
        RefreshCase{"AccountsChangedNoEditor", 1, {true, false, false}, Plan(false, true, true, false, false, false)},
        RefreshCase{"AccountsChangedWithEditor", 1, {true, true, false}, Plan(true, true, true, false, false, false)},
        RefreshCase{"CurrenciesUnchanged", 2, {true, true, false}, Plan(false, false, false, false, false, false)},
        RefreshCase{"CurrenciesChanged", 2, {false, false, true}, Plan(false, false, false, true, true, false)},
        RefreshCase{"StatisticsClosesThePicker", 3, {true, true, true}, Plan(false, false, false, false, false, true)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
