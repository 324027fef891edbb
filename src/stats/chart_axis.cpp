// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/chart_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least `raw`.
double RoundStep(double raw) {
  // The power of ten at or below `raw`, which must be above 0: 23 gives 10, so 10, 20 and then 50
  // are tried, and 50 is returned.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw * (1 - 1e-9)) return factor * power;
  return 10.0 * power;
}

}  // namespace

AxisTicks NiceTicks(double lowest, double highest, int maxTicks) {
  maxTicks = std::max(maxTicks, 2);
  double low = std::min(lowest, 0.0);
  double high = std::max(highest, 0.0);
  // NaN or infinity falls back to 0 here, and the next line widens an empty range, so RoundStep
  // gets a step above 0 and finite.
  if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0.0;
  if (high - low < 1e-9) high = low + 1.0;
  AxisTicks ticks;
  // The step grows until the rounded ends fit the number of ticks.
  double step = RoundStep((high - low) / (maxTicks - 1));
  while (true) {
    // The 1e-9 keeps a quotient that rounding left a hair off a whole number from costing an extra
    // step at either end.
    ticks.low = std::floor(low / step + 1e-9) * step;
    ticks.high = std::ceil(high / step - 1e-9) * step;
    if (std::lround((ticks.high - ticks.low) / step) + 1 <= maxTicks) break;
    // Half as much again rounds up to the next of 1, 2, 5. For -10 to 110 with 7 ticks, step 20
    // needs -20 to 120, 8 ticks; 30 rounds to 50, and -50 to 150 takes 5.
    step = RoundStep(step * 1.5);
  }
  ticks.step = step;
  const long count = std::lround((ticks.high - ticks.low) / step);
  // Multiplying instead of adding `step` repeatedly keeps rounding errors from piling up.
  for (long i = 0; i <= count; ++i) ticks.values.push_back(ticks.low + static_cast<double>(i) * step);
  ticks.decimals = step >= 1.0 ? 0 : 2;
  return ticks;
}

std::string AxisNumber(double value, int decimals, const NumberSeparators& separators) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
  std::string digits(buffer);
  // snprintf follows LC_NUMERIC; its point may be a comma.
  const size_t point = digits.find_first_of(".,");
  std::string whole = digits.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += separators.thousands;
    grouped += whole[i];
  }
  // Judged on the rounded digits: -0.004 with two decimals prints as 0.00 and so gets no minus.
  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (value < 0 && !zero) ? "-" + grouped : grouped;
  if (!fraction.empty()) text += separators.decimal + fraction;
  return text;
}

int LabelStride(int count, int maxLabels) {
  if (maxLabels < 1 || count <= maxLabels) return 1;
  // Division rounded up: 31 categories with 10 labels give stride 4 and 8 labels, where stride 3
  // would give 11.
  return (count + maxLabels - 1) / maxLabels;
}
