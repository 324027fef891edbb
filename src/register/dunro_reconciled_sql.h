// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/schema.h"

// DUNRO_RECONCILED, the finished reconciliations (see reconciliation.h), and
// every statement the program runs on it. Account IDs and balances are
// printed into the text; a date is always bound.
inline constexpr TableDef kReconciledTable{
    "DUNRO_RECONCILED",
    "CREATE TABLE DUNRO_RECONCILED (ACCOUNT INTEGER, DATE TEXT, BALANCE REAL, PRIMARY KEY (ACCOUNT, DATE))",
    RowKey::Rowid, "la conciliación"};

namespace dunro_reconciled_sql {

// ACCOUNT, DATE, BALANCE by account and date; of one account only when given.
std::string Select(std::optional<std::int64_t> account);
// ACCOUNT and its latest DATE.
inline constexpr std::string_view kLatestByAccount = "SELECT ACCOUNT, MAX(DATE) FROM DUNRO_RECONCILED GROUP BY ACCOUNT";

// The rows of `account`, as a condition for the write path.
std::string OfAccount(std::int64_t account);
// Bind the date.
std::string Delete(std::int64_t account);
std::string Insert(std::int64_t account, double balance);

}  // namespace dunro_reconciled_sql
