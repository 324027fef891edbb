#include "currencies/currency_list.h"

#include <charconv>

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "res/string_table.h"

namespace {

CurrencyRow ReadRow(const CppSQLite3Query& query) {
  CurrencyRow row;
  row.id = query.getInt64Field("ID");
  row.name = query.getStringField("NAME");
  row.abr = query.getStringField("ABR");
  row.defaultCur = query.getIntField("DEFAULT_CUR");
  row.conversion = query.getFloatField("CONVERSION");
  return row;
}

}  // namespace

std::vector<CurrencyRow> LoadCurrencies(CppSQLite3DB& db) {
  std::vector<CurrencyRow> rows;
  for (CppSQLite3Query query = db.execQuery("SELECT * FROM CURRENCIES"); !query.eof(); query.nextRow())
    rows.push_back(ReadRow(query));
  return rows;
}

std::vector<std::string> CurrencyNamesDefaultFirst(CppSQLite3DB& db) {
  std::vector<std::string> names;
  for (CppSQLite3Query query = db.execQuery("SELECT * FROM CURRENCIES ORDER BY DEFAULT_CUR DESC"); !query.eof();
       query.nextRow())
    names.push_back(query.getStringField("NAME"));
  return names;
}

std::vector<std::string> CurrencyCells(const CurrencyRow& row, const NumberSeparators& separators) {
  return {row.name, row.abr, LoadString(row.defaultCur != 0 ? ids::kYes : ids::kNo),
          FormatFactor(row.conversion, separators), std::to_string(row.id)};
}

std::int64_t CurrencyIdFromCell(const std::string& idText) {
  std::int64_t id = 0;
  const char* begin = idText.data();
  const char* end = begin + idText.size();
  while (begin != end && *begin == ' ') ++begin;
  std::from_chars(begin, end, id);
  return id;
}

int DeleteCurrency(CppSQLite3DB& db, std::int64_t id) {
  const std::string where = " WHERE ID = " + std::to_string(id);
  const std::string name = db.execQuery("SELECT NAME FROM CURRENCIES" + where).getStringField(0);
  RecordedWrite write(db, "la eliminación de la moneda «" + name + "»");
  write.Touch(Table::Currencies, id);
  const int removed = db.execDML("DELETE FROM CURRENCIES" + where + ";");
  write.Commit();
  return removed;
}
