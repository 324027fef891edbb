// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_table.h"
#include "widgets/virtual_keys.h"

class CppSQLite3DB;

// One account row with what its currency row says about it.
struct CliAccount {
  std::int64_t id = 0;
  std::int64_t parentId = 0;
  std::string name;
  KeyCombo shortcut;
  std::int64_t currencyId = 0;
  bool hasCurrency = false;  // false when ID_CUR names no currency row
  std::string currencyName;
  std::string currencyAbr;
  int rplus = 0;
  int rminus = 0;
};

// Every account in ascending ID, joined with its currency. Throws CppSQLite3Exception.
std::vector<CliAccount> LoadCliAccounts(CppSQLite3DB& db);

// The account's mark as the lists write it: "R+", "R−", both, or empty.
std::string AccountMarkText(const CliAccount& account);

// The accounts command's rows, in the order of the Cuentas tree (parents before
// children, siblings in ascending ID). The table format indents each name by its
// depth; csv and json give the depth and the parent's ID as columns instead.
// Accounts the tree cannot reach (their parent is gone) are not listed; their
// number goes to `unreachable`. Throws CppSQLite3Exception.
CliTable AccountsTable(CppSQLite3DB& db, CliFormat format, int& unreachable);
