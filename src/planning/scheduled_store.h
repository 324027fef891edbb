// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/sql_value.h"
#include "planning/planned_occurrence.h"
#include "planning/scheduled_template.h"

class CAccountCache;
class CppSQLite3DB;

// Stores a scheduled transaction in one database transaction: with id 0 as a
// new one (the table created first when the file has none, the ID one above
// the highest), else over the row of that ID, which must still hold `shown`
// when given (what the editor showed). Returns its ID. Throws StaleRowError
// when the row no longer holds it, DataRefusal when the row to change is gone,
// CppSQLite3Exception on a database error; nothing is written then.
std::int64_t StoreScheduled(CppSQLite3DB& db, const ScheduledTemplate& scheduled,
                            const std::optional<RowValues>& shown = std::nullopt);

// Deletes a scheduled transaction; a row already gone is no error. With
// `shown` (the row as a list showed it), the row must still hold exactly that:
// else StaleRowError and nothing is deleted.
void DeleteScheduled(CppSQLite3DB& db, std::int64_t id, const std::optional<RowValues>& shown = std::nullopt);

// One due occurrence as the user leaves it: registered (with the values it
// shows, which the user may have changed) or skipped.
struct OccurrenceChoice {
  PlannedOccurrence occurrence;
  bool registered = true;
};

// What a run of registrations did.
struct RegistrationResult {
  std::vector<std::int64_t> newIds;  // the new transactions, in the order given
  int skipped = 0;
  std::vector<std::string> refused;  // one sentence per occurrence not registered, and why
};

// Registers and skips due occurrences in one database transaction, so that
// the run is undone as one change: each registered one becomes a new
// transaction (the new-ID rule), and each template moves past the occurrences
// handled. The occurrences of one template must be its first ones, in date
// order, as PlannedUntil lists them (their due days; the day each is booked
// on may have been changed). A template that another program or window
// moved meanwhile (its next date is not the first one handled), or whose
// accounts are gone or may no longer exchange money, registers nothing and is
// named in `refused`. Throws CppSQLite3Exception (nothing is written).
RegistrationResult RegisterOccurrences(CppSQLite3DB& db, const CAccountCache& accounts,
                                       const std::vector<OccurrenceChoice>& choices);

// "Se registraron 3 transacciones programadas" ("Se registró 1 transacción programada").
std::string RegisteredText(std::size_t count);
