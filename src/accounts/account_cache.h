// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "accounts/citemkey.h"

class CppSQLite3DB;

// Every account with its currency's conversion factor, in ascending ID. An
// account whose currency row is missing is kept too, with CONV 0 and
// bHasCurrency false, so its transactions still show its name.
class CAccountCache {
 public:
  // Rebuilds the cache from the database. Throws CppSQLite3Exception; the cache
  // is left empty then.
  void Reload(CppSQLite3DB& db);

  // A copy of the entry with that ID (binary search), or none.
  std::optional<Citemkey> FindAccount(std::int64_t id) const;
  // The entry with that ID, or nullptr; valid until the next Reload.
  const Citemkey* Find(std::int64_t id) const;

  const std::vector<Citemkey>& Entries() const { return m_entries; }
  bool empty() const { return m_entries.empty(); }
  size_t size() const { return m_entries.size(); }

  // For tests and tools that build a cache without a database; `entries` must be
  // in ascending ID.
  void Assign(std::vector<Citemkey> entries) { m_entries = std::move(entries); }

 private:
  std::vector<Citemkey> m_entries;
};
