// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/page_list.h"

// Sets up a single-selection icon list whose rows can be neither edited nor dragged, and passes
// Qt's change of current row on as its own signal. Selecting by prefix sets the current row, so it
// is signalled in the same way as a click.
CPageList::CPageList(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::ListMode);
  setIconSize(QSize(32, 32));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setUniformItemSizes(false);
  setSpacing(2);
  connect(this, &QListWidget::currentRowChanged, this, &CPageList::selectionIndexChanged);
}

int CPageList::AddItem(const QString& text, const QIcon& icon) {
  // The list owns the item from here on. It goes to the end: after 3 rows the new index is 3.
  addItem(new QListWidgetItem(icon, text));
  return count() - 1;
}

int CPageList::SelectByPrefix(const QString& prefix) {
  for (int index = 0; index < count(); ++index) {
    // Upper and lower case differ here, and an empty prefix matches the first row.
    if (item(index)->text().startsWith(prefix)) {
      setCurrentRow(index);
      return index;
    }
  }
  return -1;
}

// The result is -1 when no row is current.
int CPageList::GetCurSel() const { return currentRow(); }
