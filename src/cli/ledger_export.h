// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

class CppSQLite3DB;

// What an export wrote.
struct LedgerExportCount {
  int written = 0;
  int skipped = 0;  // transactions whose date no reader would accept, written as comments
};

// Writes the whole journal, in date order, as a plain-text journal for hledger
// and Ledger: per transaction its date, the remark as description, an "id:"
// comment, the destination account receiving and the source account giving the
// amount in the source account's currency (its abbreviation as commodity).
// Account names follow LedgerAccountNames; every account and commodity is
// declared before its first use, the three groups with their hledger account
// types. Throws CppSQLite3Exception.
LedgerExportCount ExportLedger(CppSQLite3DB& db, std::ostream& out);
