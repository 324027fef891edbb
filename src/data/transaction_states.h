// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "data/dunro_state_sql.h"
#include "data/schema.h"

class CppSQLite3DB;
class RecordedWrite;

// What the bank said of a transaction for each of its two accounts. The table
// (kStateTable, in dunro_state_sql.h) belongs to the data layer, beside the
// journal's writes, because every write of a DUNRO row must tidy it.

// Removes, as part of `write` (the write of DUNRO row `id`, after its
// statement), the states kept for `id` under an account the row no longer
// names: every one of them when the row is gone. Readers already pass such
// states over; removing them here keeps the table to what it means, and undo
// brings them back with the row. A file without the table writes nothing.
// Throws CppSQLite3Exception.
void ForgetLeftoverStates(RecordedWrite& write, CppSQLite3DB& db, std::int64_t id);

// Removes the states of the DUNRO rows that meet `condition` (fixed SQL on
// DUNRO's columns, integers only): called before those rows are deleted, as
// part of `write`. Throws CppSQLite3Exception.
void ForgetStatesWhere(RecordedWrite& write, CppSQLite3DB& db, std::string_view condition);
