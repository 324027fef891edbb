// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/cppsqlite3_db.h"
#include "accounts/account_cache.h"
#include "transactions/account_cache_owner.h"

namespace bench {

// The account cache the Cuentas page asks the journal for, read once (or left
// empty) and never reloaded, so that a benchmark times the page alone.
class FixedAccounts : public CAccountCacheOwner {
 public:
  FixedAccounts() = default;
  explicit FixedAccounts(CppSQLite3DB& db) { m_cache.Reload(db); }
  void ReloadAccountCache() override {}
  const CAccountCache& AccountCache() const override { return m_cache; }
  void SetAccountsChanged(bool) override {}
  bool AccountsChanged() const override { return false; }

 private:
  CAccountCache m_cache;
};

}  // namespace bench
