// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "data/number_separators.h"

// The ticks of a value axis at round steps (1, 2 or 5 times a power of ten),
// from a multiple of the step at or below the lowest value to one at or above
// the highest. The range always holds 0, where bars start, and is never empty.
struct AxisTicks {
  double low = 0.0;
  double high = 1.0;
  double step = 1.0;
  std::vector<double> values;  // low, low + step, ..., high
  int decimals = 0;            // what the labels need: 0 for whole steps, else 2
};

// At most `maxTicks` ticks (at least 2).
AxisTicks NiceTicks(double lowest, double highest, int maxTicks = 7);

// A tick's label in the locale's number format: every group of three digits
// separated, `decimals` decimals, "-" before negatives, and 0 never negative.
std::string AxisNumber(double value, int decimals, const NumberSeparators& separators);

// Every how many of `count` categories one is labelled, so that at most
// `maxLabels` labels appear (1 when all fit).
int LabelStride(int count, int maxLabels);
