#include "transactions/ui/dunro_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

#include "data/number_separators.h"
#include "data/stale_row.h"
#include "data/write_notices.h"
#include "import/ui/statement_import.h"
#include "res/string_table.h"
#include "transactions/journal_layout.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/dlg_info_add.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/grid_redraw_pause.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/read_only_notice.h"
#include "widgets/ui/user_prompt.h"

namespace {

constexpr int kColumns = 6;
constexpr int kIdColumn = 5;
constexpr int kAmountColumn = 3;


QPushButton* MakeButton(const char* text, const char* id, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(id));
  // Enter on a focused button presses it; the page never has a default button.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

CDunroDlg::CDunroDlg(CppSQLite3DB& db, QWidget* parent) : QWidget(parent), m_db(db) {
  m_filterLabel = new QLabel(QStringLiteral("Filtro:"), this);
  m_filterLabel->setObjectName(QStringLiteral("1027"));
  m_filterEdit = new QLineEdit(this);
  m_filterEdit->setObjectName(QStringLiteral("1003"));
  m_grid = new CGrid(this);
  m_grid->SetExportName(QStringLiteral("transacciones.csv"));
  m_grid->setObjectName(QStringLiteral("1000"));
  m_newButton = MakeButton("Nuevo", "1002", this);
  m_modifyButton = MakeButton("Modificar", "1004", this);
  m_deleteButton = MakeButton("Eliminar", "1001", this);
  m_importButton = MakeButton("Importar…", "import", this);

  connect(m_filterEdit, &QLineEdit::textChanged, this, [this](const QString& text) { ApplyFilter(text); });
  connect(m_grid, &CGrid::selectionRowChanged, this, [this](int row) {
    if (!m_bDeleting) m_nSelRow = row;
  });
  // A header click reorders the rows; the filter's texts are then rebuilt from
  // the grid at the next keystroke. The page's own changes keep them in step.
  connect(m_grid->model(), &QAbstractItemModel::layoutChanged, this, [this] { m_bFilterStale = true; });
  connect(m_grid->model(), &QAbstractItemModel::modelReset, this, [this] { m_bFilterStale = true; });
  connect(m_newButton, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(m_modifyButton, &QPushButton::clicked, this, [this] { OnModify(); });
  connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_importButton, &QPushButton::clicked, this, [this] { OnImport(); });

  SetUpGrid();
  GuardedAction(this, [&] {
    ReloadAccountCache();
    ReloadList();
  });
  resize(534, 283);
  LayOut(width(), height());
}

CDunroDlg::~CDunroDlg() = default;

void CDunroDlg::SetUpGrid() {
  CGridRedrawPause redraw(*m_grid);
  m_grid->SetColumnCount(kColumns);
  m_grid->SetRowCount(1);
  const int headers[] = {ids::kColDate, ids::kColFrom, ids::kColTo, ids::kColAmount, ids::kColRemark};
  for (int column = 0; column < 5; ++column) m_grid->SetHeaderText(column, Tr(headers[column]));
  m_grid->SetHeaderText(kIdColumn, QStringLiteral("ID"));
  m_grid->SetColumnWidth(kIdColumn, 0);
}

void CDunroDlg::ReloadAccountCache() { m_accountCache.Reload(m_db); }

void CDunroDlg::ReloadList() {
  m_grid->SetRowCount(1);
  m_filter.Clear();
  {
    CGridRedrawPause redraw(*m_grid);
    std::vector<JournalRow> rows = LoadJournal(m_db, m_accountCache, CurrentSeparators());
    m_filter.Assign(rows);
    for (JournalRow& row : rows) {
      const int index = m_grid->AppendRow(
          {std::move(row.date), std::move(row.from), std::move(row.to), std::move(row.amount),
           std::move(row.remark), std::move(row.id)});
      m_grid->SetItemRightAligned(index, kAmountColumn, true);
    }
  }
  m_bFilterStale = false;
}

void CDunroDlg::PutRow(PutRowMode mode, const QString& date, const QString& from, const QString& to,
                       const QString& amount, const QString& remark, const QString& id) {
  const QStringList texts{date, from, to, amount, remark, id};
  const JournalRow row{ToUtf8(date), ToUtf8(from), ToUtf8(to), ToUtf8(amount), ToUtf8(remark), ToUtf8(id)};
  if (mode == PutRowMode::Append) {
    const int index = m_grid->AppendRow(texts);
    m_grid->SetItemRightAligned(index, kAmountColumn, true);
    m_filter.Append(row);
    return;
  }
  // The list may have been reloaded while the editor was open: the row is found
  // again by its ID, and a transaction no longer listed comes back at the end.
  int target = m_nSelRow;
  if (!IsDataRow(target, m_grid->GetRowCount()) || m_grid->GetItemText(target, kIdColumn) != id) target = RowOf(id);
  if (target == 0) {
    PutRow(PutRowMode::Append, date, from, to, amount, remark, id);
    return;
  }
  for (int column = 0; column < kColumns; ++column) m_grid->SetItemText(target, column, texts[column]);
  m_filter.Replace(static_cast<size_t>(target - 1), JournalFilter::TextsOf(row));
  m_grid->viewport()->update();
}

void CDunroDlg::ShowTransactions(const std::vector<std::int64_t>& ids) {
  std::unordered_map<std::string, int> rowOfId;
  for (int row = 1; row < m_grid->GetRowCount(); ++row) rowOfId.emplace(m_grid->GetItemTextUtf8(row, kIdColumn), row);
  std::vector<int> gone;
  int shown = 0;
  {
    CGridRedrawPause redraw(*m_grid);
    for (const std::int64_t id : ids) {
      const std::optional<JournalRow> row = LoadJournalRow(m_db, m_accountCache, CurrentSeparators(), id);
      const auto listed = rowOfId.find(std::to_string(id));
      if (!row) {
        if (listed != rowOfId.end()) gone.push_back(listed->second);
        continue;
      }
      const std::vector<std::string> texts{row->date, row->from, row->to, row->amount, row->remark, row->id};
      if (listed != rowOfId.end()) {
        shown = listed->second;
        for (int column = 0; column < kColumns; ++column)
          m_grid->SetItemText(shown, column, FromUtf8(texts[static_cast<size_t>(column)]));
      } else {
        shown = m_grid->AppendRow(texts);
        m_grid->SetItemRightAligned(shown, kAmountColumn, true);
      }
    }
    // From the bottom up, so the rows still to go keep their numbers.
    std::sort(gone.rbegin(), gone.rend());
    m_bDeleting = true;
    for (const int row : gone) {
      m_grid->DeleteRow(row);
      if (row < shown) --shown;
    }
    m_bDeleting = false;
  }
  // Rebuilt from the grid at the next keystroke.
  m_bFilterStale = true;
  if (shown > 0) {
    m_grid->SelectRow(shown);
    m_grid->scrollTo(m_grid->model()->index(shown - 1, 0));
  }
  m_nSelRow = m_grid->GetSelectedRow();
}

int CDunroDlg::RowOf(const QString& idText) const {
  const std::string id = ToUtf8(idText);
  for (int row = 1; row < m_grid->GetRowCount(); ++row)
    if (m_grid->GetItemTextUtf8(row, kIdColumn) == id) return row;
  return 0;
}

JournalRow CDunroDlg::ListRow(int row) const {
  const auto cell = [&](int column) { return m_grid->GetItemTextUtf8(row, column); };
  return {cell(0), cell(1), cell(2), cell(kAmountColumn), cell(4), cell(kIdColumn)};
}

void CDunroDlg::ReloadAfterStaleRow(const QString& idText) {
  GuardedAction(this, [&] {
    ReloadList();
    // The selection follows the transaction, so that no other row is taken for it.
    m_nSelRow = 0;
    if (const int row = RowOf(idText); row != 0) m_grid->SelectRow(row);
  });
}

void CDunroDlg::ApplyFilter(const QString& text) {
  if (m_bFilterStale || m_filter.size() + 1 != static_cast<size_t>(m_grid->GetRowCount())) RebuildFilterFromGrid();
  CGridRedrawPause redraw(*m_grid);
  m_grid->SetRowsHidden(m_filter.HiddenRows(ToUtf8(text)));
}

void CDunroDlg::RebuildFilterFromGrid() {
  m_filter.Clear();
  const int rows = m_grid->GetRowCount();
  m_filter.Reserve(static_cast<size_t>(rows));
  for (int row = 1; row < rows; ++row) {
    JournalFilter::RowTexts texts;
    for (int column = 0; column < kColumns; ++column) texts[column] = m_grid->GetItemTextUtf8(row, column);
    m_filter.Append(texts);
  }
  m_bFilterStale = false;
}

void CDunroDlg::OnNew() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] {
    if (!m_bEditorCreated) {
      CreateEditor();
      m_editor->m_bModify = false;
      CreateEditorWindow();
    } else {
      m_editor->m_bModify = false;
      RefreshStaleEditor();
    }
    m_editor->ResetForNew();
    ShowEditor();
  });
}

void CDunroDlg::OnModify() {
  if (RefusedAsReadOnly(this, m_db)) return;
  if (!IsDataRow(m_nSelRow, m_grid->GetRowCount())) {
    Prompt().Tell(this, Tr(ids::kNoRowSelected));
    return;
  }
  GuardedAction(this, [&] {
    const auto cell = [&](int column) { return m_grid->GetItemText(m_nSelRow, column); };
    std::optional<ChosenTransaction> chosen;
    try {
      chosen = ChooseTransaction(m_db, ListRow(m_nSelRow), m_accountCache, CurrentSeparators());
    } catch (const StaleRowError& stale) {
      const QString id = cell(kIdColumn);
      Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar."));
      ReloadAfterStaleRow(id);
      return;
    }
    const bool created = m_bEditorCreated;
    if (!created) CreateEditor();
    m_editor->m_bModify = true;
    if (created) RefreshStaleEditor();
    m_editor->SetFromRow(cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), std::move(*chosen));
    if (created)
      m_editor->FillFromRow();
    else
      CreateEditorWindow();
    ShowEditor();
  });
}

void CDunroDlg::OnImport() {
  if (RefusedAsReadOnly(this, m_db)) return;
  // The imported rows join the list as new ones do, at its end.
  GuardedAction(this, [&] {
    const std::vector<std::int64_t> ids = RunStatementImport(m_db, this);
    if (!ids.empty()) ShowTransactions(ids);
  });
}

void CDunroDlg::OnDelete() {
  if (RefusedAsReadOnly(this, m_db)) return;
  if (!IsDataRow(m_nSelRow, m_grid->GetRowCount())) {
    Prompt().Tell(this, Tr(ids::kNoRowSelected));
    return;
  }
  if (!Prompt().AskYesNo(this, Tr(ids::kConfirmDeleteRow))) return;
  GuardedAction(this, [&] {
    const QString idText = m_grid->GetItemText(m_nSelRow, kIdColumn);
    try {
      const ChosenTransaction chosen = ChooseTransaction(m_db, ListRow(m_nSelRow), m_accountCache, CurrentSeparators());
      const std::optional<TransactionMove> deleted = ReadTransactionMove(m_db, chosen.id);
      DeleteTransaction(m_db, chosen);
      NoteTransactionWritten(m_db, deleted, std::nullopt);
    } catch (const StaleRowError& stale) {
      Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar."));
      ReloadAfterStaleRow(idText);
      return;
    }
    // The row below moves up into the selection's place; m_nSelRow stays.
    const bool filterWasStale = m_bFilterStale;
    m_bDeleting = true;
    {
      CGridRedrawPause redraw(*m_grid);
      m_grid->DeleteRow(m_nSelRow);
    }
    m_bDeleting = false;
    m_filter.Remove(static_cast<size_t>(m_nSelRow - 1));
    m_bFilterStale = filterWasStale;
  });
  m_bDeleting = false;
}

void CDunroDlg::CreateEditor() {
  m_editor = std::make_unique<CDlgInfoAdd>(m_db, *this);
  m_bEditorCreated = true;
  m_bEditorStale = false;
}

void CDunroDlg::CreateEditorWindow() {
  // Until its first load succeeds the editor counts as stale, so a database
  // error here is repaired at its next opening.
  m_bEditorStale = true;
  m_editor->Create();
  m_bEditorStale = false;
}

void CDunroDlg::RefreshStaleEditor() {
  if (!m_bEditorStale) return;
  m_editor->LoadShortcuts();
  m_editor->LoadAccountTree();
  m_bEditorStale = false;
}

void CDunroDlg::ShowEditor() {
  ShowEditorAboveMain();
  window()->setEnabled(false);
  if (window() != this) window()->installEventFilter(this);
}

void CDunroDlg::ShowEditorAboveMain() {
  // The editor must stay above the main window it stands for while that is
  // disabled, also once the main window keeps above all others (after a restore
  // from the tray); otherwise it would be out of sight and leave no way on.
  const bool onTop = window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (m_editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
    m_editor->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  m_editor->winId();
  if (QWindow* own = m_editor->windowHandle(); own && window()->windowHandle())
    own->setTransientParent(window()->windowHandle());
  m_editor->setWindowState(m_editor->windowState() & ~Qt::WindowMinimized);
  m_editor->show();
  m_editor->raise();
  m_editor->activateWindow();
}

bool CDunroDlg::EditorShown() const { return m_editor && m_editor->isVisible(); }

void CDunroDlg::BringEditorBack() {
  if (!EditorShown() || !window()->isVisible() || window()->isMinimized()) return;
  ShowEditorAboveMain();
}

bool CDunroDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window() || !EditorShown()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Close:
      // The window stands disabled for the editor; closing it would end the
      // program with the editor's entries unsaved.
      event->ignore();
      return true;
    case QEvent::Show:
    case QEvent::WindowStateChange:
      // The window manager minimises the editor with its main window; restored
      // from the tray, the main window would stay disabled with no editor in sight.
      QMetaObject::invokeMethod(this, [this] { BringEditorBack(); }, Qt::QueuedConnection);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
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
