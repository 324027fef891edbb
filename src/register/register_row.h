// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "register/entry_state.h"

// One transaction as an account's register shows it.
struct RegisterRow {
  std::int64_t id = 0;
  std::string date;          // ID_DATE as stored
  std::int64_t member = 0;   // the register's account, or the account of its branch the row moves
  std::int64_t other = 0;    // the counter-account
  std::string remark;
  // What left (Cargo) and what arrived (Abono), in the register's currency;
  // one of them is 0.
  double charge = 0.0;
  double credit = 0.0;
  // The balance after this row (R+ reversed), when the row is counted.
  double balance = 0.0;
  EntryState state = EntryState::None;
  // False when the balances' rules leave the row out (a missing account, a
  // currency that cannot be converted): listed, but moving no balance.
  bool counted = true;
};
