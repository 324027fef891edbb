// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/indented_item_delegate.h"

#include <QFontMetrics>

// Moves an item's rectangle right by an indent worked out from its level, then leaves the drawing
// to the base class. Painting and size hint take the indent from this one function, so the width
// asked for matches the width used: level 3 with a blank of 4 pixels gives 3 * 2 * 4 = 24. An item
// without a level reads as 0 and is not indented.
int IndentedItemDelegate::Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Two blanks a level, as the account lists indent elsewhere.
  return index.data(kLevelRole).toInt() * 2 * option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
}

void IndentedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // The option passed in is const, so the shift is made on a copy.
  QStyleOptionViewItem indented(option);
  indented.rect.setLeft(indented.rect.left() + Indent(option, index));
  QStyledItemDelegate::paint(painter, indented, index);
}

QSize IndentedItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setWidth(size.width() + Indent(option, index));
  return size;
}
