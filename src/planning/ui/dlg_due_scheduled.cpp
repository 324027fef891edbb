// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/dlg_due_scheduled.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_cache.h"
#include "data/number_text.h"
#include "planning/scheduled_form.h"
#include "planning/scheduled_store.h"
#include "planning/ui/dlg_occurrence_edit.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

enum Column { kDate, kFrom, kTo, kAmount, kReceived, kObs, kColumns };

std::string NameOf(const CAccountCache& accounts, std::int64_t id) {
  const Citemkey* account = accounts.Find(id);
  return account != nullptr ? account->NAME : std::string();
}

}  // namespace

CDlgDueScheduled::CDlgDueScheduled(CppSQLite3DB& db, std::vector<PlannedOccurrence> due, QWidget* parent)
    : QDialog(parent, EditorWindowFlags()), m_db(db), m_due(std::move(due)) {
  setWindowTitle(QStringLiteral("Transacciones programadas pendientes"));
  m_grid = new CGrid(this);
  m_grid->SetColumnCount(kColumns);
  const char* titles[] = {"Fecha", "Desde", "Hacia", "Monto", "Recibido", "Obs"};
  const int widths[] = {80, 130, 130, 90, 90, 220};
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
  resize(850, 360);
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
  m_grid->SetRedraw(false);
  m_grid->SetRowCount(1);
  for (const PlannedOccurrence& o : m_due) {
    const int row = m_grid->AppendRow(std::vector<std::string>{o.date.FieldText(), NameOf(accounts, o.from),
                                                               NameOf(accounts, o.to), FormatAmount(o.amount),
                                                               ReceivedText(o.amountTo), o.obs});
    m_grid->SetItemRightAligned(row, kAmount, true);
    m_grid->SetItemRightAligned(row, kReceived, true);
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
  if (!index) return;
  bool changed = false;
  GuardedAction(this, [&] {
    CAccountCache accounts;
    accounts.Reload(m_db);
    const PlannedOccurrence& due = m_due[*index];
    CDlgOccurrenceEdit editor(m_db, due, NameOf(accounts, due.from), NameOf(accounts, due.to), this);
    if (editor.exec() != QDialog::Accepted) return;
    m_due[*index] = editor.Occurrence();
    changed = true;
  });
  if (changed) Handle({*index}, true);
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
