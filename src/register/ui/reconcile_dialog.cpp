// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/reconcile_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <optional>
#include <QVBoxLayout>

#include "data/cppsqlite3_db.h"
#include "data/date_text.h"
#include "data/number_separators.h"
#include "register/reconcile_proposal.h"
#include "register/register_texts.h"
#include "register/ui/reconcile_rows_model.h"
#include "register/ui/statement_end_memory.h"
#include "widgets/date_mask.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"
#include "transactions/journal_load.h"

namespace {

// Runs the dialog that ticks an account's rows off against a statement: a proposed date and
// balance fill the fields, a ReconcileSession holds the ticks, and the figures and buttons follow
// from it. A new date goes through Restart, which replaces the session, while a new balance or
// tick needs only UpdateFigures. The session is null while the date is incomplete, so the methods
// that use it check for that first. OnFinish writes the outcome and closes the dialog only once
// the write has succeeded.
QString Amount(double value) { return FromUtf8(RegisterAmount(value, CurrentSeparators())); }

}  // namespace

ReconcileDialog::ReconcileDialog(CppSQLite3DB& db, const AccountRegister& accountRegister, std::string accountName,
                                 QWidget* parent)
    : QDialog(parent), m_db(db), m_register(accountRegister), m_accountName(std::move(accountName)) {
  setWindowTitle("Conciliar — " + FromUtf8(m_accountName));
  BuildControls();
  Propose();
  // Builds the session from the proposed date and balance, whether or not filling the fields has
  // already signalled a change.
  Restart();
}

ReconcileDialog::~ReconcileDialog() = default;

void ReconcileDialog::BuildControls() {
  m_date = new CDateField(this);
  m_balance = new CAmountField(this);
  m_balance->SetNegativeAllowed(true);
  m_model = new ReconcileRowsModel(this);
  m_rows = new QTableView(this);
  m_rows->setModel(m_model);
  m_rows->verticalHeader()->hide();
  m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The view opens no editors; the space bar sets ticks through the model's setData.
  m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_rows->horizontalHeader()->setSectionResizeMode(ReconcileRowsModel::kRemark, QHeaderView::Stretch);
  m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 6);
  m_rows->setColumnWidth(ReconcileRowsModel::kTick, 28);
  m_proposalNote = new QLabel(this);
  m_date->setMaximumWidth(m_date->fontMetrics().horizontalAdvance("00/00/00000") + 16);
  m_balance->setMaximumWidth(m_balance->fontMetrics().horizontalAdvance("-00.000.000,00") + 16);
  m_cleared = new QLabel(this);
  m_statement = new QLabel(this);
  m_difference = new QLabel(this);
  m_difference->setObjectName("reconcileDifference");
  m_adjustWith = new QComboBox(this);
  // The account itself isn't offered, since WriteReconciliation refuses an adjustment against it.
  for (const Citemkey& account : m_register.Accounts().Entries())
    if (account.ID != m_register.Account())
      m_adjustWith->addItem(FromUtf8(account.NAME), QVariant::fromValue<qlonglong>(account.ID));
  m_adjust = new QPushButton("Ajustar", this);
  m_finish = new QPushButton("Terminar", this);
  auto* cancel = new QPushButton("Cancelar", this);

  auto* fields = new QFormLayout;
  fields->addRow("Fecha final del extracto:", m_date);
  fields->addRow("Saldo final del extracto:", m_balance);
  fields->addRow(QString(), m_proposalNote);
  auto* figures = new QFormLayout;
  figures->addRow("Saldo conciliado:", m_cleared);
  figures->addRow("Saldo del extracto:", m_statement);
  figures->addRow("Diferencia:", m_difference);
  auto* adjust = new QHBoxLayout;
  adjust->addWidget(new QLabel("Ajustar la diferencia contra:", this));
  adjust->addWidget(m_adjustWith, 1);
  adjust->addWidget(m_adjust);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_finish);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(m_rows, 1);
  layout->addLayout(figures);
  layout->addLayout(adjust);
  layout->addLayout(buttons);
  resize(760, 480);

  // textChanged also covers text set by the program, whereas textEdited, used for the note below,
  // comes only from the user's own edits.
  connect(m_date, &QLineEdit::textChanged, this, [this] { Restart(); });
  connect(m_balance, &QLineEdit::textChanged, this, [this] { UpdateFigures(); });
  // Once the user types another date or balance, it is no longer the statement's.
  for (QLineEdit* field : std::initializer_list<QLineEdit*>{m_date, m_balance})
    connect(field, &QLineEdit::textEdited, m_proposalNote, &QLabel::hide);
  connect(m_model, &ReconcileRowsModel::TicksChanged, this, [this] { UpdateFigures(); });
  // The widget context limits the shortcut to the focused table, so the space bar keeps its usual
  // meaning in the fields and on the buttons.
  auto* space = new QShortcut(Qt::Key_Space, m_rows, nullptr, nullptr, Qt::WidgetShortcut);
  connect(space, &QShortcut::activated, this, [this] { ToggleCurrent(); });
  connect(m_finish, &QPushButton::clicked, this, [this] { OnFinish(false); });
  connect(m_adjust, &QPushButton::clicked, this, [this] { OnFinish(true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The end of the statement imported last, else today with the last
// reconciliation's balance or the cleared one.
void ReconcileDialog::Propose() {
  // A proposal that needs neither the remembered statement nor the last reconciliation, kept when
  // the guarded reads below don't complete.
  ReconcileProposal proposal{ToStoredDate(TodayText()), m_register.ClearedBalance().value_or(0.0), false};
  GuardedAction(this, [&] {
    proposal = ProposeReconciliation(StatementEndMemory(m_db.fileName()).Recall(m_register.Account(), m_accountName),
                                     LastReconciliation(m_db, m_register.Account()), m_register.ClearedBalance(),
                                     m_register.Reversed(), ToStoredDate(TodayText()));
  });
  // 2024-01-31 is put into the field as 31/01/2024.
  m_date->SetText(FromUtf8(ToFieldDate(proposal.date)).replace('-', '/'));
  m_balance->SetValue(proposal.balance);
  m_proposalNote->setText(proposal.fromStatement ? "Fecha y saldo del último extracto importado en la cuenta."
                                                 : QString());
  m_proposalNote->setVisible(proposal.fromStatement);
}

void ReconcileDialog::Restart() {
  const std::string date = ToUtf8(m_date->GetText());
  if (!date_mask::IsCompleteDate(date)) {
    // The model lets go of the session before it is destroyed, so it can't be left pointing at it.
    m_model->Show(nullptr, m_register, m_register.Accounts());
    m_session.reset();
    UpdateFigures();
    return;
  }
  // The ticks of the session being replaced are remembered by transaction ID. Both sets are
  // needed: a new session ticks the cleared rows, so one the user had unticked would otherwise
  // come back ticked.
  std::unordered_set<std::int64_t> ticked;
  std::unordered_set<std::int64_t> unticked;
  if (m_session)
    for (std::size_t c = 0; c < m_session->Candidates().size(); ++c)
      (m_session->Ticked(c) ? ticked : unticked).insert(m_register.Rows()[m_session->Candidates()[c]].id);
  m_model->Show(nullptr, m_register, m_register.Accounts());  // never left with the session it replaces
  // The balance given here is provisional. UpdateFigures sets it again from Value(), or disables
  // both buttons when there is none.
  m_session = std::make_unique<ReconcileSession>(m_register, ToStoredDate(date), m_balance->GetValue());
  for (std::size_t c = 0; c < m_session->Candidates().size(); ++c) {
    const std::int64_t id = m_register.Rows()[m_session->Candidates()[c]].id;
    // Toggle only flips, so it is called just where the new session's default differs from the
    // remembered tick. Rows that a later date brings in are in neither set and keep their default.
    if ((ticked.count(id) != 0 && !m_session->Ticked(c)) || (unticked.count(id) != 0 && m_session->Ticked(c)))
      m_session->Toggle(c);
  }
  m_model->Show(m_session.get(), m_register, m_register.Accounts());
  UpdateFigures();
}

// Sets the tick through the model and not on the session, because the figures are refreshed on the
// model's TicksChanged signal.
void ReconcileDialog::Tick(int row, bool ticked) {
  m_model->setData(m_model->index(row, ReconcileRowsModel::kTick), ticked ? Qt::Checked : Qt::Unchecked,
                   Qt::CheckStateRole);
}

void ReconcileDialog::ToggleCurrent() {
  const QModelIndex current = m_rows->currentIndex();
  if (!current.isValid() || !m_session) return;
  // The table's rows stand for the session's candidates one to one, so the row number serves as
  // the candidate index.
  Tick(current.row(), !m_session->Ticked(static_cast<std::size_t>(current.row())));
}

void ReconcileDialog::UpdateFigures() {
  if (!m_session) {
    m_cleared->clear();
    m_statement->clear();
    m_difference->clear();
    m_finish->setEnabled(false);
    m_adjust->setEnabled(false);
    return;
  }
  m_cleared->setText(Amount(m_session->ClearedBalance()));
  // An empty or unreadable balance ("12.50" where the point groups thousands)
  // is no statement balance: read as 0 it finished at a balance never typed.
  const std::optional<double> balance = m_balance->Value();
  if (!balance) {
    m_statement->clear();
    m_difference->clear();
    m_finish->setEnabled(false);
    m_adjust->setEnabled(false);
    return;
  }
  // The session must have the balance before Difference and Balances are asked, as both compute
  // from it.
  m_session->SetStatementBalance(*balance);
  m_statement->setText(Amount(m_session->StatementBalance()));
  m_difference->setText(Amount(m_session->Difference()));
  // The two buttons are never enabled together. With 150,00 cleared and a statement of 145,00 the
  // difference is -5,00, so Terminar is off and Ajustar is on if there is an account to adjust
  // against.
  m_finish->setEnabled(m_session->Balances());
  m_adjust->setEnabled(!m_session->Balances() && m_adjustWith->count() > 0);
}

void ReconcileDialog::OnFinish(bool adjust) {
  // The field is checked again, as the session keeps the last readable balance when the field is
  // emptied.
  if (!m_session || !m_balance->Value() || (!adjust && !m_session->Balances())) return;
  // When the register isn't reversed, a difference of -5,00 becomes an amount of 5,00 leaving the
  // account.
  const Adjustment adjustment = AdjustmentFor(m_session->Difference(), m_register.Reversed());
  // Stays empty when finishing without an adjustment, and WriteReconciliation then books no
  // transaction.
  std::optional<std::string> adjustWith;
  if (adjust) {
    adjustWith = ToUtf8(m_adjustWith->currentText());
    const QString question = "La diferencia de " + Amount(m_session->Difference()) +
                             " se ajustará con una transacción de " + Amount(adjustment.amount) +
                             (adjustment.intoAccount ? " desde «" : " hacia «") + FromUtf8(*adjustWith) +
                             "», fechada el " + m_date->GetText() + ". ¿Terminar la conciliación así?";
    if (!Prompt().AskYesNo(this, question)) return;
  }
  const bool written = GuardedAction(this, [&] {
    WriteReconciliation(m_db, m_register, m_session->Finish(), m_accountName, adjustWith, adjustment);
  });
  // After a failed write the dialog stays open with its ticks, so the user can try again or
  // cancel.
  if (!written) return;
  m_finished = true;
  accept();
}
