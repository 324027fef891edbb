// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/data_refusal.h"
#include "data/schema.h"
#include "data/sql_value.h"

class CppSQLite3DB;

// Thrown when a row no longer holds what the user saw when choosing it: another
// program (or another window) changed or deleted it since. Nothing was written.
class StaleRowError : public DataRefusal {
 public:
  StaleRowError(TableRef table, bool gone);
  TableRef table() const noexcept { return m_table; }
  // True when the row no longer exists, false when it holds other values.
  bool gone() const noexcept { return m_gone; }

 private:
  TableRef m_table;
  bool m_gone;
};

// "Otro programa ha cambiado (eliminado) la transacción (cuenta, moneda, or
// the noun of a feature's table) desde que se mostró. No se ha guardado nada."
std::string StaleRowText(TableRef table, bool gone);

// Row `id` (the rowid in a table keyed by rowid) of `table` with its exact values; none when there is no such row.
// Throws CppSQLite3Exception.
std::optional<RowValues> ReadExactRow(CppSQLite3DB& db, TableRef table, std::int64_t id);

// Throws StaleRowError unless row `id` of `table` holds exactly `shown` now.
// Meant to run inside the database transaction of the write that follows, so
// nothing can come between the comparison and the write.
void RequireRowAsShown(CppSQLite3DB& db, TableRef table, std::int64_t id, const RowValues& shown);

// Throws StaleRowError (gone) unless a write changed exactly one row: an update
// or delete that found no row is never reported as done.
void RequireOneRowChanged(int changes, TableRef table);
