// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/scheduled_table.h"

#include "data/cppsqlite3_db.h"

namespace {

// Loads the scheduled transactions as values the rest of the program can hold without the
// database. ReadScheduled runs the query and passes each row to TemplateOfRow, which picks columns
// by position, so the numbers there must follow the column order of kAll.
ScheduledTemplate TemplateOfRow(const CppSQLite3Query& row) {
  ScheduledTemplate scheduled;
  scheduled.id = row.getInt64Field(0);
  scheduled.from = row.getInt64Field(1);
  scheduled.to = row.getInt64Field(2);
  scheduled.amount = row.getFloatField(3);
  if (!row.fieldIsNull(4)) scheduled.amountTo = row.getFloatField(4);
  scheduled.obs = row.getStringField(5);
  // The unit is read before the date because a row with an unknown unit gets no `next`, even if
  // its date is good; the Months it then receives is only a filler.
  const std::optional<RepeatUnit> unit = RepeatUnitFromText(row.getStringField(8));
  if (unit) scheduled.next = CalendarDay::FromStored(row.getStringField(6));
  // A NULL interval counts as 1.
  scheduled.recurrence.every = static_cast<int>(row.getInt64Field(7, 1));
  scheduled.recurrence.unit = unit.value_or(RepeatUnit::Months);
  scheduled.recurrence.monthEnd = static_cast<int>(row.getInt64Field(9));
  if (!row.fieldIsNull(10)) scheduled.recurrence.endDate = CalendarDay::FromStored(row.getStringField(10));
  if (!row.fieldIsNull(11)) scheduled.recurrence.timesLeft = row.getInt64Field(11);
  scheduled.automatic = row.getInt64Field(12) != 0;
  return scheduled;
}

}  // namespace

std::vector<ScheduledTemplate> ReadScheduled(CppSQLite3DB& db) {
  std::vector<ScheduledTemplate> templates;
  // Checked first because the query would fail on a file without the table.
  if (!TableExists(db, kScheduledDef)) return templates;
  CppSQLite3Query row = db.execQuery(dunro_scheduled_sql::kAll);
  for (; !row.eof(); row.nextRow()) templates.push_back(TemplateOfRow(row));
  return templates;
}
