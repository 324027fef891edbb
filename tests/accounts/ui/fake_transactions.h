// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/cppsqlite3_db.h"
#include "transactions/account_cache_owner.h"

// Stands in for the Transacciones page: owns an account cache reloaded from the
// database and records the accounts-changed flag.
class FakeTransactions : public CAccountCacheOwner {
 public:
  explicit FakeTransactions(CppSQLite3DB& db) : m_db(db) { m_cache.Reload(db); }

  void ReloadAccountCache() override {
    ++reloads;
    m_cache.Reload(m_db);
  }
  const CAccountCache& AccountCache() const override { return m_cache; }
  void SetAccountsChanged(bool value) override { changed = value; }
  bool AccountsChanged() const override { return changed; }

  bool changed = true;  // the page must lower it when it opens
  int reloads = 0;

 private:
  CppSQLite3DB& m_db;
  CAccountCache m_cache;
};
