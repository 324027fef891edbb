// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/dunro_scheduled_sql.h"

namespace dunro_scheduled_sql {

// No columns are named, so `values` must hold all twelve after ID in the table's order.
std::string Insert(std::int64_t id, const Values& values) {
  std::string list = std::to_string(id);
  for (const auto& [column, value] : values) list += ", " + value;
  return "INSERT INTO DUNRO_SCHEDULED VALUES (" + list + ")";
}

// The order of `values` is also the order of the "?" marks, and so of the texts to bind. An empty
// list would give invalid SQL.
std::string Update(std::int64_t id, const Values& values) {
  std::string assignments;
  for (const auto& [column, value] : values)
    assignments += (assignments.empty() ? "" : ", ") + std::string(column) + " = " + value;
  return "UPDATE DUNRO_SCHEDULED SET " + assignments + " WHERE ID = " + std::to_string(id);
}

std::string Delete(std::int64_t id) { return "DELETE FROM DUNRO_SCHEDULED WHERE ID = " + std::to_string(id); }

// `timesLeft` goes in unquoted: a number or NULL.
std::string Advance(std::int64_t id, std::string_view timesLeft) {
  return "UPDATE DUNRO_SCHEDULED SET NEXT_DATE = ?, TIMES_LEFT = " + std::string(timesLeft) +
         " WHERE ID = " + std::to_string(id);
}

}  // namespace dunro_scheduled_sql
