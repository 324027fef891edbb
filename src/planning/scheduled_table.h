// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "data/schema.h"

#include "planning/scheduled_template.h"

class CppSQLite3DB;

// The scheduled transactions' own table, created the first time one is stored.
inline constexpr std::string_view kScheduledTable = "DUNRO_SCHEDULED";
inline constexpr std::string_view kCreateScheduled =
    "CREATE TABLE DUNRO_SCHEDULED (ID INTEGER PRIMARY KEY, ACCOUNT_FROM INTEGER, ACCOUNT_TO INTEGER, "
    "AMOUNT REAL, AMOUNT_TO REAL, OBS TEXT, NEXT_DATE TEXT, EVERY INTEGER, UNIT TEXT, MONTH_END INTEGER, "
    "END_DATE TEXT, TIMES_LEFT INTEGER, AUTO INTEGER)";
inline constexpr TableDef kScheduledDef{kScheduledTable, kCreateScheduled, RowKey::Id, "la transacción programada"};

// Every scheduled transaction in ascending ID; none when the file has no such
// table. Throws CppSQLite3Exception on a database error.
std::vector<ScheduledTemplate> ReadScheduled(CppSQLite3DB& db);
