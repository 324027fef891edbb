// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "import/duplicate_match.h"
#include "import/statement.h"

class CAccountCache;
class CppSQLite3DB;

// One statement row as the import proposes it.
struct ImportCandidate {
  StatementRow row;
  DuplicateMark duplicate;          // already, or maybe, in the journal: left unticked
  std::int64_t counterAccount = 0;  // proposed from the journal; 0 for none

  bool IsDuplicate() const { return duplicate.kind != DuplicateKind::None; }
};

// Which rows the journal already holds: a row is a duplicate when a
// transaction of the bank account has its date and its amount in the same
// direction (out of the account for a negative row), and a possible one when
// such a transaction is up to three days away (DuplicateMatcher). Counted one
// for one: k such transactions mark at most k equal rows, so two equal
// withdrawals on one day stay two when the journal has one; rows repeated only
// within the statement are not duplicates. No bank account (0): none are.
// Throws CppSQLite3Exception.
std::vector<DuplicateMark> MarkDuplicates(CppSQLite3DB& db, const std::vector<StatementRow>& rows, std::int64_t bankAccount);

// The counter-account of each row from the most recent transaction (latest
// date, then highest ID) whose remark is the row's description, compared
// without regard to letter case and repeated blanks: the transaction's other
// account when it touches the bank account, else its destination for a
// negative row and its source for a positive one. Accounts that no longer
// exist, and the bank account itself, are never proposed; 0 where nothing is.
// Throws CppSQLite3Exception.
std::vector<std::int64_t> ProposeCounterAccounts(CppSQLite3DB& db, const CAccountCache& accounts,
                                                 const std::vector<StatementRow>& rows, std::int64_t bankAccount);

// Both of the above for every row, from one pass over the journal.
std::vector<ImportCandidate> PreviewImport(CppSQLite3DB& db, const CAccountCache& accounts,
                                           const std::vector<StatementRow>& rows, std::int64_t bankAccount);
