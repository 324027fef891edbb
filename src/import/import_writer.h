// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/statement.h"

class CAccountCache;
class CppSQLite3DB;

// One statement row as the user leaves it in the dialog.
struct ImportChoice {
  StatementRow row;
  std::int64_t counterAccount = 0;
  bool ticked = true;
  bool duplicate = false;
  bool possibleDuplicate = false;  // of a duplicate: only maybe in the journal (a few days away)
};

// A ticked row that was not written, and why.
struct RefusedRow {
  int line = 0;
  std::string reason;
  std::string date;  // YYYY-MM-DD
  std::int64_t cents = 0;
};

// What an import did.
struct ImportSummary {
  int imported = 0;
  int skippedDuplicates = 0;  // duplicates left unticked
  int skippedPossible = 0;    // possible duplicates left unticked
  int leftOut = 0;            // other rows the user unticked
  std::vector<RefusedRow> refused;
  std::vector<std::int64_t> newIds;  // the written transactions, in row order
};

// How a row is written: from one account to the other, the amount stored
// (negative for a refund). Money into the bank from an R- account (a refund
// of an expense) is the negative transfer from the bank to that account, as
// the transaction editor books it; money out of the bank to an R+ account
// (income given back) the negative transfer from that account to the bank.
// Every other row moves its amount, stored positive, out of the bank when
// the row is negative and into it otherwise.
struct ImportMove {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::int64_t cents = 0;  // as stored
  bool refund = false;
};
ImportMove MoveOf(const CAccountCache& accounts, std::int64_t bankAccount, const ImportChoice& choice);

// Why a row cannot be written with `bankAccount`, or none: no bank account
// chosen (0) or one that no longer exists, no counter-account,
// the bank account itself, an account that no longer exists, an amount that
// is zero in hundredths, a description the file's character set cannot hold,
// or a pair of accounts of MoveOf the transaction rules forbid (an R- account
// never gives, an R+ one gives only to a normal account, a normal one never
// to R+).
std::optional<std::string> ImportRefusal(CppSQLite3DB& db, const CAccountCache& accounts, std::int64_t bankAccount,
                                         const ImportChoice& choice);

// Writes every ticked row that ImportRefusal lets through, in one database
// transaction: all of them or, when a statement fails, none. Each gets the
// next ID by the new-ID rule, the accounts and amount of MoveOf, the
// description as the remark. The rows go to the undo history as
// one change, and the connection's listeners (the balances) are told the file
// changed. Throws CppSQLite3Exception (the file is then as it was, and nothing
// is recorded or told).
ImportSummary WriteImport(CppSQLite3DB& db, const CAccountCache& accounts, std::int64_t bankAccount,
                          const std::vector<ImportChoice>& choices);

// The summary for the user, in Spanish, in two or three lines: how many were
// imported; how many skipped as duplicates and possible ones, and left
// unticked; how many
// refused, whose rows ImportRefusedLines lists.
std::string ImportSummaryText(const ImportSummary& summary);

// One line per refused row: "Línea 7, 2024-03-04, -3,50: no tiene
// contrapartida." (the amount grouped under the user's separators, a
// negative one too: "-1.234,56").
std::vector<std::string> ImportRefusedLines(const ImportSummary& summary);
