// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/schema.h"
#include "data/transaction_states.h"  // the table, kStateTable

class CppSQLite3DB;
class RecordedWrite;

// What the bank has said about a transaction, for one of its two accounts.
enum class EntryState : int {
  None = 0,
  Cleared = 1,     // "C": the bank's statement shows it
  Reconciled = 2,  // "R": part of a finished reconciliation
};

// "", "C" or "R".
std::string_view StateLetter(EntryState state);

// The state a stored STATE value means; anything but 1 and 2 reads as none.
EntryState StateOfValue(std::int64_t value);

// None -> cleared -> none; a reconciled row stays reconciled (it is locked).
EntryState ToggledState(EntryState state);

// True when the file holds a table of that name.
bool FeatureTableExists(CppSQLite3DB& db, std::string_view name);

// The states kept for the transactions of `accounts`, by transaction ID: the
// state of the row's account among them. A file without the table has none.
// Throws CppSQLite3Exception.
std::unordered_map<std::int64_t, EntryState> ReadStates(CppSQLite3DB& db, const std::vector<std::int64_t>& accounts);

// The state of transaction `id` for `account`. Throws CppSQLite3Exception.
EntryState ReadState(CppSQLite3DB& db, std::int64_t id, std::int64_t account);

// True when transaction `id` is reconciled for one of its two accounts.
// Throws CppSQLite3Exception.
bool IsReconciled(CppSQLite3DB& db, std::int64_t id);

// Keeps `state` for transaction `id` and `account` (none removes the row) as
// part of `write`, creating the table the first time a state is kept. Throws
// CppSQLite3Exception.
void StoreState(CppSQLite3DB& db, RecordedWrite& write, std::int64_t id, std::int64_t account, EntryState state);
