// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/grid_header.h"

CGridHeader::CGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QStyleOptionHeader::SortIndicator CGridHeader::ArrowOf(int section) const {
  QStyleOptionHeader option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, section);
  return option.sortIndicator;
}

void CGridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  // Runs first because it may set sortIndicator itself; the value chosen below must come last.
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  if (!isSortIndicatorShown() || sortIndicatorSection() != logicalIndex) return;
  option->sortIndicator =
      sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
}
