// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/cleared_balances.h"

#include "data/cppsqlite3_db.h"
#include "register/entry_state.h"
#include "register/received_by_id.h"
#include "currencies/conversion_rules.h"

// Totals the marked moves per account, each for the account that its state names. The sums build
// up unreversed in a map, and the R+ sign is applied in one pass at the end. An account that no
// counted move reached has no entry; ClearedBalanceOf turns that into 0, or into none when the
// account cannot be converted.
std::unordered_map<std::int64_t, double> ReadClearedBalances(CppSQLite3DB& db, const CAccountCache& accounts) {
  std::unordered_map<std::int64_t, double> raw;
  if (!TableExists(db, kStateTable)) return raw;
  const std::unordered_map<std::int64_t, double> received = ReceivedById(db);
  CppSQLite3Query query = db.execQuery(dunro_state_sql::kMarkedMoves);
  for (; !query.eof(); query.nextRow()) {
    const std::int64_t id = query.getInt64Field(0);
    const std::int64_t from = query.getInt64Field(1);
    const std::int64_t to = query.getInt64Field(2);
    const double amount = query.getFloatField(3);
    const std::int64_t account = query.getInt64Field(4);
    // A state left behind by a transaction whose accounts changed counts nowhere.
    if (account != from && account != to) continue;
    const Citemkey* source = accounts.Find(from);
    const Citemkey* destination = accounts.Find(to);
    if (WhyLeftOut(source, destination) != LeftOutReason::None) continue;
    const Citemkey* own = account == from ? source : destination;
    if (!CanConvert(*own)) continue;
    if (account == from) {
      // The amount is already in the source's currency, so the paying side needs no conversion.
      raw[account] -= amount;
    } else if (const auto found = received.find(id); found != received.end()) {
      raw[account] += found->second;
    } else {
      // Goes through the base value: a base value of 30 with a CONV of 1.5 adds 20.
      raw[account] += BaseValue(amount, *source) / own->CONV;
    }
  }
  for (auto& [account, value] : raw) {
    const Citemkey* own = accounts.Find(account);
    // Subtracting from 0.0 keeps a zero sum at plain 0, where a unary minus would give -0.
    if (own != nullptr && own->RPLUS != 0) value = 0.0 - value;
  }
  return raw;
}

std::optional<double> ClearedBalanceOf(const std::unordered_map<std::int64_t, double>& balances,
                                       const CAccountCache& accounts, std::int64_t account) {
  const Citemkey* own = accounts.Find(account);
  // Checked before the lookup, so that a missing entry can be read as 0.
  if (own == nullptr || !CanConvert(*own)) return std::nullopt;
  const auto found = balances.find(account);
  return found == balances.end() ? 0.0 : found->second;
}
