// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/dlg_scheduled_list.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_cache.h"
#include "data/number_text.h"
#include "data/stale_row.h"
#include "planning/dunro_scheduled_sql.h"
#include "planning/planned_occurrence.h"
#include "planning/scheduled_form.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "planning/ui/dlg_scheduled_edit.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

enum Column { kNext, kFrom, kTo, kAmount, kReceived, kObs, kRepeats, kAuto, kState, kId, kColumns };

std::string StateText(TemplateProblem problem) {
  switch (problem) {
    case TemplateProblem::MissingAccount: return "Una de sus cuentas ya no existe: no se registra";
    case TemplateProblem::NoDate: return "Sin próxima fecha: no se registra";
    case TemplateProblem::None: break;
  }
  return {};
}

std::string NameOf(const CAccountCache& accounts, std::int64_t id) {
  const Citemkey* account = accounts.Find(id);
  return account != nullptr ? account->NAME : "(" + std::to_string(id) + ")";
}

}  // namespace

CDlgScheduledList::CDlgScheduledList(CppSQLite3DB& db, QWidget* parent)
    : QDialog(parent, EditorWindowFlags() | Qt::WindowMaximizeButtonHint), m_db(db) {
  setWindowTitle(QStringLiteral("Programadas"));
  m_grid = new CGrid(this);
  m_grid->SetColumnCount(kColumns);
  const char* titles[] = {"Próxima", "Desde", "Hacia", "Monto", "Recibido", "Obs", "Repetición", "Auto", "Estado", "ID"};
  const int widths[] = {80, 120, 120, 90, 90, 160, 180, 40, 200, 0};
  for (int column = 0; column < kColumns; ++column) {
    m_grid->SetHeaderText(column, QString::fromUtf8(titles[column]));
    m_grid->SetColumnWidth(column, widths[column]);
  }
  m_grid->SetExportName(QStringLiteral("programadas.csv"));
  m_new = new QPushButton(QStringLiteral("Nueva"), this);
  m_modify = new QPushButton(QStringLiteral("Modificar"), this);
  m_delete = new QPushButton(QStringLiteral("Eliminar"), this);
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {m_new, m_modify, m_delete}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid, 1);
  layout->addLayout(buttons);
  resize(1000, 420);

  connect(m_new, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { OnModify(); });
  GuardedAction(this, [this] { Reload(); });
}

void CDlgScheduledList::Reload() {
  m_templates = ReadScheduled(m_db);
  m_shown.clear();
  for (const ScheduledTemplate& scheduled : m_templates)
    m_shown[scheduled.id] = ReadExactRow(m_db, kScheduledDef, scheduled.id);
  CAccountCache accounts;
  accounts.Reload(m_db);
  m_grid->SetRedraw(false);
  m_grid->SetRowCount(1);
  for (const ScheduledTemplate& scheduled : m_templates) {
    const int row = m_grid->AppendRow(std::vector<std::string>{
        scheduled.next ? scheduled.next->FieldText() : std::string(), NameOf(accounts, scheduled.from),
        NameOf(accounts, scheduled.to), FormatAmount(scheduled.amount), ReceivedText(scheduled.amountTo),
        scheduled.obs, RepetitionText(scheduled),
        scheduled.automatic ? "Sí" : "No", StateText(ProblemOf(scheduled, accounts)), std::to_string(scheduled.id)});
    m_grid->SetItemRightAligned(row, kAmount, true);
    m_grid->SetItemRightAligned(row, kReceived, true);
  }
  m_grid->SetRedraw(true);
}

const ScheduledTemplate* CDlgScheduledList::Selected() const {
  const int row = m_grid->GetSelectedRow();
  if (row <= 0) return nullptr;
  const std::int64_t id = std::stoll(m_grid->GetItemTextUtf8(row, kId));
  for (const ScheduledTemplate& scheduled : m_templates)
    if (scheduled.id == id) return &scheduled;
  return nullptr;
}

void CDlgScheduledList::SelectId(std::int64_t id) {
  for (int row = 1; row < m_grid->GetRowCount(); ++row)
    if (m_grid->GetItemTextUtf8(row, kId) == std::to_string(id)) m_grid->SelectRow(row);
}

bool CDlgScheduledList::StillAsShown(std::int64_t id) {
  const std::optional<RowValues> now = ReadExactRow(m_db, kScheduledDef, id);
  const std::optional<RowValues>& shown = m_shown[id];
  if (now && shown && *now == *shown) return true;
  Prompt().Tell(this, FromUtf8(StaleRowText(kScheduledDef, !now)));
  Reload();
  return false;
}

void CDlgScheduledList::OnNew() {
  GuardedAction(this, [this] {
    ScheduledForm form;
    form.transaction.date = CalendarDay::Today().FieldText();
    CDlgScheduledEdit editor(m_db, form, 0, this);
    if (editor.exec() != QDialog::Accepted) return;
    Reload();
    SelectId(editor.StoredId());
  });
}

void CDlgScheduledList::OnModify() {
  GuardedAction(this, [this] {
    const ScheduledTemplate* scheduled = Selected();
    if (scheduled == nullptr || !StillAsShown(scheduled->id)) return;
    const std::int64_t id = scheduled->id;
    CDlgScheduledEdit editor(m_db, FormOfTemplate(m_db, *scheduled), id, this);
    const bool saved = editor.exec() == QDialog::Accepted;
    // Also after a save refused because another program changed the template.
    Reload();
    SelectId(saved ? editor.StoredId() : id);
  });
}

void CDlgScheduledList::OnDelete() {
  GuardedAction(this, [this] {
    const ScheduledTemplate* scheduled = Selected();
    if (scheduled == nullptr) return;
    const QString question = QStringLiteral("¿Eliminar la transacción programada «%1» (%2)?")
                                 .arg(FromUtf8(scheduled->obs), FromUtf8(RepetitionText(*scheduled)));
    if (!Prompt().AskYesNo(this, question)) return;
    try {
      DeleteScheduled(m_db, scheduled->id, m_shown[scheduled->id]);
    } catch (const StaleRowError& stale) {
      Prompt().Tell(this, FromUtf8(stale.userText()));
    }
    Reload();
  });
}
