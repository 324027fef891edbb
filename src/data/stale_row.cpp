// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/stale_row.h"

#include "data/exact_rows.h"

// Compares a row as the user saw it with the row the database holds now, and reports a difference
// as a StaleRowError whose message is built from the table's noun.
std::string StaleRowText(TableRef table, bool gone) {
  return std::string("Otro programa ha ") + (gone ? "eliminado " : "cambiado ") + std::string(table.Def().noun) +
         " desde que se mostró. No se ha guardado nada.";
}

StaleRowError::StaleRowError(TableRef table, bool gone)
    : DataRefusal(StaleRowText(table, gone)), m_table(table), m_gone(gone) {}

std::optional<RowValues> ReadExactRow(CppSQLite3DB& db, TableRef table, std::int64_t id) {
  return ExactRows(db, table).Read(id);
}

void RequireRowAsShown(CppSQLite3DB& db, TableRef table, std::int64_t id, const RowValues& shown) {
  const std::optional<RowValues> now = ReadExactRow(db, table, id);
  // Absence is tested first, because there would be no values to compare; the vector comparison
  // below also fails when the number of columns differs.
  if (!now) throw StaleRowError(table, true);
  if (*now != shown) throw StaleRowError(table, false);
}

void RequireOneRowChanged(int changes, TableRef table) {
  if (changes != 1) throw StaleRowError(table, true);
}
