// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/account_lookup.h"

#include <algorithm>

#include "accounts/account_cache.h"

// Answers two questions by account ID: which cache entry it has, and whether it is among the given
// members. When IDs are compact it fills two tables indexed by ID, which Find and Member read
// directly; otherwise they search the cache and the sorted member list.
AccountLookup::AccountLookup(const CAccountCache& cache, const std::vector<std::int64_t>& members)
    : m_cache(cache), m_members(members) {
  std::sort(m_members.begin(), m_members.end());
  if (cache.empty()) return;
  const std::int64_t lowest = cache.Entries().front().ID;
  const std::int64_t highest = cache.Entries().back().ID;
  // Bounds the tables' memory: with 10 accounts a highest ID of 1064 still gets them, 1065 does
  // not.
  if (lowest < 0 || highest > static_cast<std::int64_t>(cache.size()) * 4 + 1024) return;
  m_table.assign(static_cast<size_t>(highest) + 1, nullptr);
  m_memberTable.assign(static_cast<size_t>(highest) + 1, 0);
  // These pointers lead into the cache's entries, so the entries must stay in place while the
  // lookup is used.
  for (const Citemkey& entry : cache.Entries()) m_table[static_cast<size_t>(entry.ID)] = &entry;
  for (const std::int64_t id : m_members)
    if (id >= 0 && id <= highest) m_memberTable[static_cast<size_t>(id)] = 1;
  m_dense = true;
}

const Citemkey* AccountLookup::Find(std::int64_t id) const {
  if (!m_dense) return m_cache.Find(id);
  // An ID in a gap finds null, like one out of range.
  return id >= 0 && static_cast<size_t>(id) < m_table.size() ? m_table[static_cast<size_t>(id)] : nullptr;
}

bool AccountLookup::Member(std::int64_t id) const {
  if (m_dense && id >= 0 && static_cast<size_t>(id) < m_memberTable.size())
    return m_memberTable[static_cast<size_t>(id)] != 0;
  // Outside the table: a member ID with no account (a root of 0, or one gone).
  return std::binary_search(m_members.begin(), m_members.end(), id);
}
