// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/transfer_currencies.h"

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/schema.h"

namespace {

// Looks up the currency of each account in a transfer by name, then converts amounts between the
// two through their factors. Only the lookup touches the database; the proposals work on the
// values it returned.
struct Side {
  std::int64_t currency = 0;
  std::string abr;
  double factor = 0.0;
};

// Each early return hands back the defaults, whose zero currency and factor make Differ() false
// and ProposedReceived() give none.
Side ReadSide(CppSQLite3DB& db, std::string_view accountName) {
  Side side;
  if (accountName.empty()) return side;
  const std::int64_t account = IdByName(db, Table::Accounts, accountName);
  if (account == 0) return side;
  CppSQLite3Query query = db.execQuery(accounts_sql::CurrencyOf(account));
  if (query.eof()) return side;
  side.currency = query.getInt64Field(0);
  side.abr = query.getStringField(1);
  side.factor = query.getFloatField(2);
  return side;
}

}  // namespace

TransferCurrencies ReadTransferCurrencies(CppSQLite3DB& db, std::string_view fromName, std::string_view toName) {
  Side from = ReadSide(db, fromName);
  Side to = ReadSide(db, toName);
  return {from.currency, to.currency, std::move(from.abr), std::move(to.abr), from.factor, to.factor};
}

std::optional<double> ProposedReceived(double amount, const TransferCurrencies& currencies) {
  if (currencies.fromFactor <= 0.0 || currencies.toFactor <= 0.0) return std::nullopt;
  // The check above keeps the divisor positive. For example, 10 at factors 3 and 4 gives 10 * 3 /
  // 4 = 7.5.
  return RoundedAsLiteral(amount * currencies.fromFactor / currencies.toFactor, 2);
}

std::optional<double> ReceivedProposal(std::optional<double> amount, const TransferCurrencies& currencies) {
  if (!amount || !currencies.Differ()) return std::nullopt;
  const std::optional<double> proposed = ProposedReceived(*amount, currencies);
  // Tested after rounding: 0.01 at factors 1 and 10 is 0.001, which becomes 0.
  if (!proposed || *proposed == 0.0) return std::nullopt;
  return proposed;
}
