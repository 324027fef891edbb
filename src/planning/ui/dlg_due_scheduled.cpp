// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/dlg_due_scheduled.h"

#include <QDialogButtonBox>
#include <algorithm>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_cache.h"
#include "data/date_text.h"
#include "data/number_text.h"
#include "planning/scheduled_store.h"
#include "widgets/date_mask.h"
#include "widgets/ui/accept_buttons.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

enum Column { kDate, kFrom, kTo, kAmount, kObs, kColumns };

// Date, amount and remark of one occurrence, changed before it is registered.
bool EditOccurrence(QWidget* parent, PlannedOccurrence& occurrence) {
  QDialog dialog(parent, EditorWindowFlags());
  dialog.setWindowTitle(QStringLiteral("Modificar antes de registrar"));
  dialog.setMinimumWidth(380);
  auto* date = new CDateField(&dialog);
  date->SetText(FromUtf8(occurrence.date.FieldText()));
  auto* amount = new CAmountField(&dialog);
  amount->SetValue(occurrence.amount);
  auto* remark = new QLineEdit(FromUtf8(occurrence.obs), &dialog);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Fecha:"), date);
  form->addRow(QStringLiteral("Monto:"), amount);
  form->addRow(QStringLiteral("Obs:"), remark);
  auto* buttons = AcceptCancelButtons(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const std::string text = ToUtf8(date->text());
    const auto day = CalendarDay::FromStored(ToStoredDate(text));
    if (!date_mask::IsCompleteDate(text) || !day) {
      date->setFocus();
      Prompt().Tell(&dialog, QStringLiteral("La fecha no es una fecha: escríbala como dd/mm/aaaa."));
      return;
    }
    if (!amount->Value() || *amount->Value() == 0.0) {
      amount->setFocus();
      Prompt().Tell(&dialog, QStringLiteral("El monto debe ser un número distinto de cero."));
      return;
    }
    occurrence.date = *day;
    occurrence.amount = *amount->Value();
    occurrence.obs = ToUtf8(remark->text());
    dialog.accept();
  });
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

CDlgDueScheduled::CDlgDueScheduled(CppSQLite3DB& db, std::vector<PlannedOccurrence> due, QWidget* parent)
    : QDialog(parent, EditorWindowFlags()), m_db(db), m_due(std::move(due)) {
  setWindowTitle(QStringLiteral("Transacciones programadas pendientes"));
  m_grid = new CGrid(this);
  m_grid->SetColumnCount(kColumns);
  const char* titles[] = {"Fecha", "Desde", "Hacia", "Monto", "Obs"};
  const int widths[] = {80, 130, 130, 90, 220};
  for (int column = 0; column < kColumns; ++column) {
    m_grid->SetHeaderText(column, QString::fromUtf8(titles[column]));
    m_grid->SetColumnWidth(column, widths[column]);
  }
  auto* registerOne = new QPushButton(QStringLiteral("Registrar"), this);
  auto* skip = new QPushButton(QStringLiteral("Saltar"), this);
  auto* modify = new QPushButton(QStringLiteral("Modificar…"), this);
  auto* registerAll = new QPushButton(QStringLiteral("Registrar todas"), this);
  auto* skipAll = new QPushButton(QStringLiteral("Saltar todas"), this);
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {registerOne, skip, modify, registerAll, skipAll}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Estas transacciones programadas vencen hasta hoy:"), this));
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(760, 360);
  connect(registerOne, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(skip, &QPushButton::clicked, this, [this] { OnSkip(); });
  connect(modify, &QPushButton::clicked, this, [this] { OnModify(); });
  connect(registerAll, &QPushButton::clicked, this, [this] { OnRegisterAll(); });
  connect(skipAll, &QPushButton::clicked, this, [this] { OnSkipAll(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Fill();
}

void CDlgDueScheduled::Fill() {
  CAccountCache accounts;
  GuardedAction(this, [&] { accounts.Reload(m_db); });
  auto name = [&](std::int64_t id) {
    const Citemkey* account = accounts.Find(id);
    return account != nullptr ? account->NAME : std::string();
  };
  m_grid->SetRedraw(false);
  m_grid->SetRowCount(1);
  for (const PlannedOccurrence& o : m_due) {
    const int row = m_grid->AppendRow(
        std::vector<std::string>{o.date.FieldText(), name(o.from), name(o.to), FormatAmount(o.amount), o.obs});
    m_grid->SetItemRightAligned(row, kAmount, true);
  }
  m_grid->SetRedraw(true);
  if (!m_due.empty()) m_grid->SelectRow(1);
}

std::optional<size_t> CDlgDueScheduled::SelectedInOrder() {
  const int row = m_grid->GetSelectedRow();
  if (row <= 0 || static_cast<size_t>(row) > m_due.size()) return std::nullopt;
  const size_t index = static_cast<size_t>(row - 1);
  for (size_t earlier = 0; earlier < index; ++earlier)
    if (m_due[earlier].templateId == m_due[index].templateId) {
      Prompt().Tell(this, QStringLiteral("Registre o salte antes la del %1: las de una misma transacción "
                                         "programada van en orden de fecha.")
                              .arg(FromUtf8(m_due[earlier].date.FieldText())));
      return std::nullopt;
    }
  return index;
}

void CDlgDueScheduled::Handle(const std::vector<size_t>& indexes, bool registered) {
  GuardedAction(this, [&] {
    std::vector<OccurrenceChoice> choices;
    for (const size_t index : indexes) choices.push_back({m_due[index], registered});
    CAccountCache accounts;
    accounts.Reload(m_db);
    const RegistrationResult result = RegisterOccurrences(m_db, accounts, choices);
    // What was refused stays listed, to be tried again or skipped.
    std::vector<PlannedOccurrence> left;
    for (size_t index = 0; index < m_due.size(); ++index)
      if (std::find(indexes.begin(), indexes.end(), index) == indexes.end()) left.push_back(m_due[index]);
    if (!result.refused.empty()) {
      QString text;
      for (const std::string& line : result.refused) text += (text.isEmpty() ? "" : "\n") + FromUtf8(line);
      Prompt().Tell(this, text);
    }
    m_due = std::move(left);
    Fill();
    if (m_due.empty()) accept();
  });
}

void CDlgDueScheduled::OnRegister() {
  if (const auto index = SelectedInOrder()) Handle({*index}, true);
}

void CDlgDueScheduled::OnSkip() {
  if (const auto index = SelectedInOrder()) Handle({*index}, false);
}

void CDlgDueScheduled::OnModify() {
  const auto index = SelectedInOrder();
  if (!index || !EditOccurrence(this, m_due[*index])) return;
  Handle({*index}, true);
}

void CDlgDueScheduled::OnRegisterAll() {
  std::vector<size_t> all(m_due.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  Handle(all, true);
}

void CDlgDueScheduled::OnSkipAll() {
  if (!Prompt().AskYesNo(this, QStringLiteral("¿Saltar todas sin registrarlas?"))) return;
  std::vector<size_t> all(m_due.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  Handle(all, false);
}
