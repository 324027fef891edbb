// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>

struct sqlite3;

// True when the database open on `live` holds exactly what the database file at
// `copyPath` holds: the same text encoding and user version, the same schema,
// and in every table the same rows in the same order with the same values
// (compared by type and bytes). The page layout, free pages and the header's
// counters do not count. False on any difference, on any error (a damaged or
// missing copy is no copy to rely on), and when `stop` is raised meanwhile.
// Reads `live` inside whatever transaction it has open.
bool SameContent(sqlite3* live, const std::string& copyPath, const std::atomic<bool>& stop);
