// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/dunro_reconciled_sql.h"

#include "data/number_text.h"

namespace dunro_reconciled_sql {

// Builds the statement texts for DUNRO_RECONCILED, with OfAccount giving Select and Delete the
// same account condition.
std::string Select(std::optional<std::int64_t> account) {
  return std::string("SELECT ACCOUNT, DATE, BALANCE FROM DUNRO_RECONCILED") +
         (account ? " WHERE " + OfAccount(*account) : std::string()) + " ORDER BY ACCOUNT, DATE";
}

std::string OfAccount(std::int64_t account) { return "ACCOUNT = " + std::to_string(account); }

std::string Delete(std::int64_t account) {
  return "DELETE FROM DUNRO_RECONCILED WHERE " + OfAccount(account) + " AND DATE = ?";
}

std::string Insert(std::int64_t account, double balance) {
  // The date is the only placeholder, so it is bound as the first parameter, as in Delete; the
  // balance goes through AmountLiteral to become part of the text.
  return "INSERT INTO DUNRO_RECONCILED (ACCOUNT, DATE, BALANCE) VALUES (" + std::to_string(account) + ", ?, " +
         AmountLiteral(balance) + ")";
}

}  // namespace dunro_reconciled_sql
