// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "accounts/account_cache.h"

class CppSQLite3DB;

// The cleared balance of every account: what its cleared and reconciled rows
// brought in minus what they took out, in its own currency (R+ reversed),
// counted by the rules of its balance. Accounts that no kept state names are
// absent (their cleared balance is 0 when their balance can be counted).
// Throws CppSQLite3Exception.
std::unordered_map<std::int64_t, double> ReadClearedBalances(CppSQLite3DB& db, const CAccountCache& accounts);

// The one figure for `account`: none when its currency cannot be converted.
std::optional<double> ClearedBalanceOf(const std::unordered_map<std::int64_t, double>& balances,
                                       const CAccountCache& accounts, std::int64_t account);
