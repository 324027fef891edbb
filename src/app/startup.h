// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "app/command_line.h"

class CppSQLite3DB;

// The data file the command line names, or the default one (GetDatabasePath).
std::string DatabasePathOf(const CommandLine& commandLine);

// Start-up up to the open database: reads the locale's number separators,
// finds the database file (the --db file when given) and opens or creates it on
// `db`. Returns the empty text on success, else why start-up cannot go on (the
// database error's message, or the command line's error); `db` then stays closed.
std::string PrepareDatabase(CppSQLite3DB& db, const CommandLine& commandLine);
