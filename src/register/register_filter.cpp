// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_filter.h"

#include <array>
#include <string>

#include "register/register_texts.h"
#include "transactions/journal_row_filter.h"

// Picks the rows whose displayed texts match the filter and returns their indexes in row order.
// FilterRegister hands its rows to FilterRows, which formats each one with RegisterTexts, so the
// filter sees amounts as displayed, separators included, and not the stored numbers.
std::vector<std::size_t> FilterRegister(const AccountRegister& accountRegister, const CAccountCache& accounts,
                                        const NumberSeparators& separators, std::string_view filterText) {
  return FilterRows(accountRegister.Rows(), accounts, separators, filterText);
}

std::vector<std::size_t> FilterRows(const std::vector<RegisterRow>& rows, const CAccountCache& accounts,
                                    const NumberSeparators& separators, std::string_view filterText) {
  std::vector<std::size_t> shown;
  shown.reserve(rows.size());
  // Without a filter no texts are built, which spares formatting the rows.
  if (filterText.empty()) {
    for (std::size_t i = 0; i < rows.size(); ++i) shown.push_back(i);
    return shown;
  }
  const JournalRowFilter filter(filterText);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::array<std::string, kRegisterColumnCount> texts = RegisterTexts(rows[i], accounts, separators);
    // Balance and state are left out, so typing a balance figure doesn't find the row that shows
    // it.
    if (filter.Matches(std::array<std::string_view, 6>{texts[kRegisterDate], texts[kRegisterOther],
                                                        texts[kRegisterRemark], texts[kRegisterCharge],
                                                        texts[kRegisterCredit], texts[kRegisterId]}))
      shown.push_back(i);
  }
  return shown;
}
