// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_names.h"

#include <algorithm>
#include <numeric>

#include "transactions/search_fold.h"
// Keeps one entry per distinct pair of account ID and name, with the name's folded form beside it
// for searching. Intern hands out an entry's index, and Containing and Ranks return vectors
// addressed by that index. An ID that comes with a new name gets a further entry, so indices
// handed out earlier keep their meaning.
std::uint32_t JournalNames::Intern(std::int64_t id, std::string_view name) {
  std::vector<std::uint32_t>& same = m_byId[id];
  for (const std::uint32_t entry : same)
    if (m_entries[entry].name == name) return entry;
  const auto entry = static_cast<std::uint32_t>(m_entries.size());
  m_entries.push_back({id, std::string(name), SearchFolded(name)});
  same.push_back(entry);
  return entry;
}

// An empty needle marks every entry, as find then returns 0.
std::vector<std::uint8_t> JournalNames::Containing(std::string_view upperNeedle) const {
  std::vector<std::uint8_t> hits(m_entries.size(), 0);
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    hits[i] = m_entries[i].upper.find(upperNeedle) != std::string::npos ? 1 : 0;
  return hits;
}

std::vector<std::uint32_t> JournalNames::Ranks() const {
  std::vector<std::uint32_t> byName(m_entries.size());
  std::iota(byName.begin(), byName.end(), 0U);
  std::sort(byName.begin(), byName.end(),
            [&](std::uint32_t a, std::uint32_t b) { return m_entries[a].name < m_entries[b].name; });
  std::vector<std::uint32_t> ranks(m_entries.size(), 0);
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < byName.size(); ++i) {
    // Equal names share a rank whatever their IDs: B, A, B get 1, 0, 1.
    if (i > 0 && m_entries[byName[i]].name != m_entries[byName[i - 1]].name) ++rank;
    ranks[byName[i]] = rank;
  }
  return ranks;
}

std::size_t JournalNames::Bytes() const {
  // Capacity, not size, because reserved room takes memory too.
  std::size_t bytes = m_entries.capacity() * sizeof(Entry);
  for (const Entry& entry : m_entries) bytes += entry.name.capacity() + entry.upper.capacity();
  // A node per ID (key, vector, link) and a bucket for it.
  return bytes + m_byId.size() * (sizeof(std::int64_t) + sizeof(std::vector<std::uint32_t>) + 2 * sizeof(void*)) +
         m_entries.size() * sizeof(std::uint32_t);
}
