// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_register.h"

#include "data/number_separators.h"
#include "register/account_register.h"
#include "register/coming_rows.h"
#include "register/reconciliation.h"
#include "register/register_texts.h"
#include "accounts/account_cache.h"
#include "transactions/journal_load.h"

namespace {

// Turns one account's register, or the kept reconciliations, into a CliTable whose amount cells
// pair a formatted text with the plain number that csv and json print. Both entry points load an
// account cache first, since account names are looked up in it while rows are formed. The register
// is loaded whole and only then narrowed to the asked dates; scheduled rows follow the stored ones
// through the same row builder.
CliCell Text(std::string text) { return {std::move(text), std::nullopt}; }

// An absent amount keeps its text for the aligned table but is marked null, so csv leaves the
// field empty and json prints null rather than 0.
CliCell AmountCell(std::string text, double value, bool present) {
  if (!present) return {std::move(text), std::nullopt, 2, true};
  return {std::move(text), value};
}

// One row of the register; one still to come has neither a state nor an ID.
std::vector<CliCell> RegisterLine(const RegisterRow& row, const CAccountCache& accounts,
                                  const NumberSeparators& separators, bool coming) {
  std::array<std::string, kRegisterColumnCount> texts = RegisterTexts(row, accounts, separators);
  if (coming) texts[kRegisterState].clear();
  // A counted row with charge 12.50 and credit 0 gets a number under Cargo and null under Abono; a
  // row that is not counted gets null in both, and in its balance.
  const bool charged = row.counted && row.charge != 0.0;
  const bool credited = row.counted && row.credit != 0.0;
  return {Text(std::move(texts[kRegisterDate])),
          Text(std::move(texts[kRegisterOther])),
          Text(std::move(texts[kRegisterRemark])),
          AmountCell(std::move(texts[kRegisterCharge]), row.charge, charged),
          AmountCell(std::move(texts[kRegisterCredit]), row.credit, credited),
          AmountCell(std::move(texts[kRegisterBalance]), row.balance, row.counted),
          Text(std::move(texts[kRegisterState])),
          coming ? CliCell("", std::nullopt, 0, true)
                 : CliCell(std::move(texts[kRegisterId]), static_cast<double>(row.id), 0)};
}

}  // namespace

CliTable RegisterTable(CppSQLite3DB& db, std::int64_t account, const std::string& from, const std::string& to,
                       bool coming, std::string& problem) {
  CAccountCache accounts;
  accounts.Reload(db);
  AccountRegister accountRegister;
  accountRegister.Load(db, accounts, account);
  problem = accountRegister.Problem();
  CliTable table;
  for (int column = 0; column < kRegisterColumnCount; ++column)
    table.headers.emplace_back(RegisterHeader(static_cast<RegisterColumn>(column)));
  const NumberSeparators& separators = CurrentSeparators();
  // Needs the loaded register, so it comes after Load.
  const std::vector<RegisterRow> rowsToCome =
      coming ? ComingRowsOf(accountRegister, ComingOccurrences(db, accounts, CalendarDay::Today())).rows
             : std::vector<RegisterRow>();
  for (const std::vector<RegisterRow>* rows : {&accountRegister.Rows(), &rowsToCome})
    for (const RegisterRow& row : *rows) {
      // Stored dates compare as text in date order, and both bounds are inclusive. Skipping rows
      // only here leaves the balances of the kept ones untouched.
      if (!from.empty() && row.date < from) continue;
      if (!to.empty() && row.date > to) continue;
      table.rows.push_back(RegisterLine(row, accounts, separators, rows == &rowsToCome));
    }
  return table;
}

CliTable ReconciliationsTable(CppSQLite3DB& db, std::optional<std::int64_t> account) {
  CAccountCache accounts;
  accounts.Reload(db);
  CliTable table{{"Cuenta", "Fecha", "Saldo"}, {}};
  const NumberSeparators& separators = CurrentSeparators();
  for (const Reconciliation& kept : ReadReconciliations(db, account))
    table.rows.push_back({Text(AccountListName(accounts, kept.account)), Text(kept.date),
                          {RegisterAmount(kept.balance, separators), kept.balance}});
  return table;
}
