// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// One transaction as the journal lists it: the six texts of a list row.
struct JournalRow {
  std::string date;    // ID_DATE as stored, YYYY-MM-DD
  std::string from;    // source account's name
  std::string to;      // destination account's name
  std::string amount;  // FormatAmount of AMOUNT
  std::string remark;  // OBS
  std::string id;      // ID in decimal

  bool operator==(const JournalRow&) const = default;
};

// The line the deletion question adds under its own text: "La transacción del
// 2024-03-01 de «Caja» a «Banco» por 1.234,50." (the list's own texts).
std::string TransactionDeletionLine(const JournalRow& row);
