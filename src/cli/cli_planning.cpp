// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_planning.h"

#include "data/number_separators.h"
#include "data/number_text.h"
#include "accounts/account_cache.h"

namespace {

// A cell without a number, for names, dates and notes.
CliCell Text(std::string text) { return {std::move(text), std::nullopt}; }
// The text comes from the integer itself, without grouping; the number beside it is a double,
// exact for whole values up to 2^53.
CliCell Integer(std::int64_t value) { return {std::to_string(value), static_cast<double>(value), 0}; }
// The text follows the current separators, while the number keeps the unrounded value.
CliCell Amount(double value) { return {FormatGroupedAmount(value, CurrentSeparators()), value}; }

std::string NameOf(const CAccountCache& accounts, std::int64_t id) {
  const Citemkey* account = accounts.Find(id);
  // An id the cache does not find gives an empty name, so the row is still shown.
  return account != nullptr ? account->NAME : std::string();
}

}  // namespace

CliTable ScheduledTable(const std::vector<PlannedOccurrence>& occurrences, const CAccountCache& accounts) {
  // The cells of each row must follow the order of these headings. Rows keep the order of
  // `occurrences`; nothing is sorted here.
  CliTable table{{"Fecha", "Desde", "Hacia", "Monto", "Obs", "Programada"}, {}};
  for (const PlannedOccurrence& occurrence : occurrences)
    table.rows.push_back({Text(occurrence.date.Stored()), Text(NameOf(accounts, occurrence.from)),
                          Text(NameOf(accounts, occurrence.to)), Amount(occurrence.amount), Text(occurrence.obs),
                          Integer(occurrence.templateId)});
  return table;
}

CliTable BudgetTable(const BudgetReport& report, const CAccountCache& accounts) {
  // The difference is taken from the report as it comes, not worked out again from the other two
  // amounts.
  CliTable table{{"Mes", "Cuenta", "Presupuesto", "Real", "Diferencia"}, {}};
  for (const BudgetLine& line : report.lines)
    table.rows.push_back({Text(line.month), Text(NameOf(accounts, line.account)), Amount(line.budget),
                          Amount(line.real), Amount(line.difference)});
  return table;
}
