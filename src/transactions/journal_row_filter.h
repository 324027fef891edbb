// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "transactions/journal_rows.h"

// The list's filter for one row at a time, where no store holds the rows (a
// listing that prints while it reads): a row passes when one of its six texts
// contains the filter text, both SearchFolded (case and accents aside). Gives what the list's own
// filter gives for the same rows.
class JournalRowFilter {
 public:
  explicit JournalRowFilter(std::string_view filterText);
  bool Matches(const JournalRow& row) const {
    return Matches(std::array<std::string_view, 6>{row.date, row.from, row.to, row.amount, row.remark, row.id});
  }
  // The six texts in column order.
  bool Matches(const std::array<std::string_view, 6>& texts) const;

 private:
  std::string m_needle;  // SearchFolded
  bool m_all = false;
  bool m_none = false;
  mutable std::string m_scratch;
};
