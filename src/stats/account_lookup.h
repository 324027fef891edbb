// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "accounts/citemkey.h"

class CAccountCache;

// The cache's entries by ID, each with whether it belongs to a chosen set of
// accounts: a plain table when the IDs are dense enough (they are handed out
// as highest plus one), else the cache's own binary search. A sum over a
// million transactions asks twice per transaction.
class AccountLookup {
 public:
  AccountLookup(const CAccountCache& cache, const std::vector<std::int64_t>& members);

  // The entry with that ID, or nullptr.
  const Citemkey* Find(std::int64_t id) const;
  bool Member(std::int64_t id) const;

 private:
  const CAccountCache& m_cache;
  bool m_dense = false;
  std::vector<const Citemkey*> m_table;  // by ID, when dense
  std::vector<std::uint8_t> m_memberTable;
  std::vector<std::int64_t> m_members;  // sorted, when not dense
};
