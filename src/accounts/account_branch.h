// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/account_store.h"

class CppSQLite3DB;

// Returns the account itself followed by every account below it, at every
// level, in the order found (the root first). Throws CppSQLite3Exception.
std::vector<std::int64_t> LoadBranchIds(CppSQLite3DB& db, std::int64_t rootId);

// The account and every account below it as the tree would show them now, the
// root first (none at all when the root is gone). Throws CppSQLite3Exception.
std::vector<ShownAccount> ReadShownBranch(CppSQLite3DB& db, std::int64_t rootId);

// What deleting a branch as the tree shows it takes with it: the accounts below
// the root and the transactions that name any account of the branch.
struct BranchContents {
  std::int64_t subAccounts = 0;
  std::int64_t transactions = 0;
};

// Deletes a branch as the tree showed it (`shown`, the root first: the account,
// every account below it at every level), with every transaction that names any
// of them as source or destination (and what was kept for those: received
// amounts, states), in one database transaction, and only
// while the file still holds that very branch and no more transactions of it
// than `asked` (what the question counted): an account renamed, moved, added
// below or gone meanwhile stops it, and so does a transaction added to it.
// Returns the number of accounts deleted. Throws StaleRowError when the branch
// differs, CppSQLite3Exception on a database error; nothing is deleted then.
int DeleteAccountBranch(CppSQLite3DB& db, const std::vector<ShownAccount>& shown, const BranchContents& asked);

// Counts them in the file as it is now. Throws CppSQLite3Exception.
BranchContents CountBranchContents(CppSQLite3DB& db, const std::vector<ShownAccount>& shown);

// The line a deletion question adds under its own text: "La cuenta «Caja», con
// 2 subcuentas y 15 transacciones." (or "sin subcuentas ni transacciones").
std::string AccountDeletionLine(const std::string& name, const BranchContents& contents);
