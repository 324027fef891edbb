// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/reconcile_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/cppsqlite3_db.h"
#include "data/date_text.h"
#include "data/number_separators.h"
#include "register/register_texts.h"
#include "widgets/date_mask.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"
#include "transactions/journal_load.h"

namespace {

QString Amount(double value) { return FromUtf8(RegisterAmount(value, CurrentSeparators())); }

}  // namespace

ReconcileDialog::ReconcileDialog(CppSQLite3DB& db, const AccountRegister& accountRegister, std::string accountName,
                                 QWidget* parent)
    : QDialog(parent), m_db(db), m_register(accountRegister), m_accountName(std::move(accountName)) {
  setWindowTitle("Conciliar — " + FromUtf8(m_accountName));
  BuildControls();
  Propose();
  Restart();
}

ReconcileDialog::~ReconcileDialog() = default;

void ReconcileDialog::BuildControls() {
  m_date = new CDateField(this);
  m_balance = new CAmountField(this);
  m_balance->SetNegativeAllowed(true);
  m_rows = new QTableWidget(0, 6, this);
  m_rows->setHorizontalHeaderLabels({"", "Fecha", "Contrapartida", "Obs", "Cargo", "Abono"});
  m_rows->verticalHeader()->hide();
  m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_rows->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 6);
  m_rows->setColumnWidth(0, 28);
  m_date->setMaximumWidth(m_date->fontMetrics().horizontalAdvance("00/00/00000") + 16);
  m_balance->setMaximumWidth(m_balance->fontMetrics().horizontalAdvance("-00.000.000,00") + 16);
  m_cleared = new QLabel(this);
  m_statement = new QLabel(this);
  m_difference = new QLabel(this);
  m_difference->setObjectName("reconcileDifference");
  m_adjustWith = new QComboBox(this);
  for (const Citemkey& account : m_register.Accounts().Entries())
    if (account.ID != m_register.Account())
      m_adjustWith->addItem(FromUtf8(account.NAME), QVariant::fromValue<qlonglong>(account.ID));
  m_adjust = new QPushButton("Ajustar", this);
  m_finish = new QPushButton("Terminar", this);
  auto* cancel = new QPushButton("Cancelar", this);

  auto* fields = new QFormLayout;
  fields->addRow("Fecha final del extracto:", m_date);
  fields->addRow("Saldo final del extracto:", m_balance);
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

  connect(m_date, &QLineEdit::textChanged, this, [this] { Restart(); });
  connect(m_balance, &QLineEdit::textChanged, this, [this] { UpdateFigures(); });
  connect(m_rows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (m_filling || item->column() != 0 || !m_session) return;
    const auto candidate = static_cast<std::size_t>(item->row());
    if (m_session->Ticked(candidate) != (item->checkState() == Qt::Checked)) m_session->Toggle(candidate);
    UpdateFigures();
  });
  connect(m_finish, &QPushButton::clicked, this, [this] { OnFinish(false); });
  connect(m_adjust, &QPushButton::clicked, this, [this] { OnFinish(true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The last reconciliation's balance, and today as the end date.
void ReconcileDialog::Propose() {
  m_date->SetText(FromUtf8(TodayText()));
  GuardedAction(this, [&] {
    if (const std::optional<double> balance = ProposedStatementBalance(m_db, m_register.Account()))
      m_balance->SetValue(*balance);
    else
      m_balance->SetValue(m_register.ClearedBalance().value_or(0.0));
  });
}

void ReconcileDialog::Restart() {
  const std::string date = ToUtf8(m_date->GetText());
  if (!date_mask::IsCompleteDate(date)) {
    m_session.reset();
    FillRows();
    UpdateFigures();
    return;
  }
  std::unordered_set<std::int64_t> ticked;
  std::unordered_set<std::int64_t> unticked;
  if (m_session)
    for (std::size_t c = 0; c < m_session->Candidates().size(); ++c)
      (m_session->Ticked(c) ? ticked : unticked).insert(m_register.Rows()[m_session->Candidates()[c]].id);
  m_session = std::make_unique<ReconcileSession>(m_register, ToStoredDate(date), m_balance->GetValue());
  for (std::size_t c = 0; c < m_session->Candidates().size(); ++c) {
    const std::int64_t id = m_register.Rows()[m_session->Candidates()[c]].id;
    if ((ticked.count(id) != 0 && !m_session->Ticked(c)) || (unticked.count(id) != 0 && m_session->Ticked(c)))
      m_session->Toggle(c);
  }
  FillRows();
  UpdateFigures();
}

void ReconcileDialog::FillRows() {
  m_filling = true;
  m_rows->setRowCount(0);
  if (m_session) {
    const std::vector<std::size_t>& candidates = m_session->Candidates();
    m_rows->setRowCount(static_cast<int>(candidates.size()));
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      const auto texts = RegisterTexts(m_register.Rows()[candidates[c]], m_register.Accounts(), CurrentSeparators());
      const int row = static_cast<int>(c);
      auto* box = new QTableWidgetItem;
      box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      box->setCheckState(m_session->Ticked(c) ? Qt::Checked : Qt::Unchecked);
      m_rows->setItem(row, 0, box);
      const int columns[] = {kRegisterDate, kRegisterOther, kRegisterRemark, kRegisterCharge, kRegisterCredit};
      for (int i = 0; i < 5; ++i) {
        auto* item = new QTableWidgetItem(FromUtf8(texts[static_cast<std::size_t>(columns[i])]));
        if (i >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_rows->setItem(row, i + 1, item);
      }
    }
  }
  m_filling = false;
}

void ReconcileDialog::Tick(int row, bool ticked) {
  if (QTableWidgetItem* box = m_rows->item(row, 0)) box->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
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
  m_session->SetStatementBalance(m_balance->GetValue());
  m_cleared->setText(Amount(m_session->ClearedBalance()));
  m_statement->setText(Amount(m_session->StatementBalance()));
  m_difference->setText(Amount(m_session->Difference()));
  m_finish->setEnabled(m_session->Balances());
  m_adjust->setEnabled(!m_session->Balances() && m_adjustWith->count() > 0);
}

void ReconcileDialog::OnFinish(bool adjust) {
  if (!m_session || (!adjust && !m_session->Balances())) return;
  const Adjustment adjustment = AdjustmentFor(m_session->Difference(), m_register.Reversed());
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
  if (!written) return;
  m_finished = true;
  accept();
}
