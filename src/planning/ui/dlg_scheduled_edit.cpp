// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/dlg_scheduled_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/cppsqlite3_exception.h"
#include "data/data_refusal.h"
#include "data/stale_row.h"
#include "picker/account_tree_xml.h"
#include "picker/ui/tree_combo_box.h"
#include "planning/dunro_scheduled_sql.h"
#include "planning/scheduled_store.h"
#include "widgets/ui/accept_buttons.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

constexpr RepeatUnit kUnits[] = {RepeatUnit::Days, RepeatUnit::Weeks, RepeatUnit::Months, RepeatUnit::Years};

// An amount field with its currency's abbreviation right after it.
QHBoxLayout* WithAbbreviation(QWidget* field, QLabel* abbreviation) {
  auto* row = new QHBoxLayout;
  row->addWidget(field);
  row->addWidget(abbreviation, 1);
  return row;
}

}  // namespace

CDlgScheduledEdit::CDlgScheduledEdit(CppSQLite3DB& db, const ScheduledForm& form, std::int64_t id, QWidget* parent)
    : QDialog(parent, EditorWindowFlags()), m_db(db), m_id(id) {
  // As the list showed it a moment ago; the save refuses if it changes meanwhile.
  if (m_id != 0) m_shown = ReadExactRow(m_db, kScheduledDef, m_id);
  setWindowTitle(id == 0 ? QStringLiteral("Nueva transacción programada") : QStringLiteral("Transacción programada"));
  BuildControls();
  setMinimumWidth(440);
  const std::string xml = BuildAccountTreeXml(m_db);
  m_from->LoadFromXml(xml);
  m_to->LoadFromXml(xml);
  Fill(form);
}

void CDlgScheduledEdit::BuildControls() {
  auto* fields = m_fields = new QFormLayout;
  m_next = new CDateField(this);
  fields->addRow(QStringLiteral("Próxima fecha:"), m_next);
  m_from = new CTreeComboBox(this);
  fields->addRow(QStringLiteral("Desde:"), m_from);
  m_to = new CTreeComboBox(this);
  fields->addRow(QStringLiteral("Hacia:"), m_to);
  m_amount = new CAmountField(this);
  m_fromAbr = new QLabel(this);
  fields->addRow(QStringLiteral("Monto:"), WithAbbreviation(m_amount, m_fromAbr));
  m_received = new CAmountField(this);
  m_toAbr = new QLabel(this);
  m_receivedRow = WithAbbreviation(m_received, m_toAbr);
  fields->addRow(QStringLiteral("Recibido:"), m_receivedRow);
  m_remark = new QLineEdit(this);
  fields->addRow(QStringLiteral("Obs:"), m_remark);

  auto* every = new QHBoxLayout;
  m_every = new QSpinBox(this);
  m_every->setRange(0, 999);
  m_unit = new QComboBox(this);
  m_unit->addItems({QStringLiteral("días"), QStringLiteral("semanas"), QStringLiteral("meses"), QStringLiteral("años")});
  every->addWidget(m_every);
  every->addWidget(m_unit, 1);
  fields->addRow(QStringLiteral("Repetir cada:"), every);
  m_lastDay = new QCheckBox(QStringLiteral("El último día del mes"), this);
  fields->addRow(QString(), m_lastDay);

  auto* ends = new QVBoxLayout;
  m_endNever = new QRadioButton(QStringLiteral("Nunca"), this);
  auto* onDate = new QHBoxLayout;
  m_endOnDate = new QRadioButton(QStringLiteral("El día"), this);
  m_endDate = new CDateField(this);
  onDate->addWidget(m_endOnDate);
  onDate->addWidget(m_endDate, 1);
  auto* afterTimes = new QHBoxLayout;
  m_endAfterTimes = new QRadioButton(QStringLiteral("Tras"), this);
  m_times = new QSpinBox(this);
  m_times->setRange(0, 99999);
  afterTimes->addWidget(m_endAfterTimes);
  afterTimes->addWidget(m_times);
  afterTimes->addWidget(new QLabel(QStringLiteral("veces"), this), 1);
  ends->addWidget(m_endNever);
  ends->addLayout(onDate);
  ends->addLayout(afterTimes);
  fields->addRow(QStringLiteral("Termina:"), ends);
  m_automatic = new QCheckBox(QStringLiteral("Registrar sin preguntar"), this);
  fields->addRow(QString(), m_automatic);

  auto* buttons = AcceptCancelButtons(this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgScheduledEdit::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  for (QRadioButton* button : {m_endNever, m_endOnDate, m_endAfterTimes})
    connect(button, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
  connect(m_amount, &QLineEdit::textChanged, this, [this] { ProposeReceived(); });
  for (CTreeComboBox* picker : {m_from, m_to})
    connect(picker, &CTreeComboBox::textChanged, this, [this] { OnAccountChosen(); });
}

void CDlgScheduledEdit::Fill(const ScheduledForm& form) {
  {
    const QScopedValueRollback filling(m_filling, true);
    FillTransaction(form.transaction);
  }
  // One kept without what arrives gets today's proposal, as an older
  // transaction does in its editor.
  if (m_received->GetText().isEmpty()) ProposeReceived();
  FillSchedule(form);
}

void CDlgScheduledEdit::FillTransaction(const TransactionForm& transaction) {
  m_next->SetText(FromUtf8(transaction.date));
  m_from->SetText(FromUtf8(transaction.from));
  m_from->SelectByName(FromUtf8(transaction.from));
  m_to->SetText(FromUtf8(transaction.to));
  m_to->SelectByName(FromUtf8(transaction.to));
  if (!transaction.amountText.empty()) m_amount->SetValue(transaction.amount);
  m_remark->setText(FromUtf8(transaction.remark));
  ShowCurrencies();
  if (transaction.received) m_received->SetValue(*transaction.received);
}

void CDlgScheduledEdit::FillSchedule(const ScheduledForm& form) {
  m_every->setValue(form.every);
  for (int i = 0; i < 4; ++i)
    if (kUnits[i] == form.unit) m_unit->setCurrentIndex(i);
  m_lastDay->setChecked(form.lastDayOfMonth);
  m_endNever->setChecked(form.end == ScheduleEnd::Never);
  m_endOnDate->setChecked(form.end == ScheduleEnd::OnDate);
  m_endAfterTimes->setChecked(form.end == ScheduleEnd::AfterTimes);
  m_endDate->SetText(FromUtf8(form.endDate));
  m_times->setValue(form.end == ScheduleEnd::AfterTimes ? form.times : 12);
  m_automatic->setChecked(form.automatic);
  UpdateEnabled();
}

void CDlgScheduledEdit::UpdateEnabled() {
  const RepeatUnit unit = kUnits[std::max(0, m_unit->currentIndex())];
  m_lastDay->setEnabled(unit == RepeatUnit::Months || unit == RepeatUnit::Years);
  m_endDate->setEnabled(m_endOnDate->isChecked());
  m_times->setEnabled(m_endAfterTimes->isChecked());
}

void CDlgScheduledEdit::ShowCurrencies() {
  m_shownFrom = m_from->GetText();
  m_shownTo = m_to->GetText();
  try {
    m_currencies = ReadTransferCurrencies(m_db, ToUtf8(m_from->GetText()), ToUtf8(m_to->GetText()));
  } catch (const CppSQLite3Exception&) {
    // Shown again with the next change; the save reports a file that fails.
    m_currencies = {};
  }
  m_fromAbr->setText(FromUtf8(m_currencies.fromAbr));
  m_toAbr->setText(FromUtf8(m_currencies.toAbr));
  m_fields->setRowVisible(m_receivedRow, m_currencies.Differ());
  // The window follows the row: no gap is left where it was.
  if (isVisible()) {
    layout()->activate();
    resize(width(), sizeHint().height());
  }
}

void CDlgScheduledEdit::OnAccountChosen() {
  // The account already shown chosen again changes nothing: what the user
  // typed into "Recibido" stays.
  if (m_from->GetText() == m_shownFrom && m_to->GetText() == m_shownTo) return;
  ShowCurrencies();
  ProposeReceived();
}

void CDlgScheduledEdit::ProposeReceived() {
  if (m_filling || !m_currencies.Differ()) return;
  // Left empty, a registered transaction keeps none: the balances convert it at today's factors.
  m_received->SetValue(ReceivedProposal(m_amount->Value(), m_currencies));
}

ScheduledForm CDlgScheduledEdit::ReadForm() const {
  ScheduledForm form;
  form.transaction.date = ToUtf8(m_next->text());
  form.transaction.amountText = ToUtf8(m_amount->GetText());
  form.transaction.amount = m_amount->GetValue();
  form.transaction.from = ToUtf8(m_from->GetText());
  form.transaction.to = ToUtf8(m_to->GetText());
  form.transaction.remark = ToUtf8(m_remark->text());
  if (m_currencies.Differ()) {
    form.transaction.receivedText = ToUtf8(m_received->GetText());
    form.transaction.received = m_received->Value();
  }
  form.every = m_every->value();
  form.unit = kUnits[std::max(0, m_unit->currentIndex())];
  form.lastDayOfMonth = m_lastDay->isEnabled() && m_lastDay->isChecked();
  form.end = m_endOnDate->isChecked() ? ScheduleEnd::OnDate
             : m_endAfterTimes->isChecked() ? ScheduleEnd::AfterTimes
                                            : ScheduleEnd::Never;
  form.endDate = ToUtf8(m_endDate->text());
  form.times = m_times->value();
  form.automatic = m_automatic->isChecked();
  return form;
}

QWidget* CDlgScheduledEdit::Control(ScheduledField field) const {
  switch (field) {
    case ScheduledField::Date: return m_next;
    case ScheduledField::Amount: return m_amount;
    case ScheduledField::From: return m_from;
    case ScheduledField::To: return m_to;
    case ScheduledField::Received: return m_received;
    case ScheduledField::Every: return m_every;
    case ScheduledField::EndDate: return m_endDate;
    case ScheduledField::Times: return m_times;
    case ScheduledField::None: break;
  }
  return nullptr;
}

void CDlgScheduledEdit::accept() {
  GuardedAction(this, [&] {
    const ScheduledForm form = ReadForm();
    if (const auto refusal = ValidateScheduled(m_db, form, m_amount->Syntax())) {
      if (QWidget* control = Control(refusal->focus)) control->setFocus(Qt::OtherFocusReason);
      Prompt().Tell(this, FromUtf8(refusal->text));
      return;
    }
    try {
      m_storedId = StoreScheduled(m_db, TemplateOfForm(m_db, form, m_id), m_shown);
    } catch (const StaleRowError& stale) {
      // What the editor shows is no longer the file's: nothing to save it over.
      Prompt().Tell(this, FromUtf8(stale.userText()));
      QDialog::reject();
      return;
    }
    QDialog::accept();
  });
}
