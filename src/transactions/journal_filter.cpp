/*
 * Keeps one upper-cased string per row and answers the filter with a plain substring search in it.
 * Rows are known by index alone, so an append, replacement or removal in the list has to be made
 * here too, in the same order.
 */
#include "transactions/journal_filter.h"

#include "transactions/upper_case.h"

std::string JournalFilter::Key(const RowTexts& texts) {
  size_t length = 0;
  for (std::string_view text : texts) length += text.size() + 1;
  std::string key;
  key.reserve(length);
  for (std::string_view text : texts) {
    AppendUpperCaseUtf8(text, key);
    key.push_back('\0');
  }
  return key;
}

bool JournalFilter::Contains(const std::string& key, std::string_view upperNeedle) {
  return std::string_view(key).find(upperNeedle) != std::string_view::npos;
}

void JournalFilter::Assign(const std::vector<JournalRow>& rows) {
  m_rows.clear();
  m_rows.reserve(rows.size());
  for (const JournalRow& row : rows) Append(row);
}

void JournalFilter::Append(const RowTexts& texts) { m_rows.push_back(Key(texts)); }

void JournalFilter::Replace(size_t index, const RowTexts& texts) { m_rows.at(index) = Key(texts); }

void JournalFilter::Remove(size_t index) {
  // An index past the end is ignored here, while Replace throws std::out_of_range.
  if (index < m_rows.size()) m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
}

bool JournalFilter::Matches(size_t index, std::string_view filterText) const {
  // A filter text holding '\0' could match across the end of one column and the start of the next,
  // so it matches no row; HiddenRows hides them all for it.
  if (filterText.find('\0') != std::string_view::npos) return false;
  return Contains(m_rows.at(index), UpperCaseUtf8(filterText));
}

std::vector<bool> JournalFilter::HiddenRows(std::string_view filterText) const {
  std::vector<bool> hidden(m_rows.size(), false);
  if (filterText.empty()) return hidden;
  if (filterText.find('\0') != std::string_view::npos) return std::vector<bool>(m_rows.size(), true);
  const std::string needle = UpperCaseUtf8(filterText);
  for (size_t i = 0; i < m_rows.size(); ++i) hidden[i] = !Contains(m_rows[i], needle);
  return hidden;
}
