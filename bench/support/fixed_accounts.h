// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/cppsqlite3_db.h"
#include "accounts/account_cache.h"

namespace bench {

// The account cache the Cuentas page asks the journal for, read once (or left
// empty) and never reloaded, so that a benchmark times the page alone.
class FixedAccounts {
 public:
  FixedAccounts() = default;
  explicit FixedAccounts(CppSQLite3DB& db) { m_cache.Reload(db); }
  const CAccountCache& AccountCache() const { return m_cache; }

 private:
  CAccountCache m_cache;
};

}  // namespace bench
