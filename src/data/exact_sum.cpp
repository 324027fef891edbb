// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/exact_sum.h"

#include <bit>
#include <cmath>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::int64_t kBase = std::int64_t{1} << 32;
constexpr int kUnitExponent = -1074;  // the value of bit 0 of digit 0

}  // namespace

void ExactSum::Add(double value) {
  if (value == 0.0) return;
  if (!std::isfinite(value)) {
    m_special += value;
    m_hasSpecial = true;
    return;
  }
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  // A subnormal has the smallest exponent and no hidden bit.
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  const int position = (biased == 0 ? 1 : biased) - 1;  // of the mantissa's bit 0, in units
  const Wide shifted = static_cast<Wide>(mantissa) << (position % 32);
  const int digit = position / 32;
  const std::int64_t sign = (bits >> 63) != 0 ? -1 : 1;
  m_digits[digit] += sign * static_cast<std::int64_t>(shifted & 0xFFFFFFFFu);
  m_digits[digit + 1] += sign * static_cast<std::int64_t>((shifted >> 32) & 0xFFFFFFFFu);
  m_digits[digit + 2] += sign * static_cast<std::int64_t>(shifted >> 64);
  if (++m_adds == kAddsBeforeCarry) {
    Carry(m_digits);
    m_adds = 0;
  }
}

// Leaves every digit but the top one in [0, 2^32); the top one keeps the sign.
void ExactSum::Carry(Digits& digits) {
  for (int i = 0; i + 1 < kDigits; ++i) {
    const std::int64_t carry = digits[i] >> 32;  // rounds toward minus infinity
    digits[i] -= carry * kBase;
    digits[i + 1] += carry;
  }
}

double ExactSum::Value() const {
  if (m_hasSpecial) return m_special;
  Digits digits = m_digits;
  Carry(digits);
  const bool negative = digits[kDigits - 1] < 0;
  if (negative) {
    for (std::int64_t& digit : digits) digit = -digit;
    Carry(digits);
  }
  int top = kDigits - 1;
  while (top >= 0 && digits[top] == 0) --top;
  if (top < 0) return 0.0;
  // The three highest digits hold at least 65 significant bits; the lower
  // ones only decide a tie.
  const int low = top >= 2 ? top - 2 : 0;
  Wide window = 0;
  for (int i = top; i >= low; --i) window = (window << 32) | static_cast<std::uint64_t>(digits[i]);
  bool sticky = false;
  for (int i = 0; i < low; ++i) sticky = sticky || digits[i] != 0;
  const int exponent = 32 * low + kUnitExponent;

  const auto high = static_cast<std::uint64_t>(window >> 64);
  const int length = high != 0 ? 128 - std::countl_zero(high)
                               : 64 - std::countl_zero(static_cast<std::uint64_t>(window));
  double magnitude = 0.0;
  if (length <= 53) {
    // Exact: at most 53 bits, and no bits below the window.
    magnitude = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(window)), exponent);
  } else {
    const int drop = length - 53;
    auto mantissa = static_cast<std::uint64_t>(window >> drop);
    const Wide rest = window & ((Wide{1} << drop) - 1);
    const Wide half = Wide{1} << (drop - 1);
    if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
    // Above 2^53 times the unit the result is normal: ldexp rounds no more.
    magnitude = std::ldexp(static_cast<double>(mantissa), exponent + drop);
  }
  return negative ? -magnitude : magnitude;
}
