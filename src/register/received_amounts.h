// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

class CppSQLite3DB;

// The amount that arrived in the destination account's currency, where the
// transaction keeps one (DUNRO_TO_AMOUNT); a transfer without one is converted
// by today's factors. Throws CppSQLite3Exception.
std::unordered_map<std::int64_t, double> ReadReceivedAmounts(CppSQLite3DB& db);
std::optional<double> ReadReceivedAmount(CppSQLite3DB& db, std::int64_t id);
