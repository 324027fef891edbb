// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CppSQLite3DB;

// What Cuentas says of an account's reconciliation with its bank.
struct ReconcileNote {
  std::string lastDate;          // the last reconciliation's end date (YYYY-MM-DD); empty without one
  int clearedUnreconciled = 0;   // rows marked cleared that no reconciliation has closed
  bool overdue = false;          // reconciled once, but not for over a month

  // True when the account gets the mark: cleared rows waiting, or overdue.
  bool Marked() const { return clearedUnreconciled > 0 || overdue; }
};

// The notes of every account that has cleared rows or a reconciliation, with
// `today` in the stored form (YYYY-MM-DD). A file without the tables has none.
// Throws CppSQLite3Exception.
std::unordered_map<std::int64_t, ReconcileNote> ReadReconcileNotes(CppSQLite3DB& db, std::string_view today);

// The date one month before `today` (YYYY-MM-DD), the day cut to the month's length.
std::string OneMonthBefore(std::string_view today);

// The lines of the tooltip: "Última conciliación: 31/01/2024", why the account
// is marked; empty when there is nothing to say.
std::string ReconcileNoteText(const ReconcileNote& note);
