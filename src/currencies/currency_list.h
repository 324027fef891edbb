// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "currencies/currency_row.h"
#include "data/number_separators.h"
#include "data/sql_value.h"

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

// The line the deletion question adds under its own text, from a list row's
// cells: "La moneda «Dólar» (USD)."
std::string CurrencyDeletionLine(const std::vector<std::string>& cells);

// The ID a list row's ID cell designates; 0 when the text holds no number.
std::int64_t CurrencyIdFromCell(const std::string& idText);

// A currency as the user chose it in the list: its ID and its row exactly as
// the file held it at that moment.
struct ChosenCurrency {
  std::int64_t id = 0;
  RowValues shown;
};

// Reads the currency of a list row and checks that the list would still show
// the same five cells for it. Returns it as chosen. Throws StaleRowError when it
// is gone or would show otherwise now, CppSQLite3Exception on a database error.
ChosenCurrency ChooseCurrency(CppSQLite3DB& db, const std::vector<std::string>& shownCells,
                              const NumberSeparators& separators);

// The refusal to delete a currency that accounts use: how many, and the names of
// the first few (at most `kNamedUsers`) in ascending ID. Empty when none uses it.
inline constexpr int kNamedUsers = 3;
std::string CurrencyInUseText(CppSQLite3DB& db, std::int64_t id, const std::string& name);

// Removes one chosen currency row and nothing else, only while it still holds
// the row it held when chosen and no account uses it (those would silently
// lose their currency, or take the next new one). Returns the number of rows
// removed. Throws StaleRowError when it changed or went, DataRefusal
// (CurrencyInUseText) when accounts use it, CppSQLite3Exception on a database
// error; nothing is removed then.
int DeleteCurrency(CppSQLite3DB& db, const ChosenCurrency& chosen);
