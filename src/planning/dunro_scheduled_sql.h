// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/schema.h"

// DUNRO_SCHEDULED, the scheduled transactions' own table, created the first
// time one is stored, and every statement the program runs on it. Values are
// given as SQL (integers, amounts, NULL or "?" for a bound text).
inline constexpr std::string_view kScheduledTable = "DUNRO_SCHEDULED";
inline constexpr std::string_view kCreateScheduled =
    "CREATE TABLE DUNRO_SCHEDULED (ID INTEGER PRIMARY KEY, ACCOUNT_FROM INTEGER, ACCOUNT_TO INTEGER, "
    "AMOUNT REAL, AMOUNT_TO REAL, OBS TEXT, NEXT_DATE TEXT, EVERY INTEGER, UNIT TEXT, MONTH_END INTEGER, "
    "END_DATE TEXT, TIMES_LEFT INTEGER, AUTO INTEGER)";
inline constexpr TableDef kScheduledDef{kScheduledTable, kCreateScheduled, RowKey::Id, "la transacción programada"};

namespace dunro_scheduled_sql {

// Every column in table order, by ID.
inline constexpr std::string_view kAll =
    "SELECT ID, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, AMOUNT_TO, OBS, NEXT_DATE, EVERY, UNIT, MONTH_END, END_DATE, "
    "TIMES_LEFT, AUTO FROM DUNRO_SCHEDULED ORDER BY ID";
inline constexpr std::string_view kHighestId = "SELECT MAX(ID) FROM DUNRO_SCHEDULED";

// Every column after ID, in table order, with its value as SQL.
using Values = std::vector<std::pair<const char*, std::string>>;
std::string Insert(std::int64_t id, const Values& values);
std::string Update(std::int64_t id, const Values& values);
std::string Delete(std::int64_t id);
// One step on: binds the next date; TIMES_LEFT as SQL.
std::string Advance(std::int64_t id, std::string_view timesLeft);

}  // namespace dunro_scheduled_sql
