// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "planning/scheduled_template.h"
#include "transactions/transaction_form.h"
#include "widgets/amount_mask.h"

class CppSQLite3DB;

// How a scheduled transaction ends.
enum class ScheduleEnd { Never, OnDate, AfterTimes };

// What the scheduled transaction's editor holds: the transaction (its date is
// the next occurrence) and the repetition.
struct ScheduledForm {
  TransactionForm transaction;
  int every = 1;
  RepeatUnit unit = RepeatUnit::Months;
  bool lastDayOfMonth = false;
  ScheduleEnd end = ScheduleEnd::Never;
  std::string endDate;  // the date field's text
  int times = 0;
  bool automatic = false;
};

// The editor's controls a refusal can send the focus to.
enum class ScheduledField { None, Date, Amount, From, To, Received, Every, EndDate, Times };

struct ScheduledRefusal {
  ScheduledField focus = ScheduledField::None;
  std::string text;
};

// The first rule the form breaks, or none: the transaction editor's own rules
// (the date being the next occurrence), then every at least 1, a complete end
// date not before the next one, at least one time. Reads the accounts; throws
// CppSQLite3Exception.
std::optional<ScheduledRefusal> ValidateScheduled(CppSQLite3DB& db, const ScheduledForm& form,
                                                  const AmountSyntax& amountSyntax);

// The first rule that a due occurrence, changed before it is registered,
// breaks: a complete date that is a day, an amount that reads under the
// separators and is not zero at two decimals, and the received amount's rules
// when `form` has one (its accounts' currencies differ). The form's accounts
// are not read: the registration checks them.
std::optional<ScheduledRefusal> ValidateOccurrence(const TransactionForm& form, const AmountSyntax& amountSyntax);

// The template a checked form stores, under `id` (0 for a new one). Account
// names are looked up now; a name that is gone gives account 0. The received
// amount is kept only while the two accounts' currencies differ. Throws
// CppSQLite3Exception.
ScheduledTemplate TemplateOfForm(CppSQLite3DB& db, const ScheduledForm& form, std::int64_t id);

// The form that shows a stored template (account names from the file, the
// received amount as it was kept).
ScheduledForm FormOfTemplate(CppSQLite3DB& db, const ScheduledTemplate& scheduled);

// How a template repeats, in words: "cada mes", "cada 2 semanas", "el último
// día de cada mes", with its end ("hasta el 31/12/2027", "3 veces más").
std::string RepetitionText(const ScheduledTemplate& scheduled);

// What the lists show of a kept received amount: the amount, or nothing when
// the transaction is to be converted at today's factors.
std::string ReceivedText(const std::optional<double>& amountTo);
