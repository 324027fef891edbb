// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CppSQLite3DB;

// The currencies on the two sides of a transfer, as the editor shows them
// beside its amounts. An account or currency that is not there leaves its side
// empty (ID 0, no abbreviation, factor 0).
struct TransferCurrencies {
  std::int64_t fromCurrency = 0;
  std::int64_t toCurrency = 0;
  std::string fromAbr;
  std::string toAbr;
  double fromFactor = 0.0;
  double toFactor = 0.0;

  // True when both sides have a currency and they are not the same: the
  // amount that arrived is then one of its own.
  bool Differ() const { return fromCurrency != 0 && toCurrency != 0 && fromCurrency != toCurrency; }
};

// Reads them for the first accounts named exactly `fromName` and `toName`
// (bound parameters). Throws CppSQLite3Exception.
TransferCurrencies ReadTransferCurrencies(CppSQLite3DB& db, std::string_view fromName, std::string_view toName);

// What `amount` of the source is worth in the destination's currency at
// today's factors, rounded to cents; none when a factor cannot convert.
std::optional<double> ProposedReceived(double amount, const TransferCurrencies& currencies);

// What an editor's "Recibido" field is filled with for the amount it shows:
// the proposal above, or none (the field left empty) when the currencies do
// not differ, there is no amount, or it rounds to 0,00 of the destination's
// currency, since less than a cent is no amount to keep.
std::optional<double> ReceivedProposal(std::optional<double> amount, const TransferCurrencies& currencies);
