// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/register_window.h"

#include <QComboBox>
#include <algorithm>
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
#include "data/received_amounts.h"
#include "data/stale_row.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "register/entry_state.h"
#include "register/register_choice.h"
#include "register/reconciliation.h"
#include "register/register_filter.h"
#include "register/register_texts.h"
#include "register/state_writes.h"
#include "register/ui/reconcile_dialog.h"
#include "register/ui/register_model.h"
#include "res/string_table.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/transaction_editor_host.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/indented_item_delegate.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/read_only_notice.h"
#include "widgets/ui/user_prompt.h"

// Runs the window of one account's register: list, filter, state marks, editing, scheduled rows
// and reconciling. Read loads the accounts, the register and the planned occurrences; ApplyFilter
// derives from them what the model shows and must follow whatever changes the register's rows.
// Changes in the file arrive through FileChanged, which either rereads the few rows touched or
// sets m_stale and queues a Reload. Actions that need the new rows at once check m_stale
// themselves after writing.
RegisterWindow::RegisterWindow(CppSQLite3DB& db, std::int64_t account, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db) {
  setAttribute(Qt::WA_DeleteOnClose);
  BuildControls();
  // Listening starts once the controls exist, because FileChanged asks m_editor, and before the
  // first read, so that a change after that read is heard.
  m_listening = std::make_unique<ChangeSubscription>(db.hub(), static_cast<ChangeListener&>(*this));
  ShowAccount(account);
}

RegisterWindow::~RegisterWindow() = default;

void RegisterWindow::BuildControls() {
  m_picker = new QComboBox(this);
  m_picker->setObjectName("registerAccount");
  m_picker->setItemDelegate(new IndentedItemDelegate(m_picker));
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
  // The 16 pixels leave room around the sample text, which is measured in the view's own font.
  const auto fit = [&](int column, const QString& sample) {
    m_view->setColumnWidth(column, metrics.horizontalAdvance(sample) + 16);
  };
  fit(kRegisterDate, "0000-00-00");
  fit(kRegisterOther, "Contrapartida larga");
  for (const int column : {kRegisterCharge, kRegisterCredit, kRegisterBalance}) fit(column, "-00.000.000,00");
  fit(kRegisterState, "Estado");
  fit(kRegisterId, "0000000");
  m_view->horizontalHeader()->setSectionResizeMode(kRegisterRemark, QHeaderView::Stretch);
  // The view would otherwise handle Space, Enter and Delete itself; eventFilter gets them first.
  m_view->installEventFilter(this);
  m_reconcile = new QPushButton("Conciliar…", this);
  m_new = new QPushButton("Nuevo", this);
  m_modify = new QPushButton("Modificar", this);
  m_delete = new QPushButton("Eliminar", this);
  // This is a plain window, not a QDialog, where buttons are autoDefault by themselves; without it
  // Enter would not press the focused button.
  for (QPushButton* button : {m_new, m_modify, m_delete, m_reconcile}) button->setAutoDefault(true);
  m_editor = new CTransactionEditorHost(m_db, *this, *this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Cuenta:", this));
  top->addWidget(m_picker, 1);
  top->addWidget(m_filter, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_summary, 1);
  for (QPushButton* button : {m_new, m_modify, m_delete, m_reconcile}) bottom->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_view, 1);
  layout->addLayout(bottom);
  resize(860, 520);

  // activated comes only from the user's choice, not from setCurrentIndex, so FillPicker can
  // refill the list during a read without starting another one.
  connect(m_picker, &QComboBox::activated, this, [this](int index) {
    ShowAccount(m_picker->itemData(index).toLongLong());
  });
  connect(m_filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == kRegisterState) ToggleState(index.row());
  });
  connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    if (m_model->IsComing(index.row())) {
      RegisterComing(index.row());
      return;
    }
    // A click on Estado has toggled the state already.
    if (index.column() != kRegisterState) m_modify->click();
  });
  connect(m_reconcile, &QPushButton::clicked, this, [this] { OnReconcile(); });
  connect(m_new, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
  // What the editor saved is shown selected; its rows the hub's news has moved already.
  connect(m_editor, &CTransactionEditorHost::saved, this, [this](std::int64_t id) {
    // The news of the save may only have queued a reload; it is done now, since the new row must
    // be in the model before it can be selected.
    if (m_stale) Reload();
    SelectTransaction(id);
  });
  // The editor found that its row no longer matches the file, so the list is read again too.
  connect(m_editor, &CTransactionEditorHost::staleRowFound, this, [this] { Reload(); });
}

void RegisterWindow::FillPicker() {
  m_picker->clear();
  std::vector<int> depth;
  for (const AccountTreeRow& row : LoadAccountTreeRows(m_db)) {
    // A parent has to come before its children, as its level is looked up in `depth`: a root gets
    // 0, its child 1, and a child of that one 2.
    const int level = row.parentIndex < 0 ? 0 : depth[static_cast<std::size_t>(row.parentIndex)] + 1;
    depth.push_back(level);
    m_picker->addItem(FromUtf8(row.name), QVariant::fromValue<qlonglong>(row.id));
    m_picker->setItemData(m_picker->count() - 1, level, IndentedItemDelegate::kLevelRole);
  }
  // An account that is not in the list gives -1, which leaves the picker with no choice shown.
  const int index = m_picker->findData(QVariant::fromValue<qlonglong>(m_register.Account()));
  m_picker->setCurrentIndex(index);
}

// Reads everything the window shows, in order of need: the register and the planned occurrences
// are loaded with the accounts, and the picker selects the register's account. Callers run
// ApplyFilter afterwards, as the model still holds indexes into the former rows.
void RegisterWindow::Read(std::int64_t account) {
  const bool read = GuardedAction(this, [&] {
    m_accounts.Reload(m_db);
    m_register.Load(m_db, m_accounts, account);
    ReadComing();
    FillPicker();
  });
  // Cleared after a failure too, so that the queued reload and the next activation do not repeat
  // the same failing read.
  m_stale = false;
  if (!read) {
    // A read that broke off may have left old and new data side by side; an empty register shows
    // neither.
    m_register = AccountRegister();
    m_planned.clear();
  }
}

void RegisterWindow::ShowAccount(std::int64_t account) {
  Read(account);
  ApplyFilter();
  // The newest real row selected; the ones to come in sight below it.
  m_view->scrollToBottom();
  if (m_model->RealRowCount() > 0) m_view->selectRow(m_model->RealRowCount() - 1);
  UpdateTitle();
}

// Runs a change of the register's rows, filters again and puts the scroll position and the
// selection back, which the model's reset loses. The selection is remembered by transaction ID,
// because the change can shift the indexes; if the row is gone or filtered out, nothing is
// selected again.
template <typename Change>
void RegisterWindow::KeepingView(Change&& change) {
  const std::optional<std::size_t> index = SelectedIndex();
  const std::optional<std::int64_t> selected =
      index ? std::optional(m_register.Rows()[*index].id) : std::nullopt;
  const int scroll = m_view->verticalScrollBar()->value();
  change();
  ApplyFilter();
  m_view->verticalScrollBar()->setValue(scroll);
  if (selected)
    if (const std::optional<int> row = m_model->RowOfId(*selected)) m_view->setCurrentIndex(m_model->index(*row, 0));
}

void RegisterWindow::Reload() {
  KeepingView([this] { Read(m_register.Account()); });
}

// The register's index of the current row. A scheduled row yields nothing, just like no row at
// all, so callers that must tell them apart ask ComingSelected first.
std::optional<std::size_t> RegisterWindow::SelectedIndex() const {
  const QModelIndex current = m_view->currentIndex();
  if (!current.isValid() || current.row() >= m_model->RealRowCount()) return std::nullopt;
  return m_model->RegisterIndex(current.row());
}

// Returns false, and leaves the selection alone, when the filter hides the transaction or the
// register does not hold it.
bool RegisterWindow::SelectTransaction(std::int64_t id) {
  const std::optional<int> row = m_model->RowOfId(id);
  if (!row) return false;
  m_view->setCurrentIndex(m_model->index(*row, 0));
  m_view->scrollTo(m_view->currentIndex());
  return true;
}

// Today is asked for at each read, so a window left open past midnight catches up at its next
// reload. Only the occurrences are kept here; ApplyFilter works out their rows and balances.
void RegisterWindow::ReadComing() { m_planned = ComingOccurrences(m_db, m_accounts, CalendarDay::Today()); }

// Rebuilds what the table shows from the data already in memory, without rereading the register.
// Typing in the filter, a full read and KeepingView all end here.
void RegisterWindow::ApplyFilter() {
  const std::string filter = ToUtf8(m_filter->text());
  // Their balance goes on from the last real row's, which a write may have moved.
  m_coming = ComingRowsOf(m_register, m_planned);
  // The model keeps the address of m_coming.rows, not a copy, so Show has to follow each new
  // m_coming at once: its old indexes would point into replaced rows.
  m_model->Show(m_register, m_accounts, FilterRegister(m_register, m_accounts, CurrentSeparators(), filter),
                &m_coming.rows, FilterRows(m_coming.rows, m_accounts, CurrentSeparators(), filter));
  UpdateSummary();
}

void RegisterWindow::UpdateTitle() {
  const Citemkey* account = m_accounts.Find(m_register.Account());
  setWindowTitle("Extracto — " + (account != nullptr ? FromUtf8(account->NAME) : QString()));
}

void RegisterWindow::UpdateSummary() {
  // A register with a problem shows its text in place of the balances, and cannot be reconciled.
  if (!m_register.Problem().empty()) {
    m_summary->setText(FromUtf8(m_register.Problem()));
    m_reconcile->setEnabled(false);
    return;
  }
  const NumberSeparators& separators = CurrentSeparators();
  QString text = "Saldo: " + FromUtf8(RegisterAmount(m_register.Balance().value_or(0.0), separators)) +
                 "    Conciliado: " + FromUtf8(RegisterAmount(m_register.ClearedBalance().value_or(0.0), separators));
  // Guarded apart from the balances: if the last reconciliation cannot be read, the summary still
  // appears, only without its date.
  GuardedAction(this, [&] {
    if (const std::optional<Reconciliation> last = LastReconciliation(m_db, m_register.Account()))
      text += "    Última conciliación: " + FromUtf8(ToFieldDate(last->date)).replace('-', '/');
  });
  m_summary->setText(text);
  // A folder's rows belong to its members: each is reconciled on its own.
  m_reconcile->setEnabled(!m_register.IsFolder() && m_register.Account() != 0);
}

// Moves a row's mark on to its next state, in the file first and then in memory, so the list does
// not show a state that was not written. Clicks on Estado and the Space key both come here.
void RegisterWindow::ToggleState(int row) {
  // A row to come is no transaction yet: nothing to mark.
  if (row < 0 || row >= m_model->RealRowCount()) return;
  const std::size_t index = m_model->RegisterIndex(row);
  // A copy, not a reference: the register's rows may be replaced while the question is open, and
  // the ID and the former state are needed after it.
  const RegisterRow shown = m_register.Rows()[index];
  EntryState next = ToggledState(shown.state);
  // A row closed by a finished reconciliation needs the user's consent, and goes back to Cleared,
  // not to unmarked.
  if (shown.state == EntryState::Reconciled) {
    if (!Prompt().AskYesNo(this, kReconciledRowQuestion)) return;
    next = EntryState::Cleared;
  }
  // Keeps FileChanged from taking this write for news and reading the register again; the row is
  // brought up to date below instead.
  m_writing = true;
  const bool written = GuardedAction(this, [&] { WriteState(m_db, shown.id, shown.member, shown.state, next); });
  m_writing = false;
  // A failed write may mean the list is out of date, so it is read again to show the state the
  // file really has.
  if (!written) {
    Reload();
    return;
  }
  m_register.SetState(shown.id, next);
  m_model->RowsChangedFrom(index);
  UpdateSummary();
}

// Handles the list's keys before the view does. Returning true ends the event there; other keys go
// on to the view, so arrows and paging work as usual.
bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_view || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as plain.
  // With Ctrl, Shift or Alt held the key is left to the view.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::eventFilter(watched, event);
  // The keys of the Transacciones page's list, and Space for the state.
  switch (key->key()) {
    case Qt::Key_Space:
      if (m_view->currentIndex().isValid()) ToggleState(m_view->currentIndex().row());
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Goes through the button, so the key, the double click and the button share one path, and a
      // disabled button would ignore them all.
      m_modify->click();
      return true;
    case Qt::Key_Delete:
      m_delete->click();
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void RegisterWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange is sent on losing the focus as well; only becoming active asks for changes.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReloadWhenShown();
}

// Another program's changes are asked for when the window becomes active,
// as the main window asks for its own.
void RegisterWindow::ReloadWhenShown() {
  // Polling can call FileChanged, which may set m_stale; the check after it then reloads now
  // instead of waiting for the queued call.
  m_db.hub().PollOutside();
  if (m_stale) Reload();
}

void RegisterWindow::FileChanged(const FileChange& change) {
  // A renamed or new account, or a new shortcut, reaches the editor's pickers.
  if (change.Touches(Table::Accounts) && m_editor->Created()) m_editor->MarkStale();
  // Comes after the editor has been told, which must learn of new accounts even while a reload is
  // already due here.
  if (m_writing || m_stale) return;
  // The tables this window's texts, balances, states and rows to come are drawn from; changes
  // elsewhere are passed over.
  const bool mine = change.Touches(Table::Dunro) || change.Touches(Table::Accounts) ||
                    change.Touches(Table::Currencies) || change.Touches(kStateTable) ||
                    change.Touches(kReconciledTable) || change.Touches(kScheduledDef);
  if (!mine) return;
  // The editors' saves are seen at once, so that the saved row can be shown.
  if (ApplyWrite(change)) return;
  m_stale = true;
  // Put off to the event loop, so that a burst of changes ends in one reload: once m_stale is set,
  // later ones return early. The flag is checked again because an action may have reloaded in the
  // meantime, and a closed window cancels the call, being its context.
  QTimer::singleShot(0, this, [this] {
    if (m_stale) Reload();
  });
}

// Brings the register up to date by rereading just the transactions written. Returns false when
// that does not fit, and FileChanged then queues a full reload.
bool RegisterWindow::ApplyWrite(const FileChange& change) {
  // Each moved row shifts and recounts the rows after it: an import of
  // thousands is read again in one go instead.
  constexpr std::size_t kMostRowsMoved = 64;
  // Row by row works only for a write whose rows are known, over a register that loaded without a
  // problem. A change naming 64 rows is still applied here; one naming 65 is read in full.
  if (change.origin != ChangeOrigin::Write || !m_register.Problem().empty() || change.rows.size() > kMostRowsMoved)
    return false;
  std::vector<std::int64_t> ids;
  for (const RowState& row : change.rows) {
    // A row of another table, such as an account, can alter more than single entries. The loop
    // leaves before the register is touched.
    if (!(row.table == Table::Dunro) && row.table.Name() != kReceivedTable) return false;
    // A transaction and its received amount come as two rows with one ID, which needs rereading
    // only once.
    if (std::find(ids.begin(), ids.end(), row.id) == ids.end()) ids.push_back(row.id);
  }
  // A failure halfway leaves some rows reread and others not; the full reload that follows
  // replaces them all.
  try {
    // The loop is inside the call, so filtering and repainting happen once for all the IDs.
    KeepingView([&] {
      for (const std::int64_t id : ids) m_register.Reread(m_db, id);
    });
  } catch (...) {
    // Read again in full, which tells what fails.
    return false;
  }
  return true;
}

// Remark suggestions come from m_remarkSource; without one the editor simply gets none.
std::vector<std::string> RegisterWindow::SuggestRemarks(std::string_view typed, std::size_t limit) {
  return m_remarkSource != nullptr ? m_remarkSource->SuggestRemarks(typed, limit) : std::vector<std::string>();
}

std::optional<JournalRow> RegisterWindow::LatestUseOfRemark(std::string_view remark) {
  return m_remarkSource != nullptr ? m_remarkSource->LatestUseOfRemark(remark) : std::nullopt;
}

CDlgInfoAdd* RegisterWindow::Editor() const { return m_editor->Editor(); }

void RegisterWindow::SetScheduleAction(std::function<void(const TransactionForm&, QWidget*)> action) {
  m_editor->SetScheduleAction(std::move(action));
}

void RegisterWindow::OnNew() {
  if (RefusedAsReadOnly(this, m_db)) return;
  // The register's own account is where a new transaction usually starts from.
  const Citemkey* account = m_accounts.Find(m_register.Account());
  // The name is what fills in the account; if the account is not found, the editor opens with it
  // blank.
  GuardedAction(this, [&] { m_editor->OpenNew(account != nullptr ? FromUtf8(account->NAME) : QString()); });
}

// Tells the user why a scheduled row cannot be changed here and returns true, so the caller has
// only to stop. For a real row, or none, it stays silent.
bool RegisterWindow::ComingSelected() {
  const QModelIndex current = m_view->currentIndex();
  if (!current.isValid() || !m_model->IsComing(current.row())) return false;
  Prompt().Tell(this, QStringLiteral("Es una transacción programada que aún no se ha registrado: se cambia en "
                                     "«Programadas…», en Transacciones."));
  return true;
}

// Turns a scheduled row into a real transaction once the user agrees, and selects it.
void RegisterWindow::RegisterComing(int row) {
  if (RefusedAsReadOnly(this, m_db)) return;
  // Copied, because a reload replaces m_coming, and the questions below come before its use.
  const PlannedOccurrence occurrence = m_coming.occurrences[m_model->ComingIndex(row)];
  // Occurrences are registered in their order: a later one waits for the first.
  if (!IsFirstOfItsTemplate(m_planned, occurrence)) {
    Prompt().Tell(this, QStringLiteral("Antes se registra la fecha anterior de esta transacción programada."));
    return;
  }
  const QString question = QStringLiteral("¿Registrar ahora la transacción programada del %1?")
                               .arg(FromUtf8(occurrence.date.FieldText()));
  if (!Prompt().AskYesNo(this, question)) return;
  GuardedAction(this, [&] {
    const RegistrationResult result = RegisterOccurrences(m_db, m_accounts, {OccurrenceChoice{occurrence, true}});
    // The new transaction has to be in the model before it can be selected; the queued reload
    // would come too late.
    if (m_stale) Reload();
    // A refusal is told after the reload, over a list that is already current.
    if (!result.refused.empty()) Prompt().Tell(this, FromUtf8(result.refused.front()));
    if (!result.newIds.empty()) SelectTransaction(result.newIds.front());
  });
}

// Reloads before telling, so that the message is true when it appears and the list behind it shows
// the current rows.
void RegisterWindow::ReportStaleRow(const std::string& text) {
  Reload();
  Prompt().Tell(this, FromUtf8(text) + QStringLiteral(" La lista se ha vuelto a cargar."));
}

void RegisterWindow::OnModify() {
  if (RefusedAsReadOnly(this, m_db)) return;
  // Asked before SelectedIndex, which would report a scheduled row as no row selected.
  if (ComingSelected()) return;
  const std::optional<std::size_t> index = SelectedIndex();
  if (!index) {
    Prompt().Tell(this, Tr(ids::kNoRowSelected));
    return;
  }
  GuardedAction(this, [&] {
    std::optional<ChosenRegisterRow> chosen;
    // Only a stale row is handled here, with a message of its own and a reload; other errors go on
    // to GuardedAction.
    try {
      chosen = ChooseRegisterRow(m_db, m_register, *index, CurrentSeparators());
    } catch (const StaleRowError& stale) {
      ReportStaleRow(stale.userText());
      return;
    }
    const std::string warning = ReconciledWarning(m_db, chosen->chosen.id);
    // An empty warning means there is nothing to ask, and the editor opens directly.
    if (!warning.empty() && !Prompt().AskYesNo(this, FromUtf8(warning))) return;
    m_editor->OpenModify(chosen->listed, std::move(chosen->chosen));
  });
}

void RegisterWindow::OnDelete() {
  if (RefusedAsReadOnly(this, m_db)) return;
  if (ComingSelected()) return;
  const std::optional<std::size_t> index = SelectedIndex();
  if (!index) {
    Prompt().Tell(this, Tr(ids::kNoRowSelected));
    return;
  }
  // Taken before the deletion, as the reload that follows leaves no current row to ask for its
  // place.
  const int row = m_view->currentIndex().row();
  GuardedAction(this, [&] {
    try {
      const ChosenRegisterRow chosen = ChooseRegisterRow(m_db, m_register, *index, CurrentSeparators());
      // The question says which transaction goes, and what its going does to
      // a finished reconciliation.
      QString question = Tr(ids::kConfirmDeleteRow) + QLatin1Char('\n') + FromUtf8(TransactionDeletionLine(chosen.listed));
      // Added to the same question, so the user answers once for the deletion and its effect on
      // the reconciliation.
      if (const std::string warning = ReconciledWarning(m_db, chosen.chosen.id); !warning.empty())
        question += QLatin1Char('\n') + FromUtf8(warning);
      if (!Prompt().AskYesNo(this, question)) return;
      // Inside the try as well: the row can go stale while the question is open, and that is
      // reported the same way.
      DeleteTransaction(m_db, chosen.chosen);
    } catch (const StaleRowError& stale) {
      ReportStaleRow(stale.userText());
      return;
    }
    // If the news of the deletion only queued a reload, it is done now, so the selection below is
    // made on the new rows.
    if (m_stale) Reload();
    // The row below moves up into the selection's place.
    const int rows = m_model->rowCount();
    if (rows > 0) {
      // Deleting the last of 10 rows, row 9, leaves 9, and min(9, 8) selects row 8. Rows to come
      // count as well, so one of them may take the place.
      m_view->setCurrentIndex(m_model->index(std::min(row, rows - 1), 0));
      m_view->scrollTo(m_view->currentIndex());
    }
  });
}

// exec returns when the dialog closes, which OnReconcile relies on to read Finished afterwards.
void RegisterWindow::RunReconcile(ReconcileDialog& dialog) { dialog.exec(); }

void RegisterWindow::OnReconcile() {
  const Citemkey* account = m_accounts.Find(m_register.Account());
  // Repeats the button's condition for folders, and covers an account that is no longer among
  // those loaded, whose name the dialog needs.
  if (account == nullptr || m_register.IsFolder()) return;
  ReconcileDialog dialog(m_db, m_register, account->NAME, this);
  RunReconcile(dialog);
  // A finished reconciliation changes the states of rows and the last date in the summary; a
  // cancelled one leaves the list as it is.
  if (dialog.Finished()) Reload();
}
