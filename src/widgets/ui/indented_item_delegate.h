// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws a list's items indented by the level each holds in `kLevelRole`, so a tree flattened
// into a combo box reads as a tree while the item texts stay the bare names that the
// box's keyboard search matches from their first letter.
class IndentedItemDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kLevelRole = Qt::UserRole + 1;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index);
};
