// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/sql_value.h"
#include "widgets/virtual_keys.h"

class CppSQLite3DB;

// What the account editor hands over when its checks pass.
struct AccountEntry {
  std::string name;          // exactly as typed
  bool underSelected = false;  // new mode: below the selected account, else at the top level
  KeyCombo shortcut;
  std::string currencyName;  // the text of the currency list; empty for none
  int rplus = 0;
  int rminus = 0;
};

// An account as "Modif. Cuenta" loads it into the editor.
struct AccountRecord {
  std::int64_t id = 0;
  std::int64_t idParent = 0;
  std::string name;
  KeyCombo shortcut;
  int rplus = 0;
  int rminus = 0;
  // NAME of its currency; empty when ID_CUR names no currency.
  std::string currencyName;
  // The row exactly as it was read: the update only writes while the file
  // still holds it.
  RowValues shown;
};

// An account as the Cuentas tree shows it.
struct ShownAccount {
  std::int64_t id = 0;
  std::int64_t parentId = 0;  // 0 at the top level
  std::string name;
  bool operator==(const ShownAccount&) const = default;
};

// What the account editor writes on: the account as it was chosen (modify), or
// the parent a new account goes below as the tree showed it (none: the top level).
struct AccountTarget {
  std::optional<AccountRecord> modified;
  std::optional<ShownAccount> parent;
};

// The account of that ID as the tree would show it now; none when it is gone.
// Throws CppSQLite3Exception.
std::optional<ShownAccount> ReadShownAccount(CppSQLite3DB& db, std::int64_t id);

// Returns the account with that ID with its currency's name, or none when the
// row is gone. Throws CppSQLite3Exception.
std::optional<AccountRecord> LoadAccountRecord(CppSQLite3DB& db, std::int64_t id);

// Rewrites name, shortcut, marks and currency of the account of `chosen`, only
// while its row still is `chosen.shown`; its parent never changes. ID_CUR
// becomes 0 when no currency has the entry's currency name. Throws StaleRowError
// when the row changed or went, CppSQLite3Exception on a database error;
// nothing is written then.
void UpdateAccount(CppSQLite3DB& db, const AccountRecord& chosen, const AccountEntry& entry);

// Inserts a new account below `parent` as the tree showed it (none for the top
// level) with the next ID (NewId) and returns that ID. Throws StaleRowError when
// the parent is gone or the tree would show it otherwise now, DataRefusal when
// no ID is left, CppSQLite3Exception on a database error; nothing is written then.
std::int64_t InsertAccount(CppSQLite3DB& db, const std::optional<ShownAccount>& parent, const AccountEntry& entry);
