// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/schema.h"

// DUNRO_STATE, what the bank said of a transaction for each of its two
// accounts (register/entry_state.h reads and sets them), and every statement
// the program runs on it. IDs and states are printed into the text.
inline constexpr std::string_view kCreateStateTable =
    "CREATE TABLE DUNRO_STATE (ID INTEGER, ACCOUNT INTEGER, STATE INTEGER, PRIMARY KEY (ID, ACCOUNT))";
// Keyed by (ID, ACCOUNT), so its rows are recorded by rowid.
inline constexpr TableDef kStateTable{"DUNRO_STATE", kCreateStateTable, RowKey::Rowid,
                                      "el estado de la transacción"};

namespace dunro_state_sql {

// ID, STATE kept for any of `accounts`.
std::string OfAccounts(const std::vector<std::int64_t>& accounts);
// The STATE of transaction `id` for `account`.
std::string StateOf(std::int64_t id, std::int64_t account);
// That row as a condition, for the write path and DeleteWhere.
std::string Key(std::int64_t id, std::int64_t account);
std::string Insert(std::int64_t id, std::int64_t account, int state);
std::string DeleteWhere(std::string_view condition);

// Conditions on DUNRO_STATE through its transaction (a state kept for an
// account the transaction does not name is left over: it counts for nothing):
// the rows of `id` left over (every one when the transaction is gone), and
// the rows of the DUNRO rows that meet `dunroCondition`.
std::string LeftoverOf(std::int64_t id);
std::string OfTransactionsWhere(std::string_view dunroCondition);

// How many of `id`'s states, not left over, are reconciled.
std::string CountReconciled(std::int64_t id);
// ACCOUNT and how many of its transactions are cleared, not yet reconciled.
inline constexpr std::string_view kClearedByAccount =
    "SELECT S.ACCOUNT, COUNT(*) FROM DUNRO_STATE S JOIN DUNRO D ON D.ID = S.ID"
    " AND (D.ACCOUNT_FROM = S.ACCOUNT OR D.ACCOUNT_TO = S.ACCOUNT) WHERE S.STATE = 1 GROUP BY S.ACCOUNT";
// D.ID, D.ACCOUNT_FROM, D.ACCOUNT_TO, D.AMOUNT and S.ACCOUNT of every cleared or
// reconciled state (left-over ones included: the reader passes them over).
inline constexpr std::string_view kMarkedMoves =
    "SELECT D.ID, D.ACCOUNT_FROM, D.ACCOUNT_TO, D.AMOUNT, S.ACCOUNT FROM DUNRO_STATE S"
    " JOIN DUNRO D ON D.ID = S.ID WHERE S.STATE IN (1, 2)";

}  // namespace dunro_state_sql
