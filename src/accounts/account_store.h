#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
};

// Returns the account with that ID with its currency's name, or none when the
// row is gone. Throws CppSQLite3Exception.
std::optional<AccountRecord> LoadAccountRecord(CppSQLite3DB& db, std::int64_t id);

// Rewrites name, shortcut, marks and currency of an existing account; its
// parent never changes. ID_CUR becomes 0 when no currency has the entry's
// currency name. Throws CppSQLite3Exception; nothing is written then.
void UpdateAccount(CppSQLite3DB& db, std::int64_t id, const AccountEntry& entry);

// Inserts a new account below `parentId` (0 for the top level) with the highest
// ID plus 1 and returns that ID. Throws CppSQLite3Exception; nothing is written then.
std::int64_t InsertAccount(CppSQLite3DB& db, std::int64_t parentId, const AccountEntry& entry);
