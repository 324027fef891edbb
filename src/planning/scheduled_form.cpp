// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/scheduled_form.h"

#include "data/date_text.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "transactions/transaction_rules.h"
#include "transactions/transfer_currencies.h"
#include "widgets/date_mask.h"

namespace {

// Translates the transaction editor's focus into this editor's, which has more controls. A refusal
// tied to no control stays None.
ScheduledField FieldOf(FormField field) {
  switch (field) {
    case FormField::Date: return ScheduledField::Date;
    case FormField::Amount: return ScheduledField::Amount;
    case FormField::From: return ScheduledField::From;
    case FormField::To: return ScheduledField::To;
    case FormField::Received: return ScheduledField::Received;
    case FormField::None: break;
  }
  return ScheduledField::None;
}

// Goes by way of the stored form, so that FromStored's calendar check also covers what was typed.
std::optional<CalendarDay> DayOfField(const std::string& text) { return CalendarDay::FromStored(ToStoredDate(text)); }

const char* UnitWord(RepeatUnit unit, bool plural) {
  switch (unit) {
    case RepeatUnit::Days: return plural ? "días" : "día";
    case RepeatUnit::Weeks: return plural ? "semanas" : "semana";
    case RepeatUnit::Months: return plural ? "meses" : "mes";
    case RepeatUnit::Years: return plural ? "años" : "año";
  }
  return "";
}

}  // namespace

std::optional<ScheduledRefusal> ValidateScheduled(CppSQLite3DB& db, const ScheduledForm& form,
                                                  const AmountSyntax& amountSyntax) {
  // Must run first: the end date is compared below with the transaction's date, which is
  // dereferenced there without a test.
  if (const auto refusal = ValidateTransaction(db, form.transaction, amountSyntax))
    return ScheduledRefusal{FieldOf(refusal->focus), refusal->text};
  if (form.every < 1) return ScheduledRefusal{ScheduledField::Every, "Repetir cada 0 no es una repetición: escriba 1 o más."};
  if (form.end == ScheduleEnd::OnDate) {
    const std::optional<CalendarDay> end = DayOfField(form.endDate);
    // The parsed day is tested before anything reads it, and the text must be completely typed as
    // well.
    if (!end || !date_mask::IsCompleteDate(form.endDate))
      return ScheduledRefusal{ScheduledField::EndDate, "La fecha de fin no es una fecha: escríbala como dd/mm/aaaa."};
    // An end on the next date itself is accepted and leaves exactly one occurrence.
    if (*end < *DayOfField(form.transaction.date))
      return ScheduledRefusal{ScheduledField::EndDate, "La fecha de fin es anterior a la próxima fecha."};
  }
  // `times` counts only under this ending, so the 0 it starts with does no harm under the others.
  if (form.end == ScheduleEnd::AfterTimes && form.times < 1)
    return ScheduledRefusal{ScheduledField::Times, "Las veces que quedan deben ser 1 o más."};
  return std::nullopt;
}

std::optional<ScheduledRefusal> ValidateOccurrence(const TransactionForm& form, const AmountSyntax& amountSyntax) {
  if (!date_mask::IsCompleteDate(form.date) || !DayOfField(form.date))
    return ScheduledRefusal{ScheduledField::Date, "La fecha no es una fecha: escríbala como dd/mm/aaaa."};
  const std::optional<double> amount = amount_mask::ParseAmount(form.amountText, amountSyntax);
  // Text that cannot be read gets its own message; an empty field falls through to the next test.
  if (!amount && !form.amountText.empty())
    return ScheduledRefusal{ScheduledField::Amount, AmountUnreadableText(form.amountText, amountSyntax)};
  // Compared after rounding to two decimals: 0.004 is refused as zero, while a negative amount
  // such as -5 passes.
  if (!amount || RoundedAsLiteral(*amount, 2) == 0.0)
    return ScheduledRefusal{ScheduledField::Amount, "El monto debe ser un número distinto de cero."};
  // Passes the amount just parsed from the text, not the form's own number. The tests above
  // guarantee that it has a value.
  if (const auto refusal = CheckReceived(form, *amount, amountSyntax))
    return ScheduledRefusal{FieldOf(refusal->focus), refusal->text};
  return std::nullopt;
}

// Expects a form that ValidateScheduled accepted and checks nothing again: a date that does not
// read would simply leave the template without a next date.
ScheduledTemplate TemplateOfForm(CppSQLite3DB& db, const ScheduledForm& form, std::int64_t id) {
  ScheduledTemplate scheduled;
  scheduled.id = id;
  scheduled.from = IdByName(db, Table::Accounts, form.transaction.from);
  scheduled.to = IdByName(db, Table::Accounts, form.transaction.to);
  // Takes the number, not amountText, so the caller must have filled in `amount`, and `received`
  // likewise, before this call.
  scheduled.amount = form.transaction.amount;
  // Only an amount of its own, as a transaction keeps it.
  if (form.transaction.received &&
      ReadTransferCurrencies(db, form.transaction.from, form.transaction.to).Differ())
    scheduled.amountTo = form.transaction.received;
  scheduled.obs = form.transaction.remark;
  scheduled.next = DayOfField(form.transaction.date);
  scheduled.recurrence.every = form.every;
  scheduled.recurrence.unit = form.unit;
  // Days and weeks leave monthEnd at kSameDay, even with the last-day option set, since
  // NextOccurrence reads it for months and years only.
  const bool byMonths = form.unit == RepeatUnit::Months || form.unit == RepeatUnit::Years;
  // The option wins over the day itself. For a next date of 30 April by months, it leads to 31
  // May; without it monthEnd is 30 and leads to 30 May.
  if (form.lastDayOfMonth && byMonths) scheduled.recurrence.monthEnd = kLastDay;
  else if (scheduled.next && byMonths) scheduled.recurrence.monthEnd = MonthEndForDay(*scheduled.next);
  // Only the ending chosen is kept, so a date or number left in the other control does not reach
  // the template.
  if (form.end == ScheduleEnd::OnDate) scheduled.recurrence.endDate = DayOfField(form.endDate);
  if (form.end == ScheduleEnd::AfterTimes) scheduled.recurrence.timesLeft = form.times;
  scheduled.automatic = form.automatic;
  return scheduled;
}

ScheduledForm FormOfTemplate(CppSQLite3DB& db, const ScheduledTemplate& scheduled) {
  ScheduledForm form;
  // A template without a next date opens with an empty date field.
  form.transaction.date = scheduled.next ? scheduled.next->FieldText() : std::string();
  form.transaction.amount = scheduled.amount;
  form.transaction.amountText = FormatAmount(scheduled.amount);
  if (scheduled.amountTo) {
    form.transaction.received = scheduled.amountTo;
    form.transaction.receivedText = FormatAmount(*scheduled.amountTo);
  }
  // An account that no longer exists shows as an empty name instead of stopping the editor from
  // opening.
  form.transaction.from = NameById(db, Table::Accounts, scheduled.from).value_or(std::string());
  form.transaction.to = NameById(db, Table::Accounts, scheduled.to).value_or(std::string());
  form.transaction.remark = scheduled.obs;
  form.every = scheduled.recurrence.every;
  form.unit = scheduled.recurrence.unit;
  form.lastDayOfMonth = scheduled.recurrence.monthEnd == kLastDay;
  // The form has room for one ending, so the end date is shown when a template holds both.
  if (scheduled.recurrence.endDate) {
    form.end = ScheduleEnd::OnDate;
    form.endDate = scheduled.recurrence.endDate->FieldText();
  } else if (scheduled.recurrence.timesLeft) {
    form.end = ScheduleEnd::AfterTimes;
    form.times = static_cast<int>(*scheduled.recurrence.timesLeft);
  }
  form.automatic = scheduled.automatic;
  return form;
}

std::string RepetitionText(const ScheduledTemplate& scheduled) {
  const Recurrence& r = scheduled.recurrence;
  // monthEnd is described only where it has an effect: a weekly template reads as a plain
  // repetition whatever its value.
  const bool byMonths = r.unit == RepeatUnit::Months || r.unit == RepeatUnit::Years;
  std::string text;
  if (byMonths && r.monthEnd == kLastDay)
    text = r.every == 1 ? std::string("el último día de cada ") + UnitWord(r.unit, false)
                        : "el último día cada " + std::to_string(r.every) + " " + UnitWord(r.unit, true);
  else
    text = r.every <= 1 ? std::string("cada ") + UnitWord(r.unit, false)
                        : "cada " + std::to_string(r.every) + " " + UnitWord(r.unit, true);
  // Both endings are added when a template has both, the date first: "cada 2 semanas, hasta el
  // 31/12/2027, 3 veces más".
  if (r.endDate) text += ", hasta el " + r.endDate->FieldText();
  if (r.timesLeft) text += *r.timesLeft == 1 ? ", 1 vez más" : ", " + std::to_string(*r.timesLeft) + " veces más";
  return text;
}

std::string ReceivedText(const std::optional<double>& amountTo) {
  return amountTo ? FormatAmount(*amountTo) : std::string();
}
