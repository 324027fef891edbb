#pragma once

#include <string>
#include <vector>

#include "currencies/currency_row.h"
#include "data/number_separators.h"

class CppSQLite3DB;

// Columns of the currency list, in grid order. The ID column is kept hidden so
// that modify and delete can find the row again after a sort.
enum CurrencyColumn { kCurColName = 0, kCurColAbr, kCurColDefault, kCurColConv, kCurColId, kCurColumnCount };

// Every currency, in table order (ascending ID). Throws CppSQLite3Exception.
std::vector<CurrencyRow> LoadCurrencies(CppSQLite3DB& db);

// The currency names for a choice list, the default currency first (the one to
// preselect), the rest in ascending ID. Throws CppSQLite3Exception.
std::vector<std::string> CurrencyNamesDefaultFirst(CppSQLite3DB& db);

// The five cell texts of one list row: name, abbreviation, "Sí"/"No", the factor
// text with the given separators, and the ID in decimal.
std::vector<std::string> CurrencyCells(const CurrencyRow& row, const NumberSeparators& separators);

// The ID a list row's ID cell designates; 0 when the text holds no number.
std::int64_t CurrencyIdFromCell(const std::string& idText);

// Removes one currency row and nothing else: accounts that used it keep their
// ID_CUR. Returns the number of rows removed. Throws CppSQLite3Exception.
int DeleteCurrency(CppSQLite3DB& db, std::int64_t id);
