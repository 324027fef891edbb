// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class CppSQLite3DB;
class CppSQLite3Exception;

// One problem found in a data file.
struct CheckFinding {
  std::string kind;    // "integridad", "esquema", "tabla", "transacción", "cuenta" or "moneda"
  std::string detail;  // one line for the user
};

// Runs SQLite's integrity check (damage that keeps it from running is its one
// finding), names the triggers and views (none is the program's), the tables
// and columns missing, and the rules the program keeps itself:
// transactions whose accounts do not exist, with a date that is no real day,
// between one account and itself or of amount 0; accounts whose parent does
// not exist or that hang in a loop of parents, without a currency row, sharing
// a name or a shortcut (the extended-key flag 8 left out, as the editor
// matches keys); currencies sharing a name or an abbreviation, with a factor
// of 0 or below, more than one marked default. The rest is skipped when the
// integrity check fails, the rules when a table or column is missing. Only reads. Returns the findings,
// none for a clean file. Throws CppSQLite3Exception.
std::vector<CheckFinding> CheckDatabase(CppSQLite3DB& db);

// The finding of a file SQLite cannot read for its damage, with SQLite's words.
std::string DamagedFileText(const CppSQLite3Exception& error);
