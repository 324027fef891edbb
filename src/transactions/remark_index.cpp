// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/remark_index.h"

#include <algorithm>
#include <numeric>

#include "transactions/journal_store.h"
#include "transactions/search_fold.h"

namespace {

// Later date first, then the higher ID: the order "most recent first" means.
bool MoreRecent(const RemarkUse& a, const RemarkUse& b) {
  // Dates compare as text, which for YYYY-MM-DD is calendar order: "2024-10-01" ranks before
  // "2024-09-30". Equal date and ID give false both ways, as the sorts below require.
  if (a.date != b.date) return a.date > b.date;
  return a.id > b.id;
}

}  // namespace

void RemarkIndex::Add(std::string_view remark, std::string_view date, std::int64_t id, std::int64_t from,
                      std::int64_t to, double amount) {
  if (remark.empty()) return;
  RemarkUse use{std::string(remark), std::string(date), id, from, to, amount};
  // The map takes its own copy of the key, so `use` can still be moved from below. The number
  // stored is the slot the push_back then fills.
  const auto [at, added] = m_byRemark.try_emplace(use.remark, static_cast<std::uint32_t>(m_uses.size()));
  if (added) {
    m_uses.push_back(std::move(use));
  } else if (MoreRecent(use, m_uses[at->second])) {
    // The slot keeps its number and the same remark, so m_folded and m_order stay right for it. On
    // a full tie the earlier use stays.
    m_uses[at->second] = std::move(use);
  }
}

void RemarkIndex::Finish() {
  // Both tables are rebuilt from m_uses, so calling this again after more Adds is fine.
  m_folded.clear();
  m_folded.reserve(m_uses.size());
  for (const RemarkUse& use : m_uses) m_folded.push_back(SearchFolded(use.remark));
  m_order.resize(m_uses.size());
  std::iota(m_order.begin(), m_order.end(), 0U);
  std::sort(m_order.begin(), m_order.end(), [&](std::uint32_t a, std::uint32_t b) { return m_folded[a] < m_folded[b]; });
}

void RemarkIndex::Put(std::string_view remark, std::string_view date, std::int64_t id, std::int64_t from,
                      std::int64_t to, double amount) {
  const std::size_t before = m_uses.size();
  Add(remark, date, id, from, to, amount);
  if (m_uses.size() == before) return;  // a remark already there: only its latest use may have changed
  const auto use = static_cast<std::uint32_t>(before);
  // Must come before the search: its comparison reads m_folded[use].
  m_folded.push_back(SearchFolded(m_uses[use].remark));
  const auto at = std::upper_bound(m_order.begin(), m_order.end(), use, [&](std::uint32_t a, std::uint32_t b) {
    return m_folded[a] < m_folded[b];
  });
  m_order.insert(at, use);
}

std::vector<const RemarkUse*> RemarkIndex::Suggest(std::string_view typed, std::size_t limit) const {
  const std::string prefix = SearchFolded(typed);
  std::vector<const RemarkUse*> found;
  if (prefix.empty() || limit == 0) return found;
  auto first = std::lower_bound(m_order.begin(), m_order.end(), prefix,
                                [&](std::uint32_t use, const std::string& text) { return m_folded[use] < text; });
  // Remarks sharing a prefix lie together in sorted order, so the first mismatch ends the run: for
  // "ca", "cab" and "car" are taken and "cot" stops it.
  for (auto at = first; at != m_order.end() && m_folded[*at].compare(0, prefix.size(), prefix) == 0; ++at)
    found.push_back(&m_uses[*at]);
  const auto recent = [](const RemarkUse* a, const RemarkUse* b) { return MoreRecent(*a, *b); };
  if (found.size() > limit) {
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(limit), found.end(), recent);
    found.resize(limit);
  } else {
    std::sort(found.begin(), found.end(), recent);
  }
  // The pointers lead into m_uses; an Add or Put that grows it can leave them dangling.
  return found;
}

const RemarkUse* RemarkIndex::Latest(std::string_view remark) const {
  // Matches the exact bytes, unlike Suggest, which folds case and accents.
  const auto at = m_byRemark.find(std::string(remark));
  return at == m_byRemark.end() ? nullptr : &m_uses[at->second];
}

RemarkIndex IndexRemarks(const JournalStore& store) {
  RemarkIndex index;
  // Two scratch strings, because `remark` may point into the first while the date is formed.
  std::string remarkScratch;
  std::string dateScratch;
  for (std::size_t row = 0; row < store.size(); ++row) {
    const std::string_view remark = store.TextView(row, kJournalRemark, remarkScratch);
    if (remark.empty()) continue;
    const JournalEntry entry = store.Entry(row);
    index.Add(remark, store.TextView(row, kJournalDate, dateScratch), entry.id, entry.from, entry.to, entry.amount);
  }
  index.Finish();
  return index;
}
