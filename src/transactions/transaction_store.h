// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/number_separators.h"
#include "data/sql_value.h"
#include "accounts/account_cache.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_form.h"

class CppSQLite3DB;

// The transaction ID of a list row's ID text; 0 when the text is no integer.
std::int64_t TransactionIdFromText(std::string_view idText);

// A transaction as the user chose it in the list: its ID and its row exactly as
// the file held it at that moment. Writes on it only go ahead while the file
// still holds that row.
struct ChosenTransaction {
  std::int64_t id = 0;
  RowValues shown;
  std::optional<double> received;  // the amount that arrived, as kept then
};

// Reads the transaction of a list row and checks that the list would still show
// the same six texts for it (with the cache and separators the list used).
// Returns it as chosen. Throws StaleRowError when it is gone or would show
// otherwise now, CppSQLite3Exception on a database error.
ChosenTransaction ChooseTransaction(CppSQLite3DB& db, const JournalRow& shown, const CAccountCache& cache,
                                    const NumberSeparators& separators);

// Writes a checked form in one database transaction: with `modified` that
// transaction is updated, only while it still holds the row it held when
// chosen (its received amount too); without, a new row gets the next ID (NewId).
// The form's received amount is kept while the two accounts' currencies differ,
// else whatever was kept for that ID is forgotten, as are the states kept for
// an account the transaction no longer names. Accounts are found by
// name; the amount goes in as "%8.2f", the date (stored form) and the remark as
// bound parameters. Returns the list row of the written transaction (amount
// text with `separators`). Throws StaleRowError when the chosen row changed or
// went, DataRefusal when a picker text names no account or no ID is left,
// CppSQLite3Exception on a database error; nothing is written then.
JournalRow SaveTransaction(CppSQLite3DB& db, const TransactionForm& form,
                           const std::optional<ChosenTransaction>& modified, const NumberSeparators& separators);

// Deletes a chosen transaction with its received amount and its states, only while it still
// holds the row it held when chosen. Throws StaleRowError otherwise (nothing is deleted then), and
// CppSQLite3Exception on a database error.
void DeleteTransaction(CppSQLite3DB& db, const ChosenTransaction& chosen);
