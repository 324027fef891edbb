// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/register_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/account_tree_rows.h"
#include "data/cppsqlite3_db.h"
#include "data/date_text.h"
#include "data/number_separators.h"
#include "register/entry_state.h"
#include "register/reconciliation.h"
#include "register/register_filter.h"
#include "register/register_texts.h"
#include "register/state_writes.h"
#include "register/ui/reconcile_dialog.h"
#include "register/ui/register_model.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

RegisterWindow::RegisterWindow(CppSQLite3DB& db, std::int64_t account, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db) {
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  m_listening = std::make_unique<ChangeSubscription>(db.hub(), static_cast<ChangeListener&>(*this));
  ShowAccount(account);
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::BuildControls() {
  m_picker = new QComboBox(this);
  m_picker->setObjectName("registerAccount");
  m_summary = new QLabel(this);
  m_summary->setObjectName("registerSummary");
  m_filter = new QLineEdit(this);
  m_filter->setObjectName("registerFilter");
  m_filter->setPlaceholderText("Filtro");
  m_filter->setClearButtonEnabled(true);
  m_view = new QTableView(this);
  m_model = new RegisterModel(this);
  m_view->setModel(m_model);
  m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_view->verticalHeader()->hide();
  m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
  // Widths from the widest texts a column usually holds: measuring 200,000
  // rows for them would cost more than reading them.
  const QFontMetrics metrics = m_view->fontMetrics();
  const auto fit = [&](int column, const QString& sample) {
    m_view->setColumnWidth(column, metrics.horizontalAdvance(sample) + 16);
  };
  fit(kRegisterDate, "0000-00-00");
  fit(kRegisterOther, "Contrapartida larga");
  for (const int column : {kRegisterCharge, kRegisterCredit, kRegisterBalance}) fit(column, "-00.000.000,00");
  fit(kRegisterState, "Estado");
  fit(kRegisterId, "0000000");
  m_view->horizontalHeader()->setSectionResizeMode(kRegisterRemark, QHeaderView::Stretch);
  m_view->installEventFilter(this);
  m_reconcile = new QPushButton("Conciliar…", this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Cuenta:", this));
  top->addWidget(m_picker, 1);
  top->addWidget(m_filter, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_summary, 1);
  bottom->addWidget(m_reconcile);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_view, 1);
  layout->addLayout(bottom);
  resize(860, 520);

  connect(m_picker, &QComboBox::activated, this, [this](int index) {
    ShowAccount(m_picker->itemData(index).toLongLong());
  });
  connect(m_filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == kRegisterState) ToggleState(index.row());
  });
  connect(m_reconcile, &QPushButton::clicked, this, [this] { OnReconcile(); });
}

void RegisterWindow::FillPicker() {
  m_picker->clear();
  std::vector<int> depth;
  for (const AccountTreeRow& row : LoadAccountTreeRows(m_db)) {
    const int level = row.parentIndex < 0 ? 0 : depth[static_cast<std::size_t>(row.parentIndex)] + 1;
    depth.push_back(level);
    m_picker->addItem(QString(2 * level, ' ') + FromUtf8(row.name), QVariant::fromValue<qlonglong>(row.id));
  }
  const int index = m_picker->findData(QVariant::fromValue<qlonglong>(m_register.Account()));
  m_picker->setCurrentIndex(index);
}

void RegisterWindow::ShowAccount(std::int64_t account) {
  const bool read = GuardedAction(this, [&] {
    m_accounts.Reload(m_db);
    m_register.Load(m_db, m_accounts, account);
    FillPicker();
  });
  m_stale = false;
  if (!read) m_register = AccountRegister();
  ApplyFilter();
  m_view->scrollToBottom();
  if (m_model->rowCount() > 0) m_view->selectRow(m_model->rowCount() - 1);
  UpdateTitle();
}

void RegisterWindow::Reload() {
  const QModelIndex current = m_view->currentIndex();
  const std::optional<std::int64_t> selected =
      current.isValid() ? std::optional(m_register.Rows()[m_model->RegisterIndex(current.row())].id) : std::nullopt;
  const int scroll = m_view->verticalScrollBar() ? m_view->verticalScrollBar()->value() : 0;
  const bool read = GuardedAction(this, [&] {
    m_accounts.Reload(m_db);
    m_register.Load(m_db, m_accounts, m_register.Account());
    FillPicker();
  });
  m_stale = false;
  if (!read) m_register = AccountRegister();
  ApplyFilter();
  m_view->verticalScrollBar()->setValue(scroll);
  if (selected)
    if (const std::optional<int> row = m_model->RowOfId(*selected)) m_view->setCurrentIndex(m_model->index(*row, 0));
}

void RegisterWindow::ApplyFilter() {
  m_model->Show(m_register, m_accounts,
                FilterRegister(m_register, m_accounts, CurrentSeparators(), ToUtf8(m_filter->text())));
  UpdateSummary();
}

void RegisterWindow::UpdateTitle() {
  const Citemkey* account = m_accounts.Find(m_register.Account());
  setWindowTitle("Extracto — " + (account != nullptr ? FromUtf8(account->NAME) : QString()));
}

void RegisterWindow::UpdateSummary() {
  if (!m_register.Problem().empty()) {
    m_summary->setText(FromUtf8(m_register.Problem()));
    m_reconcile->setEnabled(false);
    return;
  }
  const NumberSeparators& separators = CurrentSeparators();
  QString text = "Saldo: " + FromUtf8(RegisterAmount(m_register.Balance().value_or(0.0), separators)) +
                 "    Conciliado: " + FromUtf8(RegisterAmount(m_register.ClearedBalance().value_or(0.0), separators));
  GuardedAction(this, [&] {
    if (const std::optional<Reconciliation> last = LastReconciliation(m_db, m_register.Account()))
      text += "    Última conciliación: " + FromUtf8(ToFieldDate(last->date)).replace('-', '/');
  });
  m_summary->setText(text);
  // A folder's rows belong to its members: each is reconciled on its own.
  m_reconcile->setEnabled(!m_register.IsFolder() && m_register.Account() != 0);
}

void RegisterWindow::ToggleState(int row) {
  if (row < 0 || row >= m_model->rowCount()) return;
  const std::size_t index = m_model->RegisterIndex(row);
  const RegisterRow shown = m_register.Rows()[index];
  EntryState next = ToggledState(shown.state);
  if (shown.state == EntryState::Reconciled) {
    if (!Prompt().AskYesNo(this, kReconciledRowQuestion)) return;
    next = EntryState::Cleared;
  }
  m_writing = true;
  const bool written = GuardedAction(this, [&] { WriteState(m_db, shown.id, shown.member, shown.state, next); });
  m_writing = false;
  if (!written) {
    Reload();
    return;
  }
  m_register.SetState(shown.id, next);
  m_model->RowsChangedFrom(index);
  UpdateSummary();
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    if (m_view->currentIndex().isValid()) ToggleState(m_view->currentIndex().row());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void RegisterWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReloadWhenShown();
}

// Another program's changes are asked for when the window becomes active,
// as the main window asks for its own.
void RegisterWindow::ReloadWhenShown() {
  m_db.hub().PollOutside();
  if (m_stale) Reload();
}

void RegisterWindow::FileChanged(const FileChange& change) {
  if (m_writing || m_stale) return;
  const bool mine = change.Touches(Table::Dunro) || change.Touches(Table::Accounts) ||
                    change.Touches(Table::Currencies) || change.Touches(kStateTable) ||
                    change.Touches(kReconciledTable);
  if (!mine) return;
  m_stale = true;
  QTimer::singleShot(0, this, [this] {
    if (m_stale) Reload();
  });
}

void RegisterWindow::RunReconcile(ReconcileDialog& dialog) { dialog.exec(); }

void RegisterWindow::OnReconcile() {
  const Citemkey* account = m_accounts.Find(m_register.Account());
  if (account == nullptr || m_register.IsFolder()) return;
  ReconcileDialog dialog(m_db, m_register, account->NAME, this);
  RunReconcile(dialog);
  if (dialog.Finished()) Reload();
}
