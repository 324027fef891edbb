// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_texts.h"

#include <cmath>

#include "data/number_text.h"
#include "transactions/journal_load.h"

namespace {
// Produces the header and cell texts of a register. RegisterColumn values index both the header
// list and the array that RegisterTexts fills, so the headers must stay in the order of the enum.
// Cells that are not assigned stay empty.
constexpr std::string_view kNotCounted = "—";
}

std::string_view RegisterHeader(RegisterColumn column) {
  static constexpr std::array<std::string_view, kRegisterColumnCount> kHeaders = {
      "Fecha", "Contrapartida", "Obs", "Cargo", "Abono", "Saldo", "Estado", "ID"};
  return kHeaders[static_cast<std::size_t>(column)];
}

std::string RegisterAmount(double value, const NumberSeparators& separators) {
  // Anything that would round to zero becomes a plain 0: -0.004 loses its sign here, while -0.005
  // is passed on.
  if (std::fabs(value) < 0.005) value = 0.0;
  // Not one of the specified lists: negative amounts grouped as the locale groups them.
  return FormatGroupedAmount(value, separators);
}

std::array<std::string, kRegisterColumnCount> RegisterTexts(const RegisterRow& row, const CAccountCache& accounts,
                                                            const NumberSeparators& separators) {
  std::array<std::string, kRegisterColumnCount> texts;
  texts[kRegisterDate] = row.date;
  texts[kRegisterOther] = AccountListName(accounts, row.other);
  texts[kRegisterRemark] = row.remark;
  if (row.counted) {
    // The test is exact, so a charge of 0.004 still gets a text, that of zero.
    if (row.charge != 0.0) texts[kRegisterCharge] = RegisterAmount(row.charge, separators);
    if (row.credit != 0.0) texts[kRegisterCredit] = RegisterAmount(row.credit, separators);
    texts[kRegisterBalance] = RegisterAmount(row.balance, separators);
  } else {
    // Charge and credit stay empty for such a row, and the dash takes the place of a balance.
    texts[kRegisterBalance] = kNotCounted;
  }
  texts[kRegisterState] = StateLetter(row.state);
  texts[kRegisterId] = std::to_string(row.id);
  return texts;
}
