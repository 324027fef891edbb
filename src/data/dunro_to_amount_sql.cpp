// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dunro_to_amount_sql.h"

#include "data/number_text.h"

namespace dunro_to_amount_sql {

// Composes the SQL text that reads, stores and deletes received amounts, without running it. The
// join here drops an amount whose transaction is gone; Stored still finds it.
std::string OfExisting(std::int64_t id) {
  return "SELECT T.AMOUNT FROM DUNRO_TO_AMOUNT T JOIN DUNRO D ON D.ID = T.ID WHERE T.ID = " + std::to_string(id);
}

std::string Stored(std::int64_t id) { return "SELECT AMOUNT FROM DUNRO_TO_AMOUNT WHERE ID = " + std::to_string(id); }

// ID is the primary key, so storing again for the same transaction replaces its row instead of
// failing.
std::string Store(std::int64_t id, double amount) {
  return "INSERT OR REPLACE INTO DUNRO_TO_AMOUNT (ID, AMOUNT) VALUES (" + std::to_string(id) + ", " +
         AmountLiteral(amount) + ")";
}

std::string Delete(std::int64_t id) { return "DELETE FROM DUNRO_TO_AMOUNT WHERE ID = " + std::to_string(id); }

// Finds nothing once the DUNRO rows are deleted.
std::string OfTransactionsWhere(std::string_view dunroCondition) {
  return "ID IN (SELECT ID FROM DUNRO WHERE " + std::string(dunroCondition) + ")";
}

std::string DeleteWhere(std::string_view condition) { return "DELETE FROM DUNRO_TO_AMOUNT WHERE " + std::string(condition); }

}  // namespace dunro_to_amount_sql
