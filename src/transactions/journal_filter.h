#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/journal_rows.h"

// The list's filter: a row stays visible when one of its six texts (the ID
// included) contains the filter text, both compared in upper case. The upper
// case texts of the rows are computed once, when a row is added or replaced, so
// a keystroke over a long list only searches.
//
// Row indices are the list's data rows counted from 0.
class JournalFilter {
 public:
  using RowTexts = std::array<std::string_view, 6>;

  void Clear() { m_rows.clear(); }
  void Reserve(size_t rows) { m_rows.reserve(rows); }
  // Replaces every row with these.
  void Assign(const std::vector<JournalRow>& rows);

  void Append(const RowTexts& texts);
  void Append(const JournalRow& row) { Append(TextsOf(row)); }
  // Index must be below size().
  void Replace(size_t index, const RowTexts& texts);
  void Remove(size_t index);
  size_t size() const { return m_rows.size(); }

  // True when row `index` contains the filter text in one of its columns.
  bool Matches(size_t index, std::string_view filterText) const;
  // For each row, true when the filter hides it. The empty text hides none.
  std::vector<bool> HiddenRows(std::string_view filterText) const;

  static RowTexts TextsOf(const JournalRow& row) {
    return {row.date, row.from, row.to, row.amount, row.remark, row.id};
  }

 private:
  static std::string Key(const RowTexts& texts);
  static bool Contains(const std::string& key, std::string_view upperNeedle);

  // Per row the six upper-case texts, each ended by '\0': no stored text holds
  // one, so a match can never run across two columns.
  std::vector<std::string> m_rows;
};
