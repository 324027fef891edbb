// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/grid_model.h"

#include <algorithm>
#include <numeric>

#include "widgets/ui/qt_text.h"

namespace {

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

// Right alignment is kept as one bit per column.
constexpr int kMaxAlignedColumns = 64;

}  // namespace

CGridModel::CGridModel(QObject* parent) : CGridRows(parent) {}

int CGridModel::rowCount(const QModelIndex& parent) const {
  // Gives the announced count, not the stored one, so the view's idea of the table holds while
  // changes wait. Rows have no children, hence 0 under a valid parent.
  return parent.isValid() ? 0 : m_announcedRows;
}

QVariant CGridModel::data(const QModelIndex& index, int role) const {
  // While deferred the view may ask for rows that no longer exist.
  if (!index.isValid() || !ValidCell(index.row(), index.column())) return {};
  if (role == Qt::DisplayRole) return FromUtf8(TextRef(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment horizontal =
        IsRightAligned(index.row(), index.column()) ? Qt::AlignRight : Qt::AlignLeft;
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
  }
  return {};
}

bool CGridModel::ValidCell(int row, int column) const {
  return row >= 0 && row < StoredRowCount() && column >= 0 && column < m_columns;
}

void CGridModel::SetColumnCount(int columns) {
  columns = std::max(columns, 0);
  beginResetModel();
  m_columns = columns;
  ResizeHeaders(columns);
  for (Row& row : m_rows) row.cells.resize(static_cast<size_t>(columns));
  // This reset is sent even while deferred and shows the view the rows as stored, so earlier
  // pending changes are announced with it and nothing is left to publish.
  m_announcedRows = StoredRowCount();
  m_pending = false;
  endResetModel();
}

void CGridModel::SetStoredRowCount(int rows) {
  rows = std::max(rows, 0);
  const int current = StoredRowCount();
  if (rows == current) return;
  if (m_deferred) {
    m_rows.resize(static_cast<size_t>(rows), Row{std::vector<std::string>(static_cast<size_t>(m_columns)), 0, false});
    m_pending = true;
    return;
  }
  if (rows < current) {
    // Qt takes the first and last row, both inclusive: cutting 10 rows to 7 removes rows 7 to 9.
    beginRemoveRows(QModelIndex(), rows, current - 1);
    m_rows.resize(static_cast<size_t>(rows));
    m_announcedRows = rows;
    endRemoveRows();
  } else {
    beginInsertRows(QModelIndex(), current, rows - 1);
    m_rows.resize(static_cast<size_t>(rows), Row{std::vector<std::string>(static_cast<size_t>(m_columns)), 0, false});
    m_announcedRows = rows;
    endInsertRows();
  }
}

int CGridModel::AppendRow(std::vector<std::string> texts) {
  texts.resize(static_cast<size_t>(m_columns));
  const int row = StoredRowCount();
  if (m_deferred) {
    m_rows.push_back(Row{std::move(texts), 0, false});
    m_pending = true;
    return row;
  }
  beginInsertRows(QModelIndex(), row, row);
  m_rows.push_back(Row{std::move(texts), 0, false});
  m_announcedRows = StoredRowCount();
  endInsertRows();
  return row;
}

void CGridModel::SetText(int row, int column, std::string text) {
  if (!ValidCell(row, column)) return;
  m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = std::move(text);
  if (m_deferred) {
    m_pending = true;
    return;
  }
  const QModelIndex cell = index(row, column);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

// The reference points into m_rows and holds only until the rows or the text change. A cell out of
// range gives the shared empty string.
const std::string& CGridModel::TextRef(int row, int column) const {
  if (!ValidCell(row, column)) return EmptyText();
  return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

void CGridModel::SetRightAligned(int row, int column, bool right) {
  // Columns from 64 on stay left-aligned; shifting a 64-bit value that far would be undefined.
  if (!ValidCell(row, column) || column >= kMaxAlignedColumns) return;
  uint64_t& mask = m_rows[static_cast<size_t>(row)].rightAligned;
  const uint64_t bit = uint64_t{1} << column;
  // For column 3 the bit is 8: setting turns it on, clearing masks it out, and the other columns
  // keep theirs.
  mask = right ? (mask | bit) : (mask & ~bit);
  if (m_deferred) {
    m_pending = true;
    return;
  }
  const QModelIndex cell = index(row, column);
  emit dataChanged(cell, cell, {Qt::TextAlignmentRole});
}

bool CGridModel::IsRightAligned(int row, int column) const {
  if (!ValidCell(row, column) || column >= kMaxAlignedColumns) return false;
  return (m_rows[static_cast<size_t>(row)].rightAligned >> column) & 1U;
}

void CGridModel::RemoveRow(int row) {
  if (row < 0 || row >= StoredRowCount()) return;
  if (m_deferred) {
    m_rows.erase(m_rows.begin() + row);
    m_pending = true;
    return;
  }
  beginRemoveRows(QModelIndex(), row, row);
  m_rows.erase(m_rows.begin() + row);
  m_announcedRows = StoredRowCount();
  endRemoveRows();
}

// Sorts row numbers first and moves the rows afterwards, returning where row `follow` ended up, or
// -1 for none. With the texts "10", "9", "2" ascending, the order is "10", "2", "9", since bytes
// and not numbers are compared; following row 1 returns 2.
int CGridModel::SortRows(int column, bool ascending, int follow) {
  if (follow < 0 || follow >= StoredRowCount()) follow = -1;
  if (column < 0 || column >= m_columns || m_rows.size() < 2) return follow;
  // std::string compares as unsigned bytes, which is the order the lists promise.
  std::vector<int> order(m_rows.size());
  std::iota(order.begin(), order.end(), 0);
  const auto c = static_cast<size_t>(column);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::string& left = m_rows[static_cast<size_t>(a)].cells[c];
    const std::string& right = m_rows[static_cast<size_t>(b)].cells[c];
    // Descending swaps the operands and does not negate the result, so equal texts still compare
    // as equal and keep their order.
    return ascending ? left < right : right < left;
  });

  // A reset, not a layout change: the view would otherwise keep one persistent
  // index per hidden row, which makes sorting a filtered list take seconds.
  const bool announce = !m_deferred;
  if (announce) beginResetModel();
  std::vector<Row> sorted;
  sorted.reserve(m_rows.size());
  int followed = -1;
  for (const int from : order) {
    // The size before the push is the new row number of the row about to be added.
    if (from == follow) followed = static_cast<int>(sorted.size());
    sorted.push_back(std::move(m_rows[static_cast<size_t>(from)]));
  }
  m_rows = std::move(sorted);
  if (announce) {
    endResetModel();
  } else {
    m_pending = true;
  }
  return followed;
}

void CGridModel::SetDeferred(bool deferred) {
  if (deferred == m_deferred) return;
  m_deferred = deferred;
  // Without pending changes the view is already up to date, and no reset disturbs its selection.
  if (!deferred && m_pending) Publish();
}

void CGridModel::Publish() {
  beginResetModel();
  m_announcedRows = StoredRowCount();
  m_pending = false;
  endResetModel();
}
