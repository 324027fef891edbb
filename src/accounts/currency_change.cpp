// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/currency_change.h"

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/number_text.h"
#include "data/schema.h"

std::optional<std::string> CurrencyChangeQuestion(CppSQLite3DB& db, const AccountRecord& chosen,
                                                  const AccountEntry& entry) {
  // The currency the amounts are read in now: none when ID_CUR names a gone
  // one, so that saving such an account without a currency asks nothing.
  CppSQLite3Query now = db.execQuery(accounts_sql::CurrencyIdOf(chosen.id));
  // A gone account is the stale-row check's to report.
  if (now.eof()) return std::nullopt;
  // The currency the update would store: the one of that name, else none.
  const std::int64_t newCurrency =
      entry.currencyName.empty() ? 0 : IdByName(db, Table::Currencies, entry.currencyName);
  if (newCurrency == now.getInt64Field(0)) return std::nullopt;
  const std::int64_t count =
      db.execScalar(dunro_sql::CountWhere(dunro_sql::NamingAny({chosen.id})));
  if (count == 0) return std::nullopt;
  std::string text = count == 1 ? "Su transacción pasará a leerse "
                                : "Sus " + FormatCount(count) + " transacciones pasarán a leerse ";
  if (newCurrency == 0)
    text += "sin moneda: sus importes ya no se podrán convertir ni sumar.";
  else
    text += "en " + entry.currencyName + ": sus importes se quedan como están, no se convierten.";
  return text + " ¿Cambiar la moneda de «" + entry.name + "»?";
}
