// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/scheduled_store.h"

#include <algorithm>
#include <map>
#include <span>

#include "data/cppsqlite3_db.h"
#include "data/data_refusal.h"
#include "data/dunro_sql.h"
#include "data/number_text.h"
#include "data/received_amounts.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "data/stale_row.h"
#include "planning/scheduled_table.h"
#include "accounts/account_cache.h"
#include "transactions/transaction_rules.h"

namespace {

std::string Integer(std::int64_t value) { return std::to_string(value); }

// The result is pasted into the statement unquoted, so a missing value becomes the SQL keyword
// NULL.
std::string OptionalInteger(const std::optional<std::int64_t>& value) { return value ? Integer(*value) : "NULL"; }

std::string OptionalAmount(const std::optional<double>& value) { return value ? AmountLiteral(*value) : "NULL"; }

// The values of every column after ID, in table order, as "COLUMN = value"
// pairs or as a plain list; texts go in as the parameters `texts` receives.
dunro_scheduled_sql::Values ColumnValues(const ScheduledTemplate& s, std::vector<std::string>& texts) {
  // These texts bind by position and must follow the "?" marks in the list below: OBS, NEXT_DATE,
  // UNIT, then END_DATE. A missing next date is stored as empty text, not as NULL.
  texts = {s.obs, s.next ? s.next->Stored() : std::string(), std::string(1, static_cast<char>(s.recurrence.unit))};
  // Added only when END_DATE is a "?" below. Otherwise that column is a literal NULL, and three
  // texts meet three marks.
  if (s.recurrence.endDate) texts.push_back(s.recurrence.endDate->Stored());
  // Keeps the table's column order, which Insert depends on because it names no columns. EVERY
  // below 1 is stored as the 1 that NextOccurrence would use.
  return {{"ACCOUNT_FROM", Integer(s.from)},
          {"ACCOUNT_TO", Integer(s.to)},
          {"AMOUNT", AmountLiteral(s.amount)},
          {"AMOUNT_TO", OptionalAmount(s.amountTo)},
          {"OBS", "?"},
          {"NEXT_DATE", "?"},
          {"EVERY", Integer(s.recurrence.every < 1 ? 1 : s.recurrence.every)},
          {"UNIT", "?"},
          {"MONTH_END", Integer(s.recurrence.monthEnd)},
          {"END_DATE", s.recurrence.endDate ? "?" : "NULL"},
          {"TIMES_LEFT", OptionalInteger(s.recurrence.timesLeft)},
          {"AUTO", s.automatic ? "1" : "0"}};
}

// Books on `date`, which the user may have changed, while the template moves on by its due days.
// The received amount is not part of this row; the caller writes it separately.
void InsertTransaction(CppSQLite3DB& db, std::int64_t id, const PlannedOccurrence& o) {
  db.execDML(dunro_sql::Insert(id, o.from, o.to, o.amount), {o.date.Stored(), o.obs});
}

// Asked again at registration, because the accounts may have changed since the template was
// stored. Both must be found before ClassOf dereferences them.
std::optional<std::string> WhyNotRegistered(const CAccountCache& accounts, const PlannedOccurrence& o) {
  const Citemkey* from = accounts.Find(o.from);
  const Citemkey* to = accounts.Find(o.to);
  if (from == nullptr || to == nullptr) return "una de sus cuentas ya no existe";
  if (o.from == o.to) return "sale de y llega a la misma cuenta";
  if (const auto refusal = CheckPair(ClassOf(*from), ClassOf(*to))) return refusal->text;
  return std::nullopt;
}

std::string Named(const PlannedOccurrence& o) {
  return "La transacción programada del " + o.date.FieldText() + (o.obs.empty() ? "" : " («" + o.obs + "»)");
}

}  // namespace

std::int64_t StoreScheduled(CppSQLite3DB& db, const ScheduledTemplate& scheduled,
                            const std::optional<RowValues>& shown) {
  RecordedWrite write(db, scheduled.id == 0 ? "la nueva transacción programada" : "el cambio de una transacción programada");
  // Comes before the highest ID is read, as that query fails when the table does not exist.
  write.EnsureTable(kScheduledDef);
  std::vector<std::string> texts;
  const auto columns = ColumnValues(scheduled, texts);
  std::int64_t id = scheduled.id;
  if (id == 0) {
    const std::int64_t highest = db.execScalar(dunro_scheduled_sql::kHighestId);
    // An empty table has no highest ID and starts at 1; a highest of 7 gives 8. An ID of 0 must
    // never be given out, because it marks a template not yet stored.
    id = highest < 1 ? 1 : highest + 1;
    write.Touch(kScheduledDef, id);
    db.execDML(dunro_scheduled_sql::Insert(id, columns), std::span<const std::string>(texts));
  } else {
    // Compares the row with what the user was shown before overwriting it. Without `shown`, the
    // update goes ahead whatever the row now holds.
    if (shown) RequireRowAsShown(db, kScheduledDef, id, *shown);
    write.Touch(kScheduledDef, id);
    // Any count but 1 means that the row is gone. The throw leaves before Commit.
    if (db.execDML(dunro_scheduled_sql::Update(id, columns), std::span<const std::string>(texts)) != 1)
      throw DataRefusal(
          "Otro programa ha eliminado la transacción programada desde que se mostró. No se ha guardado nada.");
  }
  write.Commit();
  return id;
}

void DeleteScheduled(CppSQLite3DB& db, std::int64_t id, const std::optional<RowValues>& shown) {
  // Without the table there is no row to delete: an error for a caller who was showing one,
  // nothing to do for the others. Returning here also avoids opening a write with no change in it.
  if (!TableExists(db, kScheduledDef)) {
    if (shown) throw StaleRowError(kScheduledDef, true);
    return;
  }
  RecordedWrite write(db, "la eliminación de una transacción programada");
  if (shown) RequireRowAsShown(db, kScheduledDef, id, *shown);
  write.Touch(kScheduledDef, id);
  db.execDML(dunro_scheduled_sql::Delete(id));
  write.Commit();
}

// Registers or skips occurrences for several templates in one write. Only the first choice of each
// template is compared with the stored next date, so its choices must start there and follow one
// another without gaps. A refusal affects its own template; the others still go through.
RegistrationResult RegisterOccurrences(CppSQLite3DB& db, const CAccountCache& accounts,
                                       const std::vector<OccurrenceChoice>& choices) {
  RegistrationResult result;
  // Each template's choices, in the order given.
  std::map<std::int64_t, std::vector<const OccurrenceChoice*>> byTemplate;
  // The map holds pointers into `choices`, which outlives it, and takes the templates in ID order.
  for (const OccurrenceChoice& choice : choices) byTemplate[choice.occurrence.templateId].push_back(&choice);
  if (byTemplate.empty()) return result;

  const size_t registered = static_cast<size_t>(
      std::count_if(choices.begin(), choices.end(), [](const OccurrenceChoice& c) { return c.registered; }));
  RecordedWrite write(db, registered == 1 ? std::string("el registro de una transacción programada")
                                          : "el registro de " + FormatCount(static_cast<std::int64_t>(registered)) +
                                                " transacciones programadas");
  // Read once the write is open instead of being taken from the caller, so the comparison below
  // uses the next dates the file holds now.
  std::map<std::int64_t, ScheduledTemplate> current;
  for (ScheduledTemplate& scheduled : ReadScheduled(db)) current.emplace(scheduled.id, std::move(scheduled));
  for (const auto& [templateId, handled] : byTemplate) {
    const auto found = current.find(templateId);
    const PlannedOccurrence& first = handled.front()->occurrence;
    // Registered meanwhile by another window or program: doing it again would book it twice.
    if (found == current.end() || !found->second.next || *found->second.next != first.due) {
      result.refused.push_back(Named(first) + " ya no está pendiente: otro programa la ha registrado o cambiado.");
      continue;
    }
    const ScheduledTemplate& scheduled = found->second;
    size_t done = 0;
    for (const OccurrenceChoice* choice : handled) {
      if (choice->registered) {
        // It stays due, so that it can be registered once its accounts allow it.
        if (const auto why = WhyNotRegistered(accounts, choice->occurrence)) {
          result.refused.push_back(Named(choice->occurrence) + " no se ha registrado: " + *why + ".");
          // Stops this template instead of going on to its next choice. Advance counts steps from
          // the front, so a gap would move past the refused occurrence. With three choices and the
          // second refused, one is done and the second becomes the next date.
          break;
        }
        // Asked for each row after the one before it was inserted, so that two registrations
        // cannot share an ID.
        const std::int64_t id = NewId(db, Table::Dunro);
        write.Touch(Table::Dunro, id);
        InsertTransaction(db, id, choice->occurrence);
        // Also clears what a transaction deleted under this ID may have left.
        WriteReceivedAmount(write, db, id, choice->occurrence.amountTo);
        result.newIds.push_back(id);
      } else {
        // A skipped occurrence adds nothing to the journal but still counts as done below, so the
        // template moves past it.
        ++result.skipped;
      }
      ++done;
    }
    // The first choice was refused, so the template keeps its next date and its times left.
    if (done == 0) continue;
    // Steps from the stored date by the number handled: a weekly template on 1 March with 5 times
    // left and 2 done goes to 15 March with 3. One that has run out keeps its row, and IsDue then
    // allows no more occurrences.
    const RecurrenceState after = Advance(scheduled.recurrence, *scheduled.next, done);
    write.Touch(kScheduledDef, templateId);
    std::vector<std::string> texts{after.next.Stored()};
    db.execDML(dunro_scheduled_sql::Advance(templateId, OptionalInteger(after.timesLeft)),
               std::span<const std::string>(texts));
  }
  // The one commit for all templates: new transactions and the dates moved past them are stored
  // together, so neither is kept without the other.
  write.Commit();
  return result;
}

std::string RegisteredText(std::size_t count) {
  return count == 1 ? std::string("Se registró 1 transacción programada")
                    : "Se registraron " + FormatCount(static_cast<std::int64_t>(count)) + " transacciones programadas";
}
