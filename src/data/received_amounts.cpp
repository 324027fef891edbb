// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/received_amounts.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"

// Reads and writes received amounts, kept by ID in a table that a file may lack. Reads and
// removals check for the table first and take its absence as no amounts; storing one ensures the
// table instead. Writes tell the caller's RecordedWrite which rows they concern before the
// statement changes them.
bool HasReceivedTable(CppSQLite3DB& db) {
  return TableExists(db, kReceivedTableDef);
}

namespace {

std::vector<ReceivedAmount> ReadAmounts(CppSQLite3DB& db, std::string_view sql) {
  std::vector<ReceivedAmount> amounts;
  if (!HasReceivedTable(db)) return amounts;
  CppSQLite3Query query = db.execQuery(sql);
  for (; !query.eof(); query.nextRow()) amounts.push_back({query.getInt64Field(0), query.getFloatField(1)});
  return amounts;
}

}  // namespace

std::vector<ReceivedAmount> ReadReceivedAmounts(CppSQLite3DB& db) {
  return ReadAmounts(db, dunro_to_amount_sql::kOfExisting);
}

std::vector<ReceivedAmount> ReadStoredReceivedAmounts(CppSQLite3DB& db) {
  return ReadAmounts(db, dunro_to_amount_sql::kAll);
}

std::unordered_map<std::int64_t, double> ReceivedAmountsById(CppSQLite3DB& db) {
  std::unordered_map<std::int64_t, double> byId;
  // Should an ID come twice, emplace keeps the first amount.
  for (const ReceivedAmount& received : ReadReceivedAmounts(db)) byId.emplace(received.id, received.amount);
  return byId;
}

std::optional<double> ReadReceivedAmount(CppSQLite3DB& db, std::int64_t id) {
  if (!HasReceivedTable(db)) return std::nullopt;
  CppSQLite3Query query = db.execQuery(dunro_to_amount_sql::OfExisting(id));
  // None, not 0, so that a missing amount stays distinct from a stored zero.
  if (query.eof()) return std::nullopt;
  return query.getFloatField(0);
}

void WriteReceivedAmount(RecordedWrite& write, CppSQLite3DB& db, std::int64_t id, std::optional<double> amount) {
  // No amount means removal; without the table there is nothing to remove, and none is created for
  // it.
  if (!amount) {
    if (!HasReceivedTable(db)) return;
    write.Touch(kReceivedTableDef, id);
    db.execDML(dunro_to_amount_sql::Delete(id));
    return;
  }
  write.EnsureTable(kReceivedTableDef);
  write.Touch(kReceivedTableDef, id);
  db.execDML(dunro_to_amount_sql::Store(id, *amount));
}

void ForgetReceivedAmountsWhere(RecordedWrite& write, CppSQLite3DB& db, std::string_view condition) {
  if (!HasReceivedTable(db)) return;
  // One selection serves both TouchWhere and the delete, so the rows recorded are the rows
  // removed.
  const std::string rows = dunro_to_amount_sql::OfTransactionsWhere(condition);
  write.TouchWhere(kReceivedTableDef, rows);
  db.execDML(dunro_to_amount_sql::DeleteWhere(rows));
}
