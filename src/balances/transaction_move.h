// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/file_change.h"
#include "data/sql_value.h"

class CppSQLite3DB;

// A journal row as the balances count it: the money moved from one account to
// another, in the source account's currency, and what reached the destination
// in its own currency when that was kept (data/received_amounts.h).
struct TransactionMove {
  std::int64_t from = 0;
  std::int64_t to = 0;
  double amount = 0.0;  // a NULL AMOUNT reads as 0
  std::optional<double> received;

  bool operator==(const TransactionMove&) const = default;
};

// The move a DUNRO row image stands for, without a received amount; none for
// no row.
std::optional<TransactionMove> MoveOfImage(const std::optional<RowValues>& image);

// The row of transaction `id` as the file holds it now, with its received
// amount, or none when there is no such row. Throws CppSQLite3Exception.
std::optional<TransactionMove> ReadTransactionMove(CppSQLite3DB& db, std::int64_t id);

// One transaction as a committed change moved it: before and after.
using MoveChange = std::pair<std::optional<TransactionMove>, std::optional<TransactionMove>>;

// The transactions a committed change moved, from its row images: its DUNRO
// rows, and the transactions whose received amount alone changed. The received
// amounts come from the change's own rows of that table where it holds them,
// else from the file (which the change left as it was). Read after the
// commit. Throws CppSQLite3Exception.
std::vector<MoveChange> TransactionMovesOf(CppSQLite3DB& db, const FileChange& change);
