// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/dunro_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <unordered_map>


#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/stale_row.h"
#include "res/string_table.h"
#include "transactions/journal_layout.h"
#include "transactions/journal_load.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/journal_filter_runner.h"
#include "transactions/ui/journal_loader.h"
#include "transactions/ui/journal_model.h"
#include "transactions/ui/transaction_editor_host.h"
#include "widgets/ui/after_first_paint.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/grid_redraw_pause.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/list_keys.h"
#include "widgets/ui/page_refresh.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/read_only_notice.h"
#include "widgets/ui/user_prompt.h"

namespace {

constexpr int kColumns = 6;
constexpr int kIdColumn = 5;
constexpr int kAmountColumn = 3;
// More rows than any window shows at once.
constexpr std::size_t kFirstScreenful = 200;
// The rest of the journal is read by then even when the page is never painted
// (a window started in the tray).
constexpr int kLoadAtTheLatestMs = 300;


QPushButton* MakeButton(const char* text, const char* id, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(id));
  // Enter on a focused button presses it; the page never has a default button.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

CDunroDlg::CDunroDlg(CppSQLite3DB& db, const CAccountCache& accounts, QWidget* parent, JournalStart start)
    : QWidget(parent), m_db(db), m_accounts(accounts), m_currency(db) {
  m_filterLabel = new QLabel(QStringLiteral("Filtro:"), this);
  m_filterLabel->setObjectName(QStringLiteral("1027"));
  m_filterEdit = new QLineEdit(this);
  m_filterEdit->setObjectName(QStringLiteral("1003"));
  auto model = std::make_unique<CJournalModel>();
  m_model = model.get();
  m_grid = new CGrid(std::move(model), this);
  m_filterRunner = std::make_unique<CJournalFilterRunner>(
      [this]() -> const JournalStore& { return m_model->Store(); },
      [this](JournalMatches matches) { m_grid->ChangeRows([&] { m_model->ApplyMatches(std::move(matches)); }); });
  // What the filter shows comes before any other change of the rows, as typed.
  m_model->SetBeforeChange([this] { m_filterRunner->Finish(); });
  m_grid->SetExportName(QStringLiteral("transacciones.csv"));
  m_grid->setObjectName(QStringLiteral("1000"));
  m_newButton = MakeButton("Nuevo", "1002", this);
  m_modifyButton = MakeButton("Modificar", "1004", this);
  m_deleteButton = MakeButton("Eliminar", "1001", this);
  m_importButton = MakeButton("Importar…", "import", this);
  m_scheduledButton = MakeButton("Programadas…", "scheduled", this);
  m_scheduledButton->hide();

  connect(m_filterEdit, &QLineEdit::textChanged, this, [this](const QString& text) { ApplyFilter(text); });
  connect(m_grid, &CGrid::selectionRowChanged, this, [this](int row) {
    if (!m_bDeleting) m_nSelRow = row;
  });
  connect(m_newButton, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(m_modifyButton, &QPushButton::clicked, this, [this] { OnModify(); });
  connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_importButton, &QPushButton::clicked, this, [this] { OnImport(); });
  new CListKeys(m_grid, m_modifyButton, m_deleteButton);
  // Ctrl+F from anywhere on the page goes to the filter, its text ready to be typed over.
  auto* find = new QShortcut(QKeySequence::Find, this);
  find->setContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, this, [this] {
    m_filterEdit->setFocus(Qt::ShortcutFocusReason);
    m_filterEdit->selectAll();
  });
  connect(m_scheduledButton, &QPushButton::clicked, this, [this] {
    if (m_planning.openScheduled) m_planning.openScheduled(window());
  });
  m_editor = new CTransactionEditorHost(m_db, *this, *this);
  // The editor says what it did; the page shows the row by its ID, as it does
  // an undone or imported one.
  connect(m_editor, &CTransactionEditorHost::saved, this, [this](std::int64_t id) {
    GuardedAction(this, [&] {
      ShowTransactions({id});
      NoteRemark(m_nSelRow);  // the remark is offered from now on
    });
  });
  connect(m_editor, &CTransactionEditorHost::staleRowFound, this, [this] { ReloadAfterStaleRow(); });

  SetUpGrid();
  GuardedAction(this, [&] {
    if (start == JournalStart::Progressive && !m_db.fileName().empty())
      StartProgressiveLoad();
    else
      ReloadList();
  });
  resize(534, 283);
  // The buttons side by side up to the last one, and a few rows of the list
  // between them and the filter.
  const PageRect last = LayoutJournalPage(1000, 400)->buttonScheduled;
  setMinimumSize(last.x + last.width + 5, 180);
  LayOut(width(), height());
  // Another program's transactions show on screen within a second or so, and
  // every row names its accounts anew after any change of them (the account
  // cache has heard it first: it subscribed before the pages). The program's
  // own transactions are shown row by row by whoever wrote them.
  new CPageRefresh(
      m_db.hub(), *this, [](const FileChange& change) { return change.Touches(Table::Accounts); },
      [this] { ReloadKeepingView(); });
}

CDunroDlg::~CDunroDlg() {
  StopProgressiveLoad();
  m_model->SetBeforeChange(nullptr);
}

void CDunroDlg::SetUpGrid() {
  CGridRedrawPause redraw(*m_grid);
  m_grid->SetColumnCount(kColumns);
  m_grid->SetRowCount(1);
  const int headers[] = {ids::kColDate, ids::kColFrom, ids::kColTo, ids::kColAmount, ids::kColRemark};
  for (int column = 0; column < 5; ++column) m_grid->SetHeaderText(column, Tr(headers[column]));
  m_grid->SetHeaderText(kIdColumn, QStringLiteral("ID"));
  m_grid->SetColumnWidth(kIdColumn, 0);
}

void CDunroDlg::ReloadList() {
  StopProgressiveLoad();
  const std::optional<std::int64_t> selected = SelectedId();
  const bool atEnd = ScrolledToEnd();
  // The old rows go before the new ones are read, so that the two never take
  // memory together.
  m_grid->SetRowCount(1);
  m_currency.ReadStarted();
  std::unique_ptr<JournalStore> rows = LoadJournalStore(m_db, m_accounts, CurrentSeparators());
  m_grid->ChangeRows([&] { m_model->SetStore(std::move(rows)); });
  m_currency.ReadFinished();
  m_remarks.reset();
  // The filter still reads its text: the rows it shows are the ones it finds.
  if (!m_filterEdit->text().isEmpty()) {
    m_filterRunner->Request(ToUtf8(m_filterEdit->text()));
    m_filterRunner->Finish();
  }
  if (!selected || !SelectTransaction(*selected)) {
    m_grid->SelectRow(0);
    m_nSelRow = 0;
    if (atEnd) m_grid->scrollToBottom();
  }
}

std::optional<std::int64_t> CDunroDlg::SelectedId() const {
  if (!IsDataRow(m_nSelRow, m_grid->GetRowCount())) return std::nullopt;
  return m_model->Store().IdOf(static_cast<std::size_t>(m_nSelRow - 1));
}

bool CDunroDlg::SelectTransaction(std::int64_t id) {
  const std::optional<std::size_t> row = m_model->Store().RowOfId(id);
  if (!row || m_model->Store().Hidden(*row)) return false;
  m_grid->SelectRow(static_cast<int>(*row) + 1);
  if (m_grid->currentIndex().isValid()) m_grid->scrollTo(m_grid->currentIndex());
  m_nSelRow = m_grid->GetSelectedRow();
  return true;
}

bool CDunroDlg::ScrolledToEnd() const {
  const QScrollBar* bar = m_grid->verticalScrollBar();
  return bar->value() == bar->maximum();
}

void CDunroDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shownOnce) return;
  m_shownOnce = true;
  // The list opens on its newest transactions, at its end in date order. The
  // view sets its scroll range once laid out.
  m_grid->scrollToBottom();
  QMetaObject::invokeMethod(
      this, [this] { if (m_grid->GetSelectedRow() == 0) m_grid->scrollToBottom(); }, Qt::QueuedConnection);
}

void CDunroDlg::ReloadKeepingView() {
  const int scroll = m_grid->verticalScrollBar()->value();
  const bool atEnd = ScrolledToEnd();
  if (m_editor->Created()) m_editor->MarkStale();
  // The reload keeps the filter and the selected transaction.
  ReloadList();
  // At the end, the new rows come into sight there; elsewhere the view stays put.
  if (atEnd)
    m_grid->scrollToBottom();
  else
    m_grid->verticalScrollBar()->setValue(scroll);
}

void CDunroDlg::StartProgressiveLoad() {
  m_grid->SetRowCount(1);
  m_currency.ReadStarted();
  std::unique_ptr<JournalStore> head = LoadJournalTail(m_db, m_accounts, CurrentSeparators(), kFirstScreenful);
  const bool complete = head->size() < kFirstScreenful;
  m_grid->ChangeRows([&] { m_model->SetStore(std::move(head)); });
  m_remarks.reset();
  if (complete) {
    m_currency.ReadFinished();
    return;
  }
  // What the user changes meanwhile is made again on the rows read.
  m_model->StartRecording();
  // The rest is read once the newest rows are on screen: read beside them, it
  // made their reading and painting slower the longer the journal.
  m_loaderDue = std::make_unique<CAfterFirstPaint>(*m_grid->viewport(), [this] {
    m_loaderDue.release()->deleteLater();
    StartLoader();
  }, kLoadAtTheLatestMs);
}

void CDunroDlg::StartLoader() {
  m_loader = std::make_unique<CJournalLoader>(
      m_db.fileName(), m_db.fileEncoding(), m_accounts, CurrentSeparators(),
      [this](std::unique_ptr<JournalStore> rows) { FinishProgressiveLoad(std::move(rows)); },
      [this] {
        // The second connection could not read; this one reads it all now.
        m_model->StopRecording();
        DropLoader();
        ReadAllOnOwnConnection();
      },
      this);
}

void CDunroDlg::ReadAllOnOwnConnection() {
  // Inside SQLite's callback of a statement of this connection (a long
  // statistics run repainting the window) no statement can start: later.
  if (m_db.inCallback()) {
    QTimer::singleShot(50, this, [this] { ReadAllOnOwnConnection(); });
    return;
  }
  GuardedAction(this, [&] { ReloadList(); });
}

// The loader is inside the callback that got here: it goes once control is
// back in the event loop, not under the callback's feet.
void CDunroDlg::DropLoader() {
  if (m_loader) m_loader.release()->deleteLater();
}

void CDunroDlg::FinishProgressiveLoad(std::unique_ptr<JournalStore> rows) {
  DropLoader();
  m_model->StopRecording().Replay(*rows);
  // The selected transaction keeps its selection in the longer list.
  const std::optional<std::int64_t> selectedId =
      IsDataRow(m_nSelRow, m_grid->GetRowCount()) ? m_model->Store().IdOf(static_cast<std::size_t>(m_nSelRow - 1))
                                                  : std::nullopt;
  const bool hadSelection = m_grid->GetSelectedRow() != 0;
  const bool atEnd = ScrolledToEnd();
  m_grid->ChangeRows([&] { m_model->SetStore(std::move(rows)); });
  m_currency.ReadFinished();
  m_remarks.reset();
  // The newest rows stay in sight when the user had not scrolled away from them.
  if (atEnd && !hadSelection) m_grid->scrollToBottom();
  if (!selectedId) return;
  const std::optional<std::size_t> row = m_model->Store().RowOfId(*selectedId);
  if (!row) return;
  if (hadSelection) {
    m_grid->SelectRow(static_cast<int>(*row) + 1);
    if (m_grid->currentIndex().isValid()) m_grid->scrollTo(m_grid->currentIndex());
  } else {
    m_nSelRow = static_cast<int>(*row) + 1;
  }
}

void CDunroDlg::StopProgressiveLoad() {
  if (!m_loader && !m_loaderDue) return;
  m_loaderDue.reset();
  m_loader.reset();
  m_model->StopRecording();
}

bool CDunroDlg::ListLoading() const { return m_loader != nullptr || m_loaderDue != nullptr; }

const JournalStore* CDunroDlg::CurrentStore() {
  if (ListLoading()) return nullptr;
  return m_currency.Current(m_model->Store()) ? &m_model->Store() : nullptr;
}

std::optional<JournalEntry> CDunroDlg::RowEntry(int row) const {
  if (!IsDataRow(row, m_grid->GetRowCount())) return std::nullopt;
  return m_model->Store().Entry(static_cast<std::size_t>(row - 1));
}

void CDunroDlg::ShowTransactions(const std::vector<std::int64_t>& ids) {
  std::vector<int> gone;
  std::vector<std::int64_t> shown;
  {
    CGridRedrawPause redraw(*m_grid);
    // Found before any row is added at the end or goes; those keep the others' numbers.
    std::vector<std::optional<std::size_t>> rows = m_model->Store().RowsOfIds(ids);
    std::unordered_map<std::int64_t, std::size_t> added;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::optional<JournalEntry> entry = LoadJournalEntry(m_db, ids[i]);
      std::optional<std::size_t> listed = rows[i];
      if (const auto again = added.find(ids[i]); again != added.end()) listed = again->second;
      if (!entry) {
        if (listed) gone.push_back(static_cast<int>(*listed) + 1);
        continue;
      }
      const std::string from = AccountListName(m_accounts, entry->from);
      const std::string to = AccountListName(m_accounts, entry->to);
      shown.push_back(ids[i]);
      if (m_remarks) m_remarks->Put(entry->remark, entry->date, entry->id, entry->from, entry->to, entry->amount);
      if (listed) {
        m_model->ReplaceEntry(static_cast<int>(*listed), *entry, from, to);
      } else {
        m_grid->ChangeRows([&] { m_model->AppendEntry(*entry, from, to); });
        added[ids[i]] = static_cast<std::size_t>(m_grid->GetRowCount() - 2);
      }
    }
    // All at once: a branch of thousands of transactions goes in one pass.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    std::vector<int> dataRows;
    for (const int row : gone) dataRows.push_back(row - 1);
    m_bDeleting = true;
    m_grid->ChangeRows([&] { m_model->RemoveRows(dataRows); });
    m_bDeleting = false;
    PlaceRows(shown);
  }
  // The last one still there is selected and in sight.
  for (auto last = shown.rbegin(); last != shown.rend(); ++last)
    if (m_model->Store().RowOfId(*last)) {
      SelectTransaction(*last);
      break;
    }
  m_nSelRow = m_grid->GetSelectedRow();
}

void CDunroDlg::PlaceRows(const std::vector<std::int64_t>& ids) {
  // One by one each costs a look-up over the list; an import of many is put
  // in place by one sort, which keeps rows of equal texts in their order.
  constexpr std::size_t kOneByOne = 16;
  if (ids.size() > kOneByOne) {
    m_grid->ChangeRows([&] { m_model->SortRows(m_model->OrderColumn(), m_model->OrderAscending(), -1); });
    return;
  }
  for (const std::int64_t id : ids)
    if (const std::optional<std::size_t> row = m_model->Store().RowOfId(id))
      m_grid->ChangeRows([&] { m_model->PlaceRow(static_cast<int>(*row)); });
}

JournalRow CDunroDlg::ListRow(int row) const {
  const auto cell = [&](int column) { return m_grid->GetItemTextUtf8(row, column); };
  return {cell(0), cell(1), cell(2), cell(kAmountColumn), cell(4), cell(kIdColumn)};
}

void CDunroDlg::ReloadAfterStaleRow() {
  GuardedAction(this, [&] {
    ReloadList();
    // The ID may now name another transaction: the user chooses again.
    m_grid->SelectRow(0);
    m_nSelRow = 0;
  });
}

void CDunroDlg::NoteRemark(int row) {
  if (!m_remarks || !IsDataRow(row, m_grid->GetRowCount())) return;
  const JournalEntry entry = m_model->Store().Entry(static_cast<std::size_t>(row - 1));
  m_remarks->Put(entry.remark, entry.date, entry.id, entry.from, entry.to, entry.amount);
}

std::vector<std::string> CDunroDlg::SuggestRemarks(std::string_view typed, std::size_t limit) {
  if (!m_remarks) m_remarks = IndexRemarks(m_model->Store());
  std::vector<std::string> remarks;
  for (const RemarkUse* use : m_remarks->Suggest(typed, limit)) remarks.push_back(use->remark);
  return remarks;
}

std::optional<JournalRow> CDunroDlg::LatestUseOfRemark(std::string_view remark) {
  if (!m_remarks) m_remarks = IndexRemarks(m_model->Store());
  const RemarkUse* use = m_remarks->Latest(remark);
  if (use == nullptr) return std::nullopt;
  return JournalListRow({use->id, use->date, use->from, use->to, use->amount, use->remark}, m_accounts,
                        CurrentSeparators());
}

void CDunroDlg::ApplyFilter(const QString& text) { m_filterRunner->Request(ToUtf8(text)); }

bool CDunroDlg::FilterBusy() const { return m_filterRunner->Busy(); }

void CDunroDlg::OnNew() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] { m_editor->OpenNew(); });
}

void CDunroDlg::OnModify() {
  if (RefusedAsReadOnly(this, m_db)) return;
  if (!IsDataRow(m_nSelRow, m_grid->GetRowCount())) {
    Prompt().Tell(this, Tr(ids::kNoRowSelected));
    return;
  }
  GuardedAction(this, [&] {
    const JournalRow row = ListRow(m_nSelRow);
    std::optional<ChosenTransaction> chosen;
    try {
      chosen = ChooseTransaction(m_db, row, m_accounts, CurrentSeparators());
    } catch (const StaleRowError& stale) {
      ReloadAfterStaleRow();
      Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar."));
      return;
    }
    const std::string warning = m_changeWarning ? m_changeWarning(chosen->id) : std::string();
    if (!warning.empty() && !Prompt().AskYesNo(this, FromUtf8(warning))) return;
    m_editor->OpenModify(row, std::move(*chosen));
  });
}

void CDunroDlg::OnImport() {
  if (RefusedAsReadOnly(this, m_db)) return;
  // The imported rows join the list as new ones do, each in its place.
  GuardedAction(this, [&] {
    if (!m_import) return;
    const QScopedValueRollback writing(m_writing, true);
    const std::vector<std::int64_t> ids = m_import(this);
    if (!ids.empty()) ShowTransactions(ids);
  });
}

void CDunroDlg::OnDelete() {
  if (RefusedAsReadOnly(this, m_db)) return;
  if (!IsDataRow(m_nSelRow, m_grid->GetRowCount())) {
    Prompt().Tell(this, Tr(ids::kNoRowSelected));
    return;
  }
  // The question says which transaction goes, and what its going does to a
  // finished reconciliation.
  QString question =
      Tr(ids::kConfirmDeleteRow) + QLatin1Char('\n') + FromUtf8(TransactionDeletionLine(ListRow(m_nSelRow)));
  std::string warning;
  if (m_changeWarning && !GuardedAction(this, [&] { warning = m_changeWarning(*SelectedId()); })) return;
  if (!warning.empty()) question += QLatin1Char('\n') + FromUtf8(warning);
  if (!Prompt().AskYesNo(this, question)) return;
  GuardedAction(this, [&] {
    try {
      const ChosenTransaction chosen = ChooseTransaction(m_db, ListRow(m_nSelRow), m_accounts, CurrentSeparators());
      const QScopedValueRollback writing(m_writing, true);
      DeleteTransaction(m_db, chosen);
    } catch (const StaleRowError& stale) {
      ReloadAfterStaleRow();
      Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar."));
      return;
    }
    // The row below moves up into the selection's place; m_nSelRow stays.
    m_bDeleting = true;
    {
      CGridRedrawPause redraw(*m_grid);
      m_grid->DeleteRow(m_nSelRow);
    }
    m_bDeleting = false;
  });
  m_bDeleting = false;
}

void CDunroDlg::SetChangeWarning(ChangeWarning warning) { m_changeWarning = std::move(warning); }

void CDunroDlg::SetPlanningActions(PlanningActions actions) {
  m_planning = std::move(actions);
  m_scheduledButton->setVisible(static_cast<bool>(m_planning.openScheduled));
  // Room for the fifth button.
  if (m_planning.openScheduled) setMinimumWidth(std::max(minimumWidth(), 540));
  m_editor->SetScheduleAction(m_planning.schedule);
}

void CDunroDlg::LayOut(int cx, int cy) {
  const std::optional<JournalLayout> layout = LayoutJournalPage(cx, cy);
  if (!layout) return;
  const auto place = [](QWidget* widget, const PageRect& r) { widget->setGeometry(r.x, r.y, r.width, r.height); };
  place(m_filterLabel, layout->label);
  place(m_filterEdit, layout->filter);
  place(m_grid, layout->grid);
  place(m_newButton, layout->buttonNew);
  place(m_modifyButton, layout->buttonModify);
  place(m_deleteButton, layout->buttonDelete);
  place(m_importButton, layout->buttonImport);
  place(m_scheduledButton, layout->buttonScheduled);
  const std::array<int, 6> widths = JournalColumnWidths(cx);
  for (int column = 0; column < kColumns; ++column)
    if (widths[column] >= 0) m_grid->SetColumnWidth(column, widths[column]);
}

void CDunroDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut(width(), height());
}

void CDunroDlg::keyPressEvent(QKeyEvent* event) {
  // Escape, and Enter that no focused button took, stop here: they must not
  // press a button or close the window the page sits in.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
