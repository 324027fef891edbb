// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "stats/chart_axis.h"

namespace {

// Checks the three helpers behind a chart's axes against tables of inputs and expected results.
// NiceTicks turns a range of values into ticks at a round step, AxisNumber writes a number as a
// label with the given separators, and LabelStride thins out labels that would be too many. Each
// helper is tested on its own, and the tests share no state.
TEST(ChartAxisTest, TicksAtRoundStepsCoverTheValuesAndZero) {
  const struct {
    const char* what;
    double lowest, highest;
    std::vector<double> ticks;
    int decimals;
  } cases[] = {
      {"positive sums", 0, 1234, {0, 500, 1000, 1500}, 0},
      {"a negative total below the bars", -300, 800, {-400, -200, 0, 200, 400, 600, 800}, 0},
      {"only negative totals end at 0", -50, -10, {-50, -40, -30, -20, -10, 0}, 0},
      {"a single value still starts at 0", 5, 5, {0, 1, 2, 3, 4, 5}, 0},
      {"all zero: an axis of one unit in cents", 0, 0, {0, 0.2, 0.4, 0.6, 0.8, 1.0}, 2},
      {"millions", 0, 999999, {0, 200000, 400000, 600000, 800000, 1000000}, 0},
      {"not a number (a sum divided by nothing)", std::numeric_limits<double>::quiet_NaN(), 3, {0, 0.2, 0.4, 0.6, 0.8, 1.0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects more than the 7 ticks passed here: for 0 to 1234 a step of 200 would need
    // eight (0 to 1400), so the step is 500 and gives four.
    const AxisTicks ticks = NiceTicks(c.lowest, c.highest, 7);
    ASSERT_EQ(ticks.values.size(), c.ticks.size());
    for (size_t i = 0; i < c.ticks.size(); ++i) EXPECT_NEAR(ticks.values[i], c.ticks[i], 1e-9) << i;
    EXPECT_EQ(ticks.decimals, c.decimals);
    EXPECT_DOUBLE_EQ(ticks.low, ticks.values.front());
    EXPECT_DOUBLE_EQ(ticks.high, ticks.values.back());
  }
}

TEST(ChartAxisTest, LabelsInTheLocalesFormatWithEveryGroupSeparated) {
  const NumberSeparators spanish{",", "."};
  const NumberSeparators english{".", ","};
  const struct {
    double value;
    int decimals;
    const NumberSeparators& separators;
    const char* text;
  } cases[] = {
      {1234567, 0, spanish, "1.234.567"},
      {-1234.5, 2, spanish, "-1.234,50"},
      {999.999, 2, spanish, "1.000,00"},
      {-0.001, 2, spanish, "0,00"},
      {-400, 0, spanish, "-400"},
      {1234.5, 2, english, "1,234.50"},
      {0.2, 2, english, "0.20"},
  };
  // Rounding comes before grouping and the sign: 999.999 at two decimals gains a thousands group,
  // and -0.001 loses its minus.
  for (const auto& c : cases) EXPECT_EQ(AxisNumber(c.value, c.decimals, c.separators), c.text) << c.value;
}

TEST(ChartAxisTest, LabelStrideKeepsTheLabelsWithinTheLimit) {
  EXPECT_EQ(LabelStride(240, 12), 20);
  // The division rounds up: every second of 13 labels leaves 7, within the limit of 12.
  EXPECT_EQ(LabelStride(13, 12), 2);
  EXPECT_EQ(LabelStride(12, 12), 1);
  EXPECT_EQ(LabelStride(0, 12), 1);
}

}  // namespace
