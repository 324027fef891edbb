// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/schema.h"

// DUNRO_TO_AMOUNT, the amount that reached the destination of a transfer
// between two currencies (see received_amounts.h), and every statement the
// program runs on it. IDs and amounts are printed into the text.
inline constexpr std::string_view kReceivedTable = "DUNRO_TO_AMOUNT";
inline constexpr std::string_view kCreateReceived =
    "CREATE TABLE DUNRO_TO_AMOUNT (ID INTEGER PRIMARY KEY, AMOUNT REAL)";
// The table as the write path knows it: written, undone and compared like the three.
inline constexpr TableDef kReceivedTableDef{kReceivedTable, kCreateReceived, RowKey::Id, "el importe recibido"};

namespace dunro_to_amount_sql {

// ID, AMOUNT of every row whose transaction exists, by ID.
inline constexpr std::string_view kOfExisting =
    "SELECT T.ID, T.AMOUNT FROM DUNRO_TO_AMOUNT T WHERE EXISTS (SELECT 1 FROM DUNRO D WHERE D.ID = T.ID)"
    " ORDER BY T.ID";
// ID, AMOUNT of every row kept, by ID, whether or not its transaction exists.
inline constexpr std::string_view kAll = "SELECT ID, AMOUNT FROM DUNRO_TO_AMOUNT ORDER BY ID";
// The AMOUNT of transaction `id`: only while the transaction exists, or whether or not it does.
std::string OfExisting(std::int64_t id);
std::string Stored(std::int64_t id);

std::string Store(std::int64_t id, double amount);
std::string Delete(std::int64_t id);
// The rows of the DUNRO rows that meet `dunroCondition` (fixed SQL on DUNRO's
// columns), as a condition on this table, and their deletion.
std::string OfTransactionsWhere(std::string_view dunroCondition);
std::string DeleteWhere(std::string_view condition);

}  // namespace dunro_to_amount_sql
