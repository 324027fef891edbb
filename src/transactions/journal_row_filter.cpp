// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_row_filter.h"

#include "transactions/search_fold.h"

// Folds the filter once, then folds a row's texts one by one into a mutable buffer until one
// contains it, so one object must not serve two threads at once; an empty filter passes every row.
JournalRowFilter::JournalRowFilter(std::string_view filterText)
    : m_needle(SearchFolded(filterText)),
      m_all(filterText.empty()),
      // No text holds '\0', so nothing contains a filter that does.
      m_none(filterText.find('\0') != std::string_view::npos) {}

bool JournalRowFilter::Matches(const std::array<std::string_view, 6>& texts) const {
  if (m_all) return true;
  if (m_none) return false;
  for (const std::string_view text : texts) {
    m_scratch.clear();
    AppendSearchFolded(text, m_scratch);
    if (m_scratch.find(m_needle) != std::string::npos) return true;
  }
  return false;
}
