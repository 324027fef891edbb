// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "accounts/account_cache.h"

// What the other pages need of the Transacciones page: its account cache and the
// accounts-changed flag. The page implements it; tests use a small fake.
class CAccountCacheOwner {
 public:
  virtual ~CAccountCacheOwner() = default;

  // Rebuilds the cache from the database; throws CppSQLite3Exception.
  virtual void ReloadAccountCache() = 0;
  virtual const CAccountCache& AccountCache() const = 0;
  std::optional<Citemkey> FindAccount(std::int64_t id) const { return AccountCache().FindAccount(id); }

  // Raised by the Cuentas page when it stores or deletes an account; read by the
  // main window's page refresh.
  virtual void SetAccountsChanged(bool changed) = 0;
  virtual bool AccountsChanged() const = 0;
};
