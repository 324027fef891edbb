// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>
#include <QStyleOptionHeader>

// The grid's column header. Its sort arrow points up for an ascending sort and
// down for a descending one, as spreadsheets and file managers draw it (Qt's
// own header draws it the other way round).
class CGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit CGridHeader(QWidget* parent = nullptr);

  // The arrow a section is drawn with.
  QStyleOptionHeader::SortIndicator ArrowOf(int section) const;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};
