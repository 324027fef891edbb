// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CppSQLite3DB;

// One account as the Cuentas tree shows it.
struct AccountTreeRow {
  std::int64_t id = 0;
  std::string name;
  // Index in the row list of the parent's row; -1 for a top-level account.
  int parentIndex = -1;
  // True when at least one account hangs below it (it gets the folder pictures).
  bool hasChildren = false;
};

// Returns every account reachable from the top level (ID_PARENT 0), parents
// before their children, siblings in ascending ID: the order in which items are
// added to the tree. An account whose parent does not exist is left out, with
// everything below it. Reads ACCOUNTS once, so the cost stays linear however
// deep or wide the tree is. Throws CppSQLite3Exception.
std::vector<AccountTreeRow> LoadAccountTreeRows(CppSQLite3DB& db);
