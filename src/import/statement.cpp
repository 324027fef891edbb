// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement.h"

#include <algorithm>

#include "data/number_text.h"

// Builds the Spanish messages shared by the statement readers, for faults, skipped lines and the
// choice among accounts. LineError sets the "Línea N: " prefix that SkippedText reuses, and
// ChooseAccountError wraps the list made by AccountListText.
StatementError LineError(int line, const std::string& what) {
  return {line, "Línea " + std::to_string(line) + ": " + what};
}

int StatementRead::Count(SkippedLine::Kind kind) const {
  return static_cast<int>(
      std::count_if(skipped.begin(), skipped.end(), [kind](const SkippedLine& s) { return s.kind == kind; }));
}

std::string SkippedText(const SkippedLine& skipped) {
  return skipped.line > 0 ? LineError(skipped.line, skipped.reason).message : skipped.reason;
}

std::string AccountListText(const std::vector<StatementAccount>& accounts) {
  std::string text;
  for (size_t i = 0; i < accounts.size(); ++i) {
    const StatementAccount& account = accounts[i];
    // Numbered from 1, the same numbering by which ReadQif takes its `statement`.
    text += std::to_string(i + 1) + ". " + account.type;
    if (!account.number.empty()) text += " " + account.number;
    text += ": " + FormatCount(account.movements) + (account.movements == 1 ? " movimiento" : " movimientos");
    // No first date means that no movement gave one; a single day is written once instead of as a
    // range.
    if (!account.firstDate.empty()) {
      text += account.firstDate == account.lastDate ? ", del " + account.firstDate
                                                   : ", del " + account.firstDate + " al " + account.lastDate;
    }
    text += "\n";
  }
  return text;
}

StatementError ChooseAccountError(const std::vector<StatementAccount>& accounts) {
  std::string list = AccountListText(accounts);
  if (!list.empty()) list.pop_back();  // the message ends without a line break
  return {0, "El archivo tiene los extractos de " + std::to_string(accounts.size()) +
                 " cuentas, que se importan de una en una; elija cuál:\n" + list};
}

StatementError InvestmentError() {
  return {0, "El archivo es un extracto de inversiones, no de una cuenta bancaria: no se puede importar."};
}
