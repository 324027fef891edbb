// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <unordered_map>

class CppSQLite3DB;

// The received amounts (data/received_amounts.h) by transaction ID, for rows
// read in date order. Throws CppSQLite3Exception.
std::unordered_map<std::int64_t, double> ReceivedById(CppSQLite3DB& db);
