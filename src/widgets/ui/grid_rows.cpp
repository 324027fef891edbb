// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/grid_rows.h"

QVariant CGridRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::DisplayRole && section >= 0 && section < ColumnCount()) return m_headers.value(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }
  if (role == Qt::DisplayRole) return section + 1;
  return {};
}

Qt::ItemFlags CGridRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CGridRows::SetHeaderText(int column, const QString& text) {
  if (column < 0 || column >= ColumnCount()) return;
  // Indexing does not grow the list, so ResizeHeaders must have run for the present column count.
  m_headers[column] = text;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// Kept titles stay: 3 to 5 columns appends two empty ones.
void CGridRows::ResizeHeaders(int columns) {
  while (m_headers.size() < columns) m_headers.append(QString());
  while (m_headers.size() > columns) m_headers.removeLast();
}
