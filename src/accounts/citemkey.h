// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// One account in memory: an entry of the account cache and of the transaction
// editor's shortcut table. Copied by value.
struct Citemkey {
  std::int64_t ID_PARENT = 0;
  std::int64_t ID = 0;
  uint16_t SHORTCUT1 = 0;  // modifier flags: Shift 1, Ctrl 2, Alt 4, extended 8
  uint16_t SHORTCUT2 = 0;  // Windows virtual-key code
  double CONV = 0.0;       // CONVERSION of the account's currency; 0 without one
  std::string NAME;
  int32_t RPLUS = 0;
  int32_t RMINUS = 0;
  // False when the account's currency row does not exist (ID_CUR 0, or the
  // currency was deleted): its amounts cannot be converted.
  bool bHasCurrency = false;
};
