// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/currencies_sql.h"

#include "data/number_text.h"

namespace currencies_sql {

namespace {

// Builds the SQL texts for the CURRENCIES table; nothing is run here. Integers, the 0 or 1 flag
// and the conversion factor are printed into the text, while texts stay as "?" for the caller to
// bind.
std::string Integer(std::int64_t value) { return std::to_string(value); }

// Leaves out the row being edited, so it does not clash with itself: own 7 gives " AND ID != 7",
// none gives nothing. It must follow a WHERE condition.
std::string ExceptOwn(std::optional<std::int64_t> own) { return own ? " AND ID != " + Integer(*own) : std::string(); }

}  // namespace

// The caller binds NAME first and ABR second, the same order as in Update.
std::string Insert(std::int64_t id, bool isDefault, double conversion) {
  return "INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (" + Integer(id) + ", ?, ?, " +
         (isDefault ? "1" : "0") + ", " + FactorLiteral(conversion) + ")";
}

std::string Update(std::int64_t id, bool isDefault, double conversion) {
  return std::string("UPDATE CURRENCIES SET NAME = ?, ABR = ?, DEFAULT_CUR = ") + (isDefault ? "1" : "0") +
         ", CONVERSION = " + FactorLiteral(conversion) + " WHERE ID = " + Integer(id);
}

std::string Delete(std::int64_t id) { return "DELETE FROM CURRENCIES WHERE ID = " + Integer(id) + ";"; }

std::string SelectById(std::int64_t id) { return "SELECT * FROM CURRENCIES WHERE ID = " + Integer(id); }

std::string NameById(std::int64_t id) { return "SELECT NAME FROM CURRENCIES WHERE ID = " + Integer(id); }

// The column goes into the SQL unquoted, so it must be a fixed column name; only the value
// compared is bound.
std::string CountHolding(std::string_view column, std::optional<std::int64_t> own) {
  return "SELECT COUNT(*) FROM CURRENCIES WHERE " + std::string(column) + " = ?" + ExceptOwn(own);
}

std::string CountDefaults(std::optional<std::int64_t> own) {
  return "SELECT COUNT(*) FROM CURRENCIES WHERE " + std::string(kIsDefault) + ExceptOwn(own);
}

// Lists each value held by more than one row: IDs 2 and 5 sharing "X" give "X" and "2, 5". The
// inner ORDER BY feeds the IDs to GROUP_CONCAT in ascending order, and groups follow their lowest
// ID.
std::string Shared(std::string_view column) {
  const std::string c(column);
  return "SELECT " + c + ", GROUP_CONCAT(ID, ', ') FROM (SELECT " + c + ", ID FROM CURRENCIES ORDER BY ID) GROUP BY " +
         c + " HAVING COUNT(*) > 1 ORDER BY MIN(ID)";
}

}  // namespace currencies_sql
