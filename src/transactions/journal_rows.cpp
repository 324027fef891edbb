// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_rows.h"

std::string TransactionDeletionLine(const JournalRow& row) {
  // The amount text is right-aligned with blanks in the list.
  const size_t start = row.amount.find_first_not_of(' ');
  const std::string amount = start == std::string::npos ? row.amount : row.amount.substr(start);
  return "La transacción del " + row.date + " de «" + row.from + "» a «" + row.to + "» por " + amount + ".";
}
