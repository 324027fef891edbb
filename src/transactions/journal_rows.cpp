#include "transactions/journal_rows.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"

std::string AccountListName(const CAccountCache& cache, std::int64_t accountId) {
  if (const Citemkey* entry = cache.Find(accountId)) return entry->NAME;
  return "#" + std::to_string(accountId);
}

namespace {

// The rows of a query over all columns of DUNRO, as the list shows them.
std::vector<JournalRow> ReadRows(CppSQLite3Query& query, const CAccountCache& cache,
                                 const NumberSeparators& separators, size_t expected) {
  std::vector<JournalRow> rows;
  rows.reserve(expected);
  const int id = query.fieldIndex("ID");
  const int date = query.fieldIndex("ID_DATE");
  const int from = query.fieldIndex("ACCOUNT_FROM");
  const int to = query.fieldIndex("ACCOUNT_TO");
  const int amount = query.fieldIndex("AMOUNT");
  const int obs = query.fieldIndex("OBS");
  while (!query.eof()) {
    JournalRow row;
    row.date = query.getStringField(date);
    row.from = AccountListName(cache, query.getInt64Field(from));
    row.to = AccountListName(cache, query.getInt64Field(to));
    row.amount = FormatAmount(query.getFloatField(amount), separators);
    row.remark = query.getStringField(obs);
    row.id = std::to_string(query.getInt64Field(id));
    rows.push_back(std::move(row));
    query.nextRow();
  }
  return rows;
}

}  // namespace

std::vector<JournalRow> LoadJournal(CppSQLite3DB& db, const CAccountCache& cache,
                                    const NumberSeparators& separators) {
  // One count saves the moves of every row that growing the vector would cost.
  const auto count = static_cast<size_t>(db.execScalar("SELECT COUNT(*) FROM DUNRO"));
  CppSQLite3Query query = db.execQuery("SELECT * FROM DUNRO ORDER BY ID_DATE");
  return ReadRows(query, cache, separators, count);
}

std::optional<JournalRow> LoadJournalRow(CppSQLite3DB& db, const CAccountCache& cache,
                                         const NumberSeparators& separators, std::int64_t id) {
  CppSQLite3Query query = db.execQuery("SELECT * FROM DUNRO WHERE ID = " + std::to_string(id));
  std::vector<JournalRow> rows = ReadRows(query, cache, separators, 1);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}
