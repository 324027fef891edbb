// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/received_by_id.h"

#include "data/received_amounts.h"

// Turns the list of received amounts into a map by ID; emplace keeps the first amount should an ID
// repeat.
std::unordered_map<std::int64_t, double> ReceivedById(CppSQLite3DB& db) {
  std::unordered_map<std::int64_t, double> byId;
  for (const ReceivedAmount& received : ReadReceivedAmounts(db)) byId.emplace(received.id, received.amount);
  return byId;
}
