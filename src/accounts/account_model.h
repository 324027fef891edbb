// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "accounts/account_cache.h"
#include "data/change_hub.h"

class CppSQLite3DB;

// The program's accounts in memory (the account cache), kept in step with the
// file through the connection's change hub: any change that touches ACCOUNTS
// or CURRENCIES (a conversion factor), or comes from another program, reloads
// it. Subscribe it before whoever reads it, so they hear a change with the
// cache already fresh.
class AccountModel : private ChangeListener {
 public:
  // Listens from now on; reads nothing until Reload or a change.
  explicit AccountModel(CppSQLite3DB& db);

  // Reads the accounts again. Throws CppSQLite3Exception; the cache keeps
  // what it held then.
  void Reload();
  const CAccountCache& Cache() const { return m_cache; }
  // True when the last reload a change asked for failed: the cache holds the
  // accounts as they were before it.
  bool Behind() const { return m_behind; }

 private:
  void FileChanged(const FileChange& change) override;

  CppSQLite3DB& m_db;
  CAccountCache m_cache;
  ChangeSubscription m_listening;
  bool m_behind = false;
};
