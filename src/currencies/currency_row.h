// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// One row of CURRENCIES as read; NULL columns read as 0, 0.0 or the empty text.
struct CurrencyRow {
  std::int64_t id = 0;
  std::string name;
  std::string abr;
  int defaultCur = 0;  // 1 for the default currency (any stored value that reads as a non-zero integer)
  double conversion = 0.0;
};
