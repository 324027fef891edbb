// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/reconcile_notes.h"

#include <cstdio>

#include "data/cppsqlite3_db.h"
#include "data/date_text.h"
#include "data/number_text.h"
#include "register/entry_state.h"
#include "register/reconciliation.h"

namespace {

// Gathers, for each account, the cleared rows still waiting and the date of the last
// reconciliation, and words them for display. ReadReconcileNotes fills one map from two
// independent queries, so an account found by either one gets a note, and OneMonthBefore supplies
// the limit for overdue. ReconcileNoteText then builds its lines from a note alone, without the
// database.
int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string Shown(const std::string& stored) {
  // "2024-01-31" -> "31/01/2024"
  std::string text = ToFieldDate(stored);
  for (char& c : text)
    if (c == '-') c = '/';
  return text;
}

}  // namespace

std::string OneMonthBefore(std::string_view today) {
  int year = 0, month = 0, day = 0;
  // Text that doesn't read as a ten-character date with a month from 1 to 12 comes back unchanged.
  // The month check also keeps DaysIn inside its table.
  if (today.size() != 10 || std::sscanf(std::string(today).c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3 ||
      month < 1 || month > 12)
    return std::string(today);
  if (--month == 0) {
    month = 12;
    --year;
  }
  // 2024-03-31 gives 2024-02-29, and 2023-03-31 gives 2023-02-28.
  if (day > DaysIn(month, year)) day = DaysIn(month, year);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::unordered_map<std::int64_t, ReconcileNote> ReadReconcileNotes(CppSQLite3DB& db, std::string_view today) {
  std::unordered_map<std::int64_t, ReconcileNote> notes;
  if (FeatureTableExists(db, kStateTable.name)) {
    CppSQLite3Query query = db.execQuery(dunro_state_sql::kClearedByAccount);
    for (; !query.eof(); query.nextRow())
      notes[query.getInt64Field(0)].clearedUnreconciled = query.getIntField(1);
  }
  if (FeatureTableExists(db, kReconciledTable.name)) {
    const std::string monthAgo = OneMonthBefore(today);
    CppSQLite3Query query = db.execQuery(dunro_reconciled_sql::kLatestByAccount);
    for (; !query.eof(); query.nextRow()) {
      // Adds a note with no cleared rows when the first query had nothing for this account.
      ReconcileNote& note = notes[query.getInt64Field(0)];
      note.lastDate = query.getStringField(1);
      // Stored dates start with the year, so comparing them as text orders them by time. A
      // reconciliation exactly one month old isn't overdue yet.
      note.overdue = note.lastDate < monthAgo;
    }
  }
  return notes;
}

std::string ReconcileNoteText(const ReconcileNote& note) {
  std::string text;
  if (!note.lastDate.empty()) text = "Última conciliación: " + Shown(note.lastDate);
  if (note.overdue) text += " (hace más de un mes)";
  if (note.clearedUnreconciled > 0) {
    if (!text.empty()) text += "\n";
    text += note.clearedUnreconciled == 1
                ? std::string("1 transacción conciliada con el banco espera a una conciliación.")
                : FormatCount(note.clearedUnreconciled) + " transacciones conciliadas con el banco esperan a una conciliación.";
  }
  return text;
}
