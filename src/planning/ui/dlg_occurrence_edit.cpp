// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/dlg_occurrence_edit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/cppsqlite3_exception.h"
#include "data/date_text.h"
#include "planning/scheduled_form.h"
#include "widgets/ui/accept_buttons.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

QHBoxLayout* WithAbbreviation(QWidget* field, QLabel* abbreviation) {
  auto* row = new QHBoxLayout;
  row->addWidget(field);
  row->addWidget(abbreviation, 1);
  return row;
}

}  // namespace

CDlgOccurrenceEdit::CDlgOccurrenceEdit(CppSQLite3DB& db, const PlannedOccurrence& occurrence,
                                       const std::string& fromName, const std::string& toName, QWidget* parent)
    : QDialog(parent, EditorWindowFlags()), m_occurrence(occurrence) {
  setWindowTitle(QStringLiteral("Modificar antes de registrar"));
  setMinimumWidth(380);
  try {
    m_currencies = ReadTransferCurrencies(db, fromName, toName);
  } catch (const CppSQLite3Exception&) {
    // Without its currencies the occurrence is registered with what it holds.
    m_currencies = {};
  }
  BuildControls();
  m_date->SetText(FromUtf8(occurrence.date.FieldText()));
  m_amount->SetValue(occurrence.amount);
  m_remark->setText(FromUtf8(occurrence.obs));
  if (occurrence.amountTo) m_received->SetValue(*occurrence.amountTo);
  else ProposeReceived();
  // Only now: the values set above are the occurrence's own.
  connect(m_amount, &QLineEdit::textChanged, this, [this] { ProposeReceived(); });
}

void CDlgOccurrenceEdit::BuildControls() {
  m_date = new CDateField(this);
  m_amount = new CAmountField(this);
  m_fromAbr = new QLabel(FromUtf8(m_currencies.fromAbr), this);
  m_received = new CAmountField(this);
  m_toAbr = new QLabel(FromUtf8(m_currencies.toAbr), this);
  m_remark = new QLineEdit(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Fecha:"), m_date);
  form->addRow(QStringLiteral("Monto:"), WithAbbreviation(m_amount, m_fromAbr));
  QLayout* receivedRow = WithAbbreviation(m_received, m_toAbr);
  form->addRow(QStringLiteral("Recibido:"), receivedRow);
  form->setRowVisible(receivedRow, m_currencies.Differ());
  form->addRow(QStringLiteral("Obs:"), m_remark);
  auto* buttons = AcceptCancelButtons(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgOccurrenceEdit::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void CDlgOccurrenceEdit::ProposeReceived() {
  if (!m_currencies.Differ()) return;
  m_received->SetValue(ReceivedProposal(m_amount->Value(), m_currencies));
}

TransactionForm CDlgOccurrenceEdit::ReadForm() const {
  TransactionForm form;
  form.date = ToUtf8(m_date->text());
  form.amountText = ToUtf8(m_amount->GetText());
  form.amount = m_amount->GetValue();
  form.remark = ToUtf8(m_remark->text());
  if (m_currencies.Differ()) {
    form.receivedText = ToUtf8(m_received->GetText());
    form.received = m_received->Value();
  }
  return form;
}

QWidget* CDlgOccurrenceEdit::Control(ScheduledField field) const {
  switch (field) {
    case ScheduledField::Date: return m_date;
    case ScheduledField::Amount: return m_amount;
    case ScheduledField::Received: return m_received;
    default: return nullptr;
  }
}

void CDlgOccurrenceEdit::accept() {
  const TransactionForm form = ReadForm();
  if (const auto refusal = ValidateOccurrence(form, m_amount->Syntax())) {
    if (QWidget* control = Control(refusal->focus)) control->setFocus(Qt::OtherFocusReason);
    Prompt().Tell(this, FromUtf8(refusal->text));
    return;
  }
  m_occurrence.date = *CalendarDay::FromStored(ToStoredDate(form.date));
  m_occurrence.amount = *m_amount->Value();
  m_occurrence.obs = form.remark;
  m_occurrence.amountTo = form.received;
  QDialog::accept();
}
