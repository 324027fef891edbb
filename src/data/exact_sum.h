// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// A sum of doubles kept exactly and rounded once, when asked for: the same
// whatever order the values come in. The statistics are summed from the file
// in table order and from the window's rows in list order; a running double
// sum would differ between the two in its last digits.
class ExactSum {
 public:
  void Add(double value);
  // The exact sum rounded to the nearest double (ties to even); 0 for no
  // values. An infinity or NaN among the values gives what a plain sum of
  // those alone gives.
  double Value() const;

 private:
  // Every finite double is a whole multiple of 2^-1074 below 2^1024: the sum
  // is held as 32-bit digits of that unit, each in a 64-bit cell, so that
  // 2^31 values can be added before the digits must carry.
  static constexpr int kDigits = 67;
  static constexpr std::int32_t kAddsBeforeCarry = 1 << 30;
  using Digits = std::array<std::int64_t, kDigits>;

  static void Carry(Digits& digits);

  Digits m_digits{};
  std::int32_t m_adds = 0;
  double m_special = 0.0;  // the infinities and NaNs, summed plainly
  bool m_hasSpecial = false;
};
