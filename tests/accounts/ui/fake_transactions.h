// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "accounts/account_model.h"
#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"

// Stands in for the rest of the program around the Cuentas page: the account
// cache the application keeps fresh from the change hub, and what the other
// pages hear of account changes.
class FakeTransactions : private ChangeListener {
 public:
  explicit FakeTransactions(CppSQLite3DB& db) : m_model(db), m_listening(db.hub(), *this) { m_model.Reload(); }

  const CAccountCache& AccountCache() const { return m_model.Cache(); }
  std::optional<Citemkey> FindAccount(std::int64_t id) const { return m_model.Cache().FindAccount(id); }

  bool changed = false;  // a change of accounts was told
  int reloads = 0;       // the cache was read again for a change

 private:
  void FileChanged(const FileChange& change) override {
    if (change.Touches(Table::Accounts)) changed = true;
    if (change.Touches(Table::Accounts) || change.Touches(Table::Currencies)) ++reloads;
  }

  AccountModel m_model;
  ChangeSubscription m_listening;
};
