// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "data/schema.h"

#include "planning/dunro_scheduled_sql.h"
#include "planning/scheduled_template.h"

class CppSQLite3DB;

// The table, kScheduledDef, is described with its statements in dunro_scheduled_sql.h.

// Every scheduled transaction in ascending ID; none when the file has no such
// table. Throws CppSQLite3Exception on a database error.
std::vector<ScheduledTemplate> ReadScheduled(CppSQLite3DB& db);
