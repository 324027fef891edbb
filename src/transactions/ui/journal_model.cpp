// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/journal_model.h"

#include <algorithm>

#include "transactions/journal_sort.h"
#include "widgets/ui/qt_text.h"

// Shows a JournalStore to a Qt view and carries out the edits made to its rows. Callers name data
// rows, which are positions in the store; ViewRowOf and DataRowOf translate between these and the
// rows the view sees. An edit typically runs the before-change hook, checks its arguments, changes
// the store, adds to a running recording and announces the result. While deferred, row
// announcements just leave a pending mark, which SetDeferred(false) turns into a single reset.
CJournalModel::CJournalModel(QObject* parent) : CGridRows(parent), m_store(std::make_unique<JournalStore>()) {}

CJournalModel::~CJournalModel() = default;

// Gives the count last announced, not the store's: Qt expects the count to change only between a
// begin and an end call, and while deferred the store may already differ.
int CJournalModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_announcedRows; }

bool CJournalModel::ValidCell(int row, int column) const {
  return row >= 0 && row < StoredRowCount() && column >= 0 && column < m_columns;
}

QVariant CJournalModel::data(const QModelIndex& index, int role) const {
  // While deferred the view may ask for rows that are gone.
  if (!index.isValid() || index.row() >= static_cast<int>(m_store->ShownCount())) return {};
  // The view's row number skips hidden rows: with data row 0 hidden, view row 0 is data row 1.
  const int row = static_cast<int>(m_store->ShownRow(static_cast<std::size_t>(index.row())));
  if (!ValidCell(row, index.column())) return {};
  if (role == Qt::DisplayRole) {
    std::string scratch;
    return FromUtf8(m_store->TextView(static_cast<std::size_t>(row), index.column(), scratch));
  }
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment horizontal =
        m_store->RightAligned(static_cast<std::size_t>(row), index.column()) ? Qt::AlignRight : Qt::AlignLeft;
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
  }
  return {};
}

void CJournalModel::Announce() {
  if (m_deferred) {
    m_pending = true;
    return;
  }
  beginResetModel();
  // Taken between begin and end, so that the view reads the new count when endResetModel() makes
  // it start over.
  m_announcedRows = static_cast<int>(m_store->ShownCount());
  m_pending = false;
  endResetModel();
}

void CJournalModel::AnnounceRowChanged(int row) {
  if (m_deferred) {
    m_pending = true;
    return;
  }
  const int viewRow = ViewRowOf(row);
  // A hidden row gives -1 and has nothing to redraw. Without columns the last index would be
  // column -1, which is invalid.
  if (viewRow < 0 || viewRow >= m_announcedRows || m_columns == 0) return;
  emit dataChanged(index(viewRow, 0), index(viewRow, m_columns - 1));
}

void CJournalModel::SetColumnCount(int columns) {
  BeforeChange();
  m_columns = std::clamp(columns, 0, static_cast<int>(kJournalColumnCount));
  ResizeHeaders(m_columns);
  const bool deferred = m_deferred;
  m_deferred = false;  // the columns are announced at once, as the plain grid does
  Announce();
  // The forced announcement also cleared the pending mark, so row changes deferred until now went
  // out with it; ending the deferral resets again only if more follow.
  m_deferred = deferred;
}

void CJournalModel::SetStoredRowCount(int rows) {
  BeforeChange();
  // Emptied for a reload: the rows that come are in date order.
  if (rows <= 0) {
    m_orderColumn = kJournalDate;
    m_orderAscending = true;
  }
  // Checked after the order is reset, so emptying a list that is already empty still returns it to
  // date order.
  if (rows == StoredRowCount()) return;
  m_store->Resize(static_cast<std::size_t>(std::max(rows, 0)));
  if (m_recording) m_recording->RecordResize(m_store->size());
  Announce();
}

// Returns the new row's data row, also while deferred: with 3 rows stored before, it is 3.
int CJournalModel::AppendRow(std::vector<std::string> texts) {
  AppendTexts(texts, 0, 0);
  return StoredRowCount() - 1;
}

// `append` must add exactly one shown row, because the view is told of one: with 5 rows announced,
// the new one is inserted at 5 and the count becomes 6.
template <class Append>
void CJournalModel::AppendBy(Append append) {
  BeforeChange();
  if (m_deferred) {
    append();
    m_pending = true;
  } else {
    // A new row is shown whatever the filter: it goes at the end of the view.
    beginInsertRows(QModelIndex(), m_announcedRows, m_announcedRows);
    append();
    m_announcedRows = static_cast<int>(m_store->ShownCount());
    endInsertRows();
  }
  RecordPut(StoredRowCount() - 1, std::nullopt, true);
}

void CJournalModel::AppendTexts(const std::vector<std::string>& texts, std::int64_t fromId, std::int64_t toId) {
  AppendBy([&] { m_store->AppendTexts(texts, fromId, toId); });
}

void CJournalModel::AppendEntry(const JournalEntry& entry, std::string_view fromName, std::string_view toName) {
  AppendBy([&] { m_store->Append(entry, fromName, toName); });
}

// Call this once the store holds the new content: the recording is handed the store and a row
// number, not the texts.
void CJournalModel::RecordPut(int row, std::optional<std::int64_t> idBefore, bool appended) {
  if (!m_recording) return;
  // A changed row that had no ID number cannot be found again; nothing to record.
  if (!appended && !idBefore) return;
  m_recording->RecordPut(*m_store, static_cast<std::size_t>(row), appended ? std::nullopt : idBefore);
}

// The ID is read first because the change may give the row another one: a row turned from ID 7
// into ID 9 is recorded under 7, the ID by which it can be found. The caller checks `row`.
template <class Change>
void CJournalModel::ChangeInPlace(int row, Change change) {
  const std::optional<std::int64_t> idBefore = m_store->IdOf(static_cast<std::size_t>(row));
  change(static_cast<std::size_t>(row));
  RecordPut(row, idBefore, false);
  AnnounceRowChanged(row);
}

void CJournalModel::ReplaceEntry(int row, const JournalEntry& entry, std::string_view fromName,
                                 std::string_view toName) {
  BeforeChange();
  if (row < 0 || row >= StoredRowCount()) return;
  ChangeInPlace(row, [&](std::size_t at) { m_store->Replace(at, entry, fromName, toName); });
}

void CJournalModel::ReplaceTexts(int row, const std::vector<std::string>& texts, std::int64_t fromId,
                                 std::int64_t toId) {
  BeforeChange();
  if (row < 0 || row >= StoredRowCount()) return;
  ChangeInPlace(row, [&](std::size_t at) { m_store->ReplaceTexts(at, texts, fromId, toId); });
}

void CJournalModel::SetText(int row, int column, std::string text) {
  BeforeChange();
  if (!ValidCell(row, column)) return;
  ChangeInPlace(row, [&](std::size_t at) { m_store->SetText(at, column, text); });
}

// Takes a data row, so hidden rows can be read too. A cell out of range gives the same empty
// string as an empty cell.
std::string CJournalModel::Text(int row, int column) const {
  if (!ValidCell(row, column)) return {};
  return m_store->Text(static_cast<std::size_t>(row), column);
}

void CJournalModel::SetRightAligned(int row, int column, bool right) {
  BeforeChange();
  if (!ValidCell(row, column)) return;
  m_store->SetRightAligned(static_cast<std::size_t>(row), column, right);
  RecordPut(row, m_store->IdOf(static_cast<std::size_t>(row)), false);
  AnnounceRowChanged(row);
}

bool CJournalModel::IsRightAligned(int row, int column) const {
  return ValidCell(row, column) && m_store->RightAligned(static_cast<std::size_t>(row), column);
}

void CJournalModel::RemoveRow(int row) {
  BeforeChange();
  if (row < 0 || row >= StoredRowCount()) return;
  // The ID and the view row are both looked up before the removal; afterwards the same number
  // would mean the next row.
  if (m_recording)
    if (const std::optional<std::int64_t> id = m_store->IdOf(static_cast<std::size_t>(row)))
      m_recording->RecordRemove(*id);
  const int viewRow = ViewRowOf(row);
  if (m_deferred || viewRow < 0 || viewRow >= m_announcedRows) {
    // A hidden row was never in the view; the view rows stay as they are.
    m_store->Remove(static_cast<std::size_t>(row));
    if (m_deferred) m_pending = true;
    return;
  }
  beginRemoveRows(QModelIndex(), viewRow, viewRow);
  m_store->Remove(static_cast<std::size_t>(row));
  m_announcedRows = static_cast<int>(m_store->ShownCount());
  endRemoveRows();
}

// Nothing is removed until the loop ends, so all numbers refer to the rows as they were on entry:
// {2, 3} takes out the original rows 2 and 3.
void CJournalModel::RemoveRows(const std::vector<int>& rows) {
  BeforeChange();
  std::vector<std::size_t> valid;
  for (const int row : rows) {
    if (row < 0 || row >= StoredRowCount()) continue;
    valid.push_back(static_cast<std::size_t>(row));
    if (m_recording)
      if (const std::optional<std::int64_t> id = m_store->IdOf(static_cast<std::size_t>(row)))
        m_recording->RecordRemove(*id);
  }
  if (valid.empty()) return;
  m_store->RemoveRows(std::move(valid));
  Announce();
}

// Changes the flag without telling the view. AnnounceHiddenFlags() follows once a batch of flags
// is set, so that the batch costs one reset.
void CJournalModel::SetHiddenFlag(int row, bool hidden) {
  BeforeChange();
  if (row < 0 || row >= StoredRowCount()) return;
  m_store->SetHidden(static_cast<std::size_t>(row), hidden);
  if (m_recording)
    if (const std::optional<std::int64_t> id = m_store->IdOf(static_cast<std::size_t>(row)))
      m_recording->RecordHidden(*id, hidden);
}

bool CJournalModel::HiddenFlag(int row) const {
  return row >= 0 && row < StoredRowCount() && m_store->Hidden(static_cast<std::size_t>(row));
}

// Returns the data row where `follow` ends up, or -1 if it named no row. With an unknown column or
// fewer than two rows nothing moves and `follow` comes back as it is.
int CJournalModel::SortRows(int column, bool ascending, int follow) {
  BeforeChange();
  if (follow < 0 || follow >= StoredRowCount()) follow = -1;
  if (column < 0 || column >= m_columns) return follow;
  // Recorded even when there is nothing to move yet: the rows still to come are sorted.
  if (m_recording) m_recording->RecordSort(column, ascending);
  m_orderColumn = column;
  m_orderAscending = ascending;
  if (m_store->size() < 2) return follow;
  std::vector<std::uint32_t> order = SortedRows(*m_store, column, ascending);
  int followed = -1;
  if (follow >= 0) {
    // order[i] is the old row that moves to place i: with order {2, 0, 1}, old row 0 is followed
    // to 1. The search comes before Reorder, which takes the vector over.
    const auto found = std::find(order.begin(), order.end(), static_cast<std::uint32_t>(follow));
    if (found != order.end()) followed = static_cast<int>(found - order.begin());
  }
  m_store->Reorder(std::move(order));
  Announce();
  return followed;
}

int CJournalModel::PlaceRow(int row) {
  BeforeChange();
  if (row < 0 || row >= StoredRowCount()) return row;
  const std::size_t from = static_cast<std::size_t>(row);
  const std::size_t to = SortedPlace(*m_store, from, m_orderColumn, m_orderAscending);
  if (to == from) return row;
  // Recorded by ID and before the move, after which `from` may name another row.
  if (m_recording)
    if (const std::optional<std::int64_t> id = m_store->IdOf(from))
      m_recording->RecordPlace(*id, m_orderColumn, m_orderAscending);
  m_store->MoveRow(from, to);
  Announce();
  return static_cast<int>(to);
}

// Calls do not nest: one false ends any number of trues. The flag is cleared before Announce(),
// which would otherwise just mark the change pending again.
void CJournalModel::SetDeferred(bool deferred) {
  if (deferred == m_deferred) return;
  m_deferred = deferred;
  if (!deferred && m_pending) Announce();
}

int CJournalModel::ViewRowOf(int row) const {
  if (row < 0) return -1;
  const std::optional<std::size_t> shown = m_store->ShownIndex(static_cast<std::size_t>(row));
  return shown ? static_cast<int>(*shown) : -1;
}

// A view row out of range comes back unchanged, so -1 stays -1.
int CJournalModel::DataRowOf(int viewRow) const {
  if (viewRow < 0 || viewRow >= static_cast<int>(m_store->ShownCount())) return viewRow;
  return static_cast<int>(m_store->ShownRow(static_cast<std::size_t>(viewRow)));
}

void CJournalModel::SetStore(std::unique_ptr<JournalStore> store) {
  BeforeChange();
  // A null store is replaced by an empty one, since the other methods use m_store without checking
  // it.
  m_store = store ? std::move(store) : std::make_unique<JournalStore>();
  Announce();
}

std::unique_ptr<JournalStore> CJournalModel::TakeStore() {
  BeforeChange();
  std::unique_ptr<JournalStore> taken = std::exchange(m_store, std::make_unique<JournalStore>());
  Announce();
  return taken;
}

bool CJournalModel::ApplyMatches(JournalMatches matches) {
  // Copied before `matches` is moved away; the filter is recorded only once the store has accepted
  // it.
  std::string needle = matches.needle;
  const bool all = matches.all;
  if (!m_store->ApplyMatches(std::move(matches))) return false;
  if (m_recording) m_recording->RecordFilter(std::move(needle), all);
  Announce();
  return true;
}

// The flag keeps a hook that itself changes rows from being called again from within.
void CJournalModel::BeforeChange() {
  if (!m_beforeChange || m_inBeforeChange) return;
  m_inBeforeChange = true;
  m_beforeChange();
  m_inBeforeChange = false;
}

// Starting again while recording drops the edits kept so far.
void CJournalModel::StartRecording() { m_recording.emplace(); }

JournalEdits CJournalModel::StopRecording() {
  JournalEdits edits = m_recording ? std::move(*m_recording) : JournalEdits();
  // A moved-from optional still holds a value, so without the reset later changes would go on
  // being recorded.
  m_recording.reset();
  return edits;
}
