#pragma once

#include <string>
#include <vector>

class CppSQLite3DB;

// One problem found in a data file.
struct CheckFinding {
  std::string kind;    // "integridad", "tabla", "transacción", "cuenta" or "moneda"
  std::string detail;  // one line for the user
};

// Runs SQLite's integrity check and the rules the program keeps itself:
// transactions whose accounts do not exist, with a date that is no real day,
// between one account and itself or of amount 0; accounts whose parent does
// not exist or that hang in a loop of parents, without a currency row, sharing
// a name or a shortcut (the extended-key flag 8 left out, as the editor
// matches keys); currencies sharing a name or an abbreviation, with a factor
// of 0 or below, more than one marked default. The rules are skipped when the
// integrity check fails. Only reads. Returns the findings,
// none for a clean file. Throws CppSQLite3Exception.
std::vector<CheckFinding> CheckDatabase(CppSQLite3DB& db);
