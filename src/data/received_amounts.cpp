// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/received_amounts.h"

#include <string>

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"

bool HasReceivedTable(CppSQLite3DB& db) {
  return db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {kReceivedTable}) > 0;
}

std::vector<ReceivedAmount> ReadReceivedAmounts(CppSQLite3DB& db) {
  std::vector<ReceivedAmount> amounts;
  if (!HasReceivedTable(db)) return amounts;
  CppSQLite3Query query = db.execQuery(
      "SELECT T.ID, T.AMOUNT FROM DUNRO_TO_AMOUNT T WHERE EXISTS (SELECT 1 FROM DUNRO D WHERE D.ID = T.ID)"
      " ORDER BY T.ID");
  for (; !query.eof(); query.nextRow()) amounts.push_back({query.getInt64Field(0), query.getFloatField(1)});
  return amounts;
}

std::unordered_map<std::int64_t, double> ReceivedAmountsById(CppSQLite3DB& db) {
  std::unordered_map<std::int64_t, double> byId;
  for (const ReceivedAmount& received : ReadReceivedAmounts(db)) byId.emplace(received.id, received.amount);
  return byId;
}

std::optional<double> ReadReceivedAmount(CppSQLite3DB& db, std::int64_t id) {
  if (!HasReceivedTable(db)) return std::nullopt;
  const std::string key = std::to_string(id);
  CppSQLite3Query query = db.execQuery("SELECT T.AMOUNT FROM DUNRO_TO_AMOUNT T JOIN DUNRO D ON D.ID = T.ID WHERE T.ID = " + key);
  if (query.eof()) return std::nullopt;
  return query.getFloatField(0);
}

void WriteReceivedAmount(RecordedWrite& write, CppSQLite3DB& db, std::int64_t id, std::optional<double> amount) {
  const std::string key = std::to_string(id);
  if (!amount) {
    if (!HasReceivedTable(db)) return;
    write.Touch(kReceivedTableDef, id);
    db.execDML("DELETE FROM DUNRO_TO_AMOUNT WHERE ID = " + key);
    return;
  }
  write.EnsureTable(kReceivedTableDef);
  write.Touch(kReceivedTableDef, id);
  db.execDML("INSERT OR REPLACE INTO DUNRO_TO_AMOUNT (ID, AMOUNT) VALUES (" + key + ", " + AmountLiteral(*amount) + ")");
}

void ForgetReceivedAmountsWhere(RecordedWrite& write, CppSQLite3DB& db, std::string_view condition) {
  if (!HasReceivedTable(db)) return;
  const std::string rows = "ID IN (SELECT ID FROM DUNRO WHERE " + std::string(condition) + ")";
  write.TouchWhere(kReceivedTableDef, rows);
  db.execDML("DELETE FROM DUNRO_TO_AMOUNT WHERE " + rows);
}
