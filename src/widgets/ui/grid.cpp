// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/grid.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

#include "res/ui/fonts.h"
#include "data/number_separators.h"
#include "widgets/ui/grid_header.h"
#include "widgets/ui/grid_model.h"
#include "widgets/ui/list_menu_actions.h"
#include "widgets/ui/grid_rows.h"
#include "widgets/ui/grid_text.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"
#include "widgets/ui/wait_indicator.h"

namespace {

// "Tahoma" is rarely installed on Linux; the program's header font has the stand-in.
QString HeaderFontFamily() { return HeaderFont().family(); }

}  // namespace

CGrid::CGrid(QWidget* parent) : CGrid(std::make_unique<CGridModel>(), parent) {}

// Takes ownership of the model, which must not be null: the methods use it unchecked.
CGrid::CGrid(std::unique_ptr<CGridRows> model, QWidget* parent) : QTableView(parent), m_model(std::move(model)) {
  setHorizontalHeader(new CGridHeader(this));
  setModel(m_model.get());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setSortingEnabled(false);  // our own byte-wise sort runs on header clicks
  setWordWrap(false);
  setCornerButtonEnabled(false);

  // Uniform row heights keep 100,000 rows cheap to lay out.
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // The fixed height follows the font: a font 13 pixels high gives rows of 19.
  rows->setDefaultSectionSize(fontMetrics().height() + 6);

  StyleHeader();
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CGrid::OnHeaderClicked);
  // Must follow setModel, which creates the selection model this connects to; another setModel
  // would bring a new one without the connection.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { OnCurrentRowChanged(current); });
}

// Members are destroyed before the QTableView base, so the view has to let go of the model before
// m_model deletes it.
CGrid::~CGrid() { setModel(nullptr); }

void CGrid::StyleHeader() {
  QHeaderView* header = horizontalHeader();
  QFont font(HeaderFontFamily());
  font.setPixelSize(11);
  font.setBold(true);
  header->setFont(font);
  header->setHighlightSections(false);
  header->setSectionsClickable(true);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The font is named here as well because a font in a style sheet takes precedence over one given
  // by setFont.
  header->setStyleSheet(QStringLiteral(
                            "QHeaderView::section { background-color: rgb(100, 130, 209); color: white;"
                            " font-family: \"%1\"; font-size: 11px; font-weight: bold;"
                            " padding: 2px 4px; border: none; border-right: 1px solid rgb(80, 105, 180); }")
                            .arg(font.family()));
}

void CGrid::SetColumnCount(int columns) {
  KeepSelection([&] { m_model->SetColumnCount(columns); });
  // m_columnWidths needs one entry for each model column before ApplyColumnWidths runs, since that
  // loop indexes it by the model's count. New columns start at -1 and so keep the view's default
  // width.
  m_columnWidths.resize(static_cast<size_t>(m_model->ColumnCount()), -1);
  ApplyColumnWidths();
  ApplyHiddenFlags();
}

int CGrid::GetColumnCount() const { return m_model->ColumnCount(); }

void CGrid::SetRowCount(int rows) {
  // The count includes the header, so 5 leaves four data rows, while 1, 0 and negative values all
  // leave none.
  KeepSelection([&] { m_model->SetStoredRowCount(std::max(rows, 1) - 1); });
  // Emptied for a reload: the rows that follow come in their own order, so no
  // sort arrow is left standing and the next click sorts ascending again.
  if (rows <= 1) {
    m_sortColumn = -1;
    m_sortAscending = true;
    horizontalHeader()->setSortIndicatorShown(false);
  }
}

int CGrid::GetRowCount() const { return m_model->StoredRowCount() + 1; }

void CGrid::SetHeaderText(int column, const QString& text) { m_model->SetHeaderText(column, text); }

QString CGrid::GetHeaderText(int column) const { return m_model->HeaderText(column); }

void CGrid::SetColumnWidth(int column, int pixels) {
  if (column < 0 || column >= GetColumnCount()) return;
  // Negative widths become 0, which hides the column; -1 therefore stays reserved for columns that
  // were not given a width.
  m_columnWidths[static_cast<size_t>(column)] = std::max(pixels, 0);
  ApplyColumnWidths();
}

int CGrid::GetColumnWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  // Reports what the view has now, which can differ from the stored width after the user drags a
  // border.
  return isColumnHidden(column) ? 0 : columnWidth(column);
}

void CGrid::ApplyColumnWidths() {
  for (int column = 0; column < GetColumnCount(); ++column) {
    const int width = m_columnWidths[static_cast<size_t>(column)];
    if (width < 0) continue;
    // A zero-width section would still catch clicks on its border; hiding it does not.
    setColumnHidden(column, width == 0);
    if (width > 0) setColumnWidth(column, width);
  }
}

int CGrid::AppendRow(const QStringList& texts) {
  std::vector<std::string> cells;
  cells.reserve(static_cast<size_t>(texts.size()));
  for (const QString& text : texts) cells.push_back(ToUtf8(text));
  return AppendRow(std::move(cells));
}

int CGrid::AppendRow(std::vector<std::string> utf8Texts) {
  int row = 0;
  KeepSelection([&] { row = m_model->AppendRow(std::move(utf8Texts)); });
  return row + 1;
}

void CGrid::SetItemText(int row, int column, const QString& text) {
  // Row 0, the header, becomes -1 here, which CGridModel treats as no valid cell and ignores.
  m_model->SetText(row - 1, column, ToUtf8(text));
}

QString CGrid::GetItemText(int row, int column) const { return FromUtf8(m_model->Text(row - 1, column)); }

std::string CGrid::GetItemTextUtf8(int row, int column) const { return m_model->Text(row - 1, column); }

void CGrid::SetItemRightAligned(int row, int column, bool right) {
  m_model->SetRightAligned(row - 1, column, right);
}

bool CGrid::IsItemRightAligned(int row, int column) const { return m_model->IsRightAligned(row - 1, column); }

// The selection keeps its number, not its contents: with row 3 selected, deleting row 3 selects
// the row that moved up into its place. If the deleted row was the last one, nothing stays
// selected. No signal is sent in either case, so a page that needs the new contents must read them
// itself.
void CGrid::DeleteRow(int row) {
  KeepSelection([&] { m_model->RemoveRow(row - 1); });
}

void CGrid::SetRowHidden(int row, bool hidden) {
  const int modelRow = row - 1;
  // The flag accessors of CGridModel index the rows without a check, so the range has to be tested
  // here.
  if (modelRow < 0 || modelRow >= m_model->StoredRowCount()) return;
  m_model->SetHiddenFlag(modelRow, hidden);
  // There are two ways of hiding. A model that keeps hidden rows in the view leaves it to the view
  // to hide the section; any other model leaves the row out and announces that itself, which can
  // shift view rows, hence KeepSelection.
  if (!m_model->KeepsHiddenRowsInView()) {
    if (!m_model->HasPendingChanges()) KeepSelection([&] { m_model->AnnounceHiddenFlags(); });
    return;
  }
  // Rows the view has not been told about get their state when they are announced.
  if (!m_model->HasPendingChanges()) QTableView::setRowHidden(modelRow, hidden);
}

bool CGrid::IsRowHidden(int row) const {
  const int modelRow = row - 1;
  if (modelRow < 0 || modelRow >= m_model->StoredRowCount()) return false;
  return m_model->HiddenFlag(modelRow);
}

void CGrid::SetRowsHidden(const std::vector<bool>& hidden) {
  // A vector shorter than the list leaves the remaining rows as they were; surplus entries are
  // ignored.
  const int rows = std::min(m_model->StoredRowCount(), static_cast<int>(hidden.size()));
  for (int row = 0; row < rows; ++row) m_model->SetHiddenFlag(row, hidden[static_cast<size_t>(row)]);
  if (m_model->HasPendingChanges()) return;
  if (m_model->KeepsHiddenRowsInView()) ApplyHiddenFlags();
  else KeepSelection([&] { m_model->AnnounceHiddenFlags(); });
}

void CGrid::ApplyHiddenFlags() {
  if (!m_model->KeepsHiddenRowsInView()) return;
  // With updates off the header skips its per-section repaint bookkeeping, which
  // is what makes a pass over 100,000 rows cheap; only changed rows are touched.
  const bool wasEnabled = updatesEnabled();
  // Updates may already be off, as when SetRedraw calls this; they are turned on again below only
  // if they were on at entry, so the caller's single repaint is not split.
  if (wasEnabled) setUpdatesEnabled(false);
  QHeaderView* header = verticalHeader();
  // The header counts the rows the view was told about, which can differ from the stored ones
  // while changes are pending.
  const int rows = std::min(m_model->StoredRowCount(), header->count());
  for (int row = 0; row < rows; ++row) {
    const bool hidden = m_model->HiddenFlag(row);
    if (header->isSectionHidden(row) != hidden) header->setSectionHidden(row, hidden);
  }
  if (wasEnabled) setUpdatesEnabled(true);
}

void CGrid::SetRedraw(bool on) {
  if (!on) {
    setUpdatesEnabled(false);
    m_model->SetDeferred(true);
    return;
  }
  if (m_model->IsDeferred()) {
    // Has to be read before deferred mode ends, because publishing clears the pending state.
    const bool reset = m_model->HasPendingChanges();
    KeepSelection([&] { m_model->SetDeferred(false); });
    // Rows may have been sorted, added or removed meanwhile, and the view hides by position, so
    // its hidden sections are matched to the flags again.
    if (reset) ApplyHiddenFlags();
  }
  setUpdatesEnabled(true);
  viewport()->update();
}

void CGrid::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= GetColumnCount()) return;
  m_sortColumn = column;
  m_sortAscending = ascending;
  // The selection goes with its row, not with its place: after the sort it
  // still marks the same transaction, and the page is told where that is now.
  const int selected = m_rowAfterPublish > 0 ? m_rowAfterPublish : GetSelectedRow();
  // Silences the signals that the reset and the restored selection would cause; the one below is
  // emitted directly, with the final row.
  ++m_silent;
  // The model takes and returns data rows from 0, with -1 for none, so no selection goes in as -1
  // and comes out as 0. If row 5 is selected and sorts to the second place, 4 goes in, 1 comes
  // back and followed is 2.
  const int followed = m_model->SortRows(column, ascending, selected - 1) + 1;
  if (m_model->HasPendingChanges()) {
    // The view still shows the old order, so the new place is kept for KeepSelection to use when
    // the rows are published.
    m_rowAfterPublish = followed;
  } else {
    ApplyHiddenFlags();
    RestoreSelection(followed);
  }
  --m_silent;
  if (followed != selected) emit selectionRowChanged(followed);
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CGrid::OnHeaderClicked(int column) {
  // A second click on the same column turns the order round, while another column starts
  // ascending. m_sortColumn is -1 before the first sort, so that one is ascending too.
  const bool ascending = column == m_sortColumn ? !m_sortAscending : true;
  SortByColumn(column, ascending);
}

int CGrid::GetSelectedRow() const {
  const QModelIndex current = selectionModel()->currentIndex();
  // A current cell alone does not count as a selection; its row must be selected as well.
  // Otherwise the answer is the row selected but left out of the view, or 0.
  if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), QModelIndex())) return m_unseenSelection;
  return m_model->DataRowOf(current.row()) + 1;
}

void CGrid::SelectRow(int row) {
  const int dataRow = row - 1;
  // Data rows and view rows differ when the model leaves hidden rows out; ViewRowOf gives a
  // negative number for such a row.
  const int viewRow = dataRow >= 0 && dataRow < m_model->StoredRowCount() ? m_model->ViewRowOf(dataRow) : -1;
  if (viewRow < 0 || viewRow >= m_model->rowCount()) {
    // Tells a stored row that the view leaves out, which stays selected unseen, from a row number
    // that does not exist, which clears the selection.
    const bool unseen = viewRow < 0 && dataRow >= 0 && dataRow < m_model->StoredRowCount();
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // Set only after the current index is cleared, since OnCurrentRowChanged, called by that step
    // unless silenced, resets this field to 0.
    m_unseenSelection = unseen ? row : 0;
    if (unseen && m_silent == 0) emit selectionRowChanged(row);
    return;
  }
  m_unseenSelection = 0;
  selectionModel()->setCurrentIndex(m_model->index(viewRow, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CGrid::RestoreSelection(int row) {
  ++m_silent;
  // A number past the end, as after rows were removed, ends with no selection instead of moving to
  // the last row.
  if (row <= 0 || row >= GetRowCount()) SelectRow(0);
  else SelectRow(row);
  --m_silent;
}

template <typename Change>
void CGrid::KeepSelection(Change&& change) {
  // A sort while deferred has already said where the selected row went.
  const int selected = m_rowAfterPublish > 0 ? m_rowAfterPublish : GetSelectedRow();
  // A counter and not a flag, because RestoreSelection raises it again inside this function and
  // the signals must stay silent until the outermost call is done.
  ++m_silent;
  change();
  // While deferred the view still shows the old rows; the selection is put back
  // when they are announced. A row the view left out may be back in it now.
  if (!m_model->HasPendingChanges()) {
    // Restoring is skipped when the same visible row is still selected. An unseen row is always
    // tried again because it may now be shown, and so is a row moved by a deferred sort, since the
    // view did not follow it.
    if (selected != GetSelectedRow() || m_unseenSelection != 0 || m_rowAfterPublish > 0) RestoreSelection(selected);
    m_rowAfterPublish = 0;
  }
  --m_silent;
}

void CGrid::ChangeRows(const std::function<void()>& change) { KeepSelection(change); }

void CGrid::OnCurrentRowChanged(const QModelIndex& current) {
  if (m_silent > 0) return;
  m_unseenSelection = 0;
  emit selectionRowChanged(current.isValid() ? m_model->DataRowOf(current.row()) + 1 : 0);
}

void CGrid::CopySelectedRow() {
  const QModelIndex current = selectionModel()->currentIndex();
  // A row selected but left out of the view has no current index, so it is not copied.
  if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), current.parent())) return;
  const GridText text(*this);
  QGuiApplication::clipboard()->setText(
      FromUtf8(text.RowText(current.row(), TableTextKind::Clipboard, CurrentSeparators())));
}

namespace {

// Long lists take a second or more: they show their progress and can be stopped.
constexpr size_t kRowsWorthAWait = 20000;

// Runs `work` with a wait showing `what` when there are enough rows.
template <typename Work>
auto WithWait(QWidget* parent, const GridText& text, const QString& what, Work&& work) {
  // Short lists get an empty progress object and no wait window.
  if (text.Rows().size() < kRowsWorthAWait) return work(GridTextProgress{});
  const std::unique_ptr<WaitIndicator> wait =
      Prompt().StartWait(parent, what.arg(QLocale().toString(static_cast<qlonglong>(text.Rows().size()))));
  // Returning false asks the work to stop. The callback holds `wait` by reference, so `work` must
  // not keep it after returning.
  return work([&wait](size_t done, size_t total) {
    wait->SetProgress(static_cast<qint64>(done), static_cast<qint64>(total));
    return !wait->StopRequested();
  });
}

}  // namespace

void CGrid::CopyAll() {
  const GridText text(*this);
  const std::optional<std::string> copied =
      WithWait(this, text, QStringLiteral("Copiando %1 filas…"), [&](const GridTextProgress& progress) {
        return text.AllText(TableTextKind::Clipboard, CurrentSeparators(), progress);
      });
  // Without a result the clipboard keeps what it held.
  if (copied) QGuiApplication::clipboard()->setText(FromUtf8(*copied));
}

void CGrid::ExportCsv() {
  const FileChooser chooser{QStringLiteral("Exportar a CSV"), m_exportName,
                            {QStringLiteral("Archivos CSV (*.csv)"), QStringLiteral("Todos los archivos (*)")},
                            QStringLiteral("csv")};
  const QString path = Prompt().ChooseSaveFile(this, chooser);
  // An empty path means no file was chosen, so nothing is built or written.
  if (path.isEmpty()) return;
  const GridText text(*this);
  const QString failure =
      WithWait(this, text, QStringLiteral("Exportando %1 filas…"), [&](const GridTextProgress& progress) {
        return text.WriteCsv(path, CurrentSeparators(), progress);
      });
  if (!failure.isEmpty()) Prompt().Tell(this, failure);
}

QMenu* CGrid::CreateContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(QStringLiteral("Copiar"), this, &CGrid::CopySelectedRow);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(selectionModel()->hasSelection());
  menu->addAction(QStringLiteral("Copiar todo"), this, &CGrid::CopyAll);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Exportar a CSV…"), this, &CGrid::ExportCsv);
  AddWindowListActions(*menu, *this);
  return menu;
}

void CGrid::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse press before it has already selected the row under the pointer.
  QMenu* menu = CreateContextMenu();
  QPoint at = event->globalPos();
  // Opened from the keyboard, the menu belongs at the current cell, not at the pointer; without a
  // visible cell it opens at the viewport's top left corner.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const QRect current = visualRect(currentIndex());
    at = viewport()->mapToGlobal(current.isValid() ? current.center() : QPoint(0, 0));
  }
  menu->exec(at);
  // exec returns only once the menu has closed. The grid is the menu's parent, so without this
  // each opened menu would live as long as the grid.
  delete menu;
  event->accept();
}

void CGrid::keyPressEvent(QKeyEvent* event) {
  // The view's own Ctrl+C would copy one cell.
  if (event->matches(QKeySequence::Copy)) {
    CopySelectedRow();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
