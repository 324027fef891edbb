// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "data/file_change.h"

class CppSQLite3DB;

// Which image of a change's rows.
enum class RowSide { Before, After };

// Puts the `to` image of every row of a change into the file, in one database
// transaction, provided the file still holds the `from` image of every one of
// them (each column compared exactly; a row that should be absent must be
// absent). Returns false, having written nothing, when any row differs.
// Throws CppSQLite3Exception on a database error; nothing is written then either.
bool SwapRows(CppSQLite3DB& db, const std::vector<RowState>& rows, RowSide from, RowSide to);
