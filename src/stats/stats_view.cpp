#include "stats/stats_view.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"

std::vector<std::string> StatsCurrencyNames(CppSQLite3DB& db) {
  std::vector<std::string> names;
  CppSQLite3Query query = db.execQuery("SELECT * FROM CURRENCIES ORDER BY DEFAULT_CUR DESC");
  const int name = query.fieldIndex("NAME");
  for (; !query.eof(); query.nextRow()) names.push_back(query.getStringField(name));
  return names;
}

std::vector<std::string> StatsRowCells(const StatsRow& row, const NumberSeparators& separators) {
  return {row.period, FormatAmount(row.outgoing, separators), FormatAmount(row.incoming, separators),
          FormatAmount(row.total, separators)};
}
