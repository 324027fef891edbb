// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/received_amounts.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "register/entry_state.h"

namespace {
// Reads the stored received amounts, either all of them into a map keyed by ID or a single one by
// its ID. Both readers look for the table first, so a file without it gives an empty result and
// not an SQL error.
constexpr std::string_view kReceivedTable = "DUNRO_TO_AMOUNT";
}

std::unordered_map<std::int64_t, double> ReadReceivedAmounts(CppSQLite3DB& db) {
  std::unordered_map<std::int64_t, double> amounts;
  if (!FeatureTableExists(db, kReceivedTable)) return amounts;
  CppSQLite3Query query = db.execQuery("SELECT ID, AMOUNT FROM DUNRO_TO_AMOUNT");
  for (; !query.eof(); query.nextRow()) amounts[query.getInt64Field(0)] = query.getFloatField(1);
  return amounts;
}

std::optional<double> ReadReceivedAmount(CppSQLite3DB& db, std::int64_t id) {
  if (!FeatureTableExists(db, kReceivedTable)) return std::nullopt;
  CppSQLite3Query query = db.execQuery("SELECT AMOUNT FROM DUNRO_TO_AMOUNT WHERE ID = " + std::to_string(id));
  // No row means no amount was kept, which stays distinct from a stored 0.
  if (query.eof()) return std::nullopt;
  return query.getFloatField(0);
}
