// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/coming_rows.h"

#include "accounts/account_cache.h"
#include "planning/scheduled_table.h"

// Turns the scheduled templates into register rows that have not happened yet. ComingOccurrences
// plans them up to the horizon; ComingRowsOf passes each through the register's own RowOf, so they
// are counted like real rows, and carries the balance on from its last one.
std::vector<PlannedOccurrence> ComingOccurrences(CppSQLite3DB& db, const CAccountCache& accounts,
                                                 const CalendarDay& today) {
  return PlannedUntil(ReadScheduled(db), accounts, today.PlusDays(kComingDays));
}

ComingRows ComingRowsOf(const AccountRegister& accountRegister, const std::vector<PlannedOccurrence>& planned) {
  ComingRows coming;
  const std::optional<double> start = accountRegister.Balance();
  if (!start) return coming;
  double balance = *start;
  for (const PlannedOccurrence& occurrence : planned) {
    JournalEntry entry;
    entry.date = occurrence.date.Stored();
    entry.from = occurrence.from;
    entry.to = occurrence.to;
    entry.amount = occurrence.amount;
    entry.remark = occurrence.obs;
    std::optional<RegisterRow> row = accountRegister.RowOf(entry, occurrence.amountTo);
    if (!row) continue;
    // R+ accounts show their balance reversed, and so does what moves it.
    const double moved = row->counted ? row->credit - row->charge : 0.0;
    // In a reversed register showing 100, a credit of 30 leads to 70.
    balance += accountRegister.Reversed() ? -moved : moved;
    row->balance = balance;
    // Both vectors grow together, so an index in one fits the other.
    coming.rows.push_back(std::move(*row));
    coming.occurrences.push_back(occurrence);
  }
  return coming;
}

bool IsFirstOfItsTemplate(const std::vector<PlannedOccurrence>& planned, const PlannedOccurrence& occurrence) {
  for (const PlannedOccurrence& each : planned)
    if (each.templateId == occurrence.templateId) return each.due == occurrence.due;
  return false;
}
