#pragma once

#include <cstdint>
#include <string_view>

#include "data/number_separators.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_form.h"

class CppSQLite3DB;

// The transaction ID of a list row's ID text; 0 when the text is no integer.
std::int64_t TransactionIdFromText(std::string_view idText);

// Writes a checked form: in modify mode (`modifyIdText` not empty) the DUNRO row
// of that ID is updated, otherwise a row with the highest ID plus 1 is
// inserted. Accounts are found by name; the amount goes in as "%8.2f", the date
// (stored form) and the remark as bound parameters. Returns the list row of the
// written transaction (amount text with `separators`). Throws
// CppSQLite3Exception, also when a picker text names no account, before
// anything is written.
JournalRow SaveTransaction(CppSQLite3DB& db, const TransactionForm& form, std::string_view modifyIdText,
                           const NumberSeparators& separators);

// Deletes the transaction of a list row's ID text; a missing row is no error.
// Throws CppSQLite3Exception.
void DeleteTransaction(CppSQLite3DB& db, std::string_view idText);
