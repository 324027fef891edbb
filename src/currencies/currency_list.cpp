// SPDX-License-Identifier: GPL-3.0-or-later
#include "currencies/currency_list.h"

#include <charconv>

#include "data/accounts_sql.h"
#include "data/currencies_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/recorded_write.h"
#include "data/stale_row.h"
#include "res/string_table.h"

namespace {

// Supplies the currency list and carries out its deletions. Rows are read as CurrencyRow and
// turned into texts by CurrencyCells; ChooseCurrency takes those texts back, compares them with
// the file and returns the ID with the exact row. DeleteCurrency compares that row again inside
// its write, so a change before the choice or after it stops the deletion. Loading and comparing
// share the same reading and formatting, which is why unchanged data gives equal cells.
CurrencyRow ReadRow(const CppSQLite3Query& query) {
  CurrencyRow row;
  row.id = query.getInt64Field("ID");
  row.name = query.getStringField("NAME");
  row.abr = query.getStringField("ABR");
  // Read whole, as the statements that ask for the default read it: 2^32 is
  // not 0.
  row.defaultCur = query.getInt64Field("DEFAULT_CUR") != 0 ? 1 : 0;
  row.conversion = query.getFloatField("CONVERSION");
  return row;
}

}  // namespace

std::vector<CurrencyRow> LoadCurrencies(CppSQLite3DB& db) {
  std::vector<CurrencyRow> rows;
  for (CppSQLite3Query query = db.execQuery(currencies_sql::kAll); !query.eof(); query.nextRow())
    rows.push_back(ReadRow(query));
  return rows;
}

std::vector<std::string> CurrencyNamesDefaultFirst(CppSQLite3DB& db) {
  std::vector<std::string> names;
  for (CppSQLite3Query query = db.execQuery(currencies_sql::kDefaultFirst); !query.eof();
       query.nextRow())
    names.push_back(query.getStringField("NAME"));
  return names;
}

// ChooseCurrency compares these texts, so it needs the separators the list was filled with; with
// others, an unchanged row could pass for a changed one.
std::vector<std::string> CurrencyCells(const CurrencyRow& row, const NumberSeparators& separators) {
  return {row.name, row.abr, LoadString(row.defaultCur != 0 ? ids::kYes : ids::kNo),
          FormatFactor(row.conversion, separators), std::to_string(row.id)};
}

std::int64_t CurrencyIdFromCell(const std::string& idText) {
  std::int64_t id = 0;
  const char* begin = idText.data();
  const char* end = begin + idText.size();
  while (begin != end && *begin == ' ') ++begin;
  // from_chars does not skip spaces, hence the loop before it. It leaves `id` at 0 when there is
  // no number or it does not fit in 64 bits, and stops at the first other character: "12x" gives
  // 12.
  std::from_chars(begin, end, id);
  return id;
}

ChosenCurrency ChooseCurrency(CppSQLite3DB& db, const std::vector<std::string>& shownCells,
                              const NumberSeparators& separators) {
  // A list row too short to have an ID cell is looked up as 0. Even if the table held that ID, its
  // five cells could not equal the shorter list, so the choice is refused either way.
  const std::int64_t id = shownCells.size() > kCurColId ? CurrencyIdFromCell(shownCells[kCurColId]) : 0;
  // The exact row first: should the file change between the two reads, the
  // cells compared below are the newer ones and the write refuses the older row.
  std::optional<RowValues> row = ReadExactRow(db, Table::Currencies, id);
  const CppSQLite3Query query = db.execQuery(currencies_sql::SelectById(id));
  if (!row || query.eof()) throw StaleRowError(Table::Currencies, true);
  if (CurrencyCells(ReadRow(query), separators) != shownCells) throw StaleRowError(Table::Currencies, false);
  return {id, std::move(*row)};
}

std::string CurrencyInUseText(CppSQLite3DB& db, std::int64_t id, const std::string& name) {
  // The count covers all accounts while the names stop at kNamedUsers, so the two are separate
  // queries. With five accounts the text says "la usan 5 cuentas" and lists three names followed
  // by "…".
  const std::int64_t count = db.execScalar(accounts_sql::CountUsing(id));
  if (count == 0) return {};
  std::string names;
  CppSQLite3Query query = db.execQuery(accounts_sql::NamesUsing(id, kNamedUsers));
  for (; !query.eof(); query.nextRow()) names += (names.empty() ? "«" : ", «") + query.getStringField(0) + "»";
  if (count > kNamedUsers) names += "…";
  const std::string accounts = count == 1 ? "la usa 1 cuenta" : "la usan " + FormatCount(count) + " cuentas";
  return "No se puede eliminar la moneda «" + name + "»: " + accounts + " (" + names +
         "). Cambie antes la moneda de " + (count == 1 ? "esa cuenta." : "esas cuentas.");
}

int DeleteCurrency(CppSQLite3DB& db, const ChosenCurrency& chosen) {
  // Read ahead of the write because its description needs the name. If the row is gone the name is
  // empty, and RequireRowAsShown then refuses.
  const std::string name = db.execQuery(currencies_sql::NameById(chosen.id)).getStringField(0);
  RecordedWrite write(db, "la eliminación de la moneda «" + name + "»");
  write.Touch(Table::Currencies, chosen.id);
  RequireRowAsShown(db, Table::Currencies, chosen.id, chosen.shown);
  // Asked inside the write, so an account given this currency after the list was shown still
  // blocks the deletion. It follows the row comparison, so a changed row is reported as such
  // first.
  if (const std::string inUse = CurrencyInUseText(db, chosen.id, name); !inUse.empty()) throw DataRefusal(inUse);
  const int removed = db.execDML(currencies_sql::Delete(chosen.id));
  RequireOneRowChanged(removed, Table::Currencies);
  write.Commit();
  return removed;
}

std::string CurrencyDeletionLine(const std::vector<std::string>& cells) {
  // A missing cell reads as an empty text, so a short row still gives a sentence instead of an
  // access past the end.
  const auto cell = [&](int column) {
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : std::string();
  };
  return "La moneda «" + cell(kCurColName) + "» (" + cell(kCurColAbr) + ").";
}
