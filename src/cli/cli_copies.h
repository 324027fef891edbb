// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/cli_table.h"

struct DatabaseLocation;

// The copies of the data file at `dataPath`, newest first: date, size in bytes,
// number of transactions, SQLite's integrity check and the file to open with
// "dunro --db". The data file itself is not opened, so the copies of a damaged
// or lost file are listed too.
CliTable CopiesTable(const std::string& dataPath, const DatabaseLocation& location);
