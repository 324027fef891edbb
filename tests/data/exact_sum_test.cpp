// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "data/exact_sum.h"

namespace {

// Each call starts a fresh ExactSum and reads Value() once, after the last Add, so no case
// inherits state from another. An empty list never calls Add and must still give 0.0.
double Sum(const std::vector<double>& values) {
  ExactSum sum;
  for (const double value : values) sum.Add(value);
  return sum.Value();
}

TEST(ExactSumTest, RoundsTheExactSumOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  // Adding half to 1.0 lands midway between 1.0 and 1.0 + 2 * half, and the even neighbour is 1.0.
  // Starting from 1.0 + 2 * half, the even neighbour is the upper one, 1.0 + 4 * half.
  const double half = std::ldexp(1.0, -53);  // half a unit in the last place of 1
  const struct {
    const char* what;
    std::vector<double> values;
    double sum;
  } cases[] = {
      {"nothing", {}, 0.0},
      {"ten times 0.1 is the double nearest 1 (a running sum gives 0.9999999999999999)",
       std::vector<double>(10, 0.1), 1.0},
      {"the same below zero", std::vector<double>(10, -0.1), -1.0},
      {"a small value between two that cancel is kept", {1e20, 1.0, -1e20}, 1.0},
      {"a tie goes to the even neighbour: down", {1.0, half}, 1.0},
      {"a tie goes to the even neighbour: up", {1.0 + 2 * half, half}, 1.0 + 4 * half},
      {"anything beyond the tie rounds up", {1.0, half, std::ldexp(1.0, -300)}, 1.0 + 2 * half},
      {"and anything short of it down", {1.0, half, -std::ldexp(1.0, -300)}, 1.0},
      {"subnormals add exactly", {DBL_TRUE_MIN, DBL_TRUE_MIN, DBL_TRUE_MIN}, 3 * DBL_TRUE_MIN},
      {"across the smallest normal", {DBL_MIN, -DBL_TRUE_MIN}, std::nextafter(DBL_MIN, 0.0)},
      {"beyond the largest double on the way, back within it at the end", {DBL_MAX, DBL_MAX, -DBL_MAX}, DBL_MAX},
      {"beyond it at the end", {DBL_MAX, DBL_MAX}, inf},
      {"an infinity stays", {1.0, inf, -5.0}, inf},
      {"zeros of both signs", {0.0, -0.0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Compared with no tolerance, so a result one bit off fails; 0.0 and -0.0 do compare equal, so
    // the sign of a zero is not checked.
    EXPECT_EQ(Sum(c.values), c.sum);
  }
  // NaN is unequal even to itself, so these two cases cannot go in the table above.
  EXPECT_TRUE(std::isnan(Sum({inf, -inf})));
  EXPECT_TRUE(std::isnan(Sum({1.0, std::numeric_limits<double>::quiet_NaN()})));
}

// Amounts as a journal holds them, converted by factors of ten decimals, in
// any order: the same sum to the last bit.
TEST(ExactSumTest, AnyOrderGivesTheSameSum) {
  // The fixed seed repeats the same amounts and shuffles on every run, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cents(-5000000, 5000000);
  const double factors[] = {1.0, 0.0061234, 1.0870000001, 1234.5678901234};
  std::vector<double> values;
  // Whole cents become amounts up to 50000.00 either way, and i % 4 gives each factor 1250 of the
  // 5000 values.
  for (int i = 0; i < 5000; ++i) values.push_back(cents(random) / 100.0 * factors[i % 4]);
  const double first = Sum(values);
  for (int round = 0; round < 10; ++round) {
    std::shuffle(values.begin(), values.end(), random);
    EXPECT_EQ(Sum(values), first);
  }
  std::reverse(values.begin(), values.end());
  EXPECT_EQ(Sum(values), first);
  // A plain running sum would differ between some of those orders.
  double running = 0.0;
  for (const double value : values) running += value;
  // The absolute 1e-6 keeps the tolerance usable if positive and negative amounts nearly cancel
  // and the relative part shrinks towards zero.
  EXPECT_NEAR(running, first, std::abs(first) * 1e-12 + 1e-6);
}

}  // namespace
