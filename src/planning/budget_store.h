// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CppSQLite3DB;

// Stores an account's budget for `month` ("yyyy-mm", or empty for every month
// without one of its own), in the account's currency, in one database
// transaction: the table is created first when the file has none; no amount
// removes the month's row. Throws CppSQLite3Exception; nothing is written then.
void StoreBudgetAmount(CppSQLite3DB& db, std::int64_t account, const std::string& month,
                       const std::optional<double>& amount);

// Makes an account's budget the same every month: its single months' amounts
// go, and `amount` (none: no budget at all) is the every-month one. One
// database transaction. Throws CppSQLite3Exception; nothing is written then.
void StoreSameEveryMonth(CppSQLite3DB& db, std::int64_t account, const std::optional<double>& amount);
