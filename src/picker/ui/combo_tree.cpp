// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/ui/combo_tree.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWindow>

#include "picker/ui/tree_combo_box.h"
#include "res/ui/fonts.h"
#include "res/ui/pictures.h"

CComboTree::CComboTree(CTreeComboBox* owner) : QTreeWidget(nullptr), m_pOwner(owner) {
  // A pop-up takes the keyboard and the mouse while open and closes on a click
  // anywhere else, which is how the picker's tree must behave.
  setWindowFlags(Qt::Popup);
  // Where the platform would pass a closing press on by itself it would do so
  // a second time: the tree passes it on itself (see event()).
  setAttribute(Qt::WA_NoMouseReplay);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  header()->hide();
  setColumnCount(1);
  setRootIsDecorated(true);
  setItemsExpandable(true);
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(false);
  setUniformRowHeights(true);
  setIconSize(QSize(16, 16));
  setMouseTracking(true);
  setFont(DialogFont());
  for (int i = 0; i < account_pictures::kCount; ++i) m_pictures[static_cast<std::size_t>(i)] = QIcon(AccountPicture(i));

  // One column as wide as its widest shown name: a deep branch or a long name
  // scrolls sideways instead of being cut to "Niv…".
  header()->setStretchLastSection(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextElideMode(Qt::ElideNone);

  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    SetPicture(item, 1);
    FitColumn();
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    SetPicture(item, 0);
    FitColumn();
  });
}

void CComboTree::ShowItem(QTreeWidgetItem* item) {
  scrollToItem(item);
  // A deep item is brought in sideways too, its own picture at the left edge.
  const QRect row = visualItemRect(item);
  const int textRight = row.left() + iconSize().width() + 8 + fontMetrics().horizontalAdvance(item->text(0));
  if (row.left() < 0 || textRight > viewport()->width()) {
    QScrollBar* sideways = horizontalScrollBar();
    sideways->setValue(sideways->value() + row.left() - indentation());
  }
}

void CComboTree::FitColumn() {
  resizeColumnToContents(0);
  if (columnWidth(0) < viewport()->width()) setColumnWidth(0, viewport()->width());
}

bool CComboTree::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
  // A name that does not stand wholly in sight shows whole in a tooltip.
  const auto* help = static_cast<QHelpEvent*>(event);
  QTreeWidgetItem* item = itemAt(help->pos());
  if (item == nullptr) {
    QToolTip::hideText();
    return true;
  }
  const QRect row = visualItemRect(item);
  const int textRight = row.left() + iconSize().width() + 8 + fontMetrics().horizontalAdvance(item->text(0));
  if (row.left() < 0 || textRight > viewport()->width()) {
    QToolTip::showText(help->globalPos(), item->text(0), viewport(), row);
  } else {
    QToolTip::hideText();
  }
  return true;
}

void CComboTree::showEvent(QShowEvent* event) {
  QTreeWidget::showEvent(event);
  FitColumn();
}

int CComboTree::PictureOf(const QTreeWidgetItem* item) { return item->data(0, kPictureRole).toInt(); }

void CComboTree::SetPicture(QTreeWidgetItem* item, int index) const {
  item->setData(0, kPictureRole, index);
  item->setIcon(0, Picture(index));
}

bool CComboTree::event(QEvent* event) {
  // A press outside the pop-up closes it and then reaches what was clicked, so
  // one click on "Aceptar" or on the other picker is enough. A press on the
  // owner itself stops here, or the same click would open the tree again.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!rect().contains(mouse->position().toPoint())) {
      const QPoint global = mouse->globalPosition().toPoint();
      const bool onOwner = m_pOwner->rect().contains(m_pOwner->mapFromGlobal(global));
      CTreeComboBox::CloseOpenPicker();
      if (!onOwner) PassOnPress(*mouse);
      return true;
    }
  }
  return QTreeWidget::event(event);
}

void CComboTree::PassOnPress(const QMouseEvent& mouse) const {
  const QPoint global = mouse.globalPosition().toPoint();
  QWidget* target = QApplication::widgetAt(global);
  if (target == nullptr || target->window() == this) return;
  QWindow* window = target->window()->windowHandle();
  if (window == nullptr) return;
  // Through the window, as the window system would send it: the press finds
  // the widget under it and the release that follows goes to the same one.
  QMouseEvent press(QEvent::MouseButtonPress, window->mapFromGlobal(mouse.globalPosition()), mouse.globalPosition(),
                    mouse.button(), mouse.buttons(), mouse.modifiers(), mouse.pointingDevice());
  QCoreApplication::sendEvent(window, &press);
}

void CComboTree::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      m_pOwner->CommitSelection();
      return;
    case Qt::Key_Escape:
      CTreeComboBox::CloseOpenPicker();
      return;
    default:
      QTreeWidget::keyPressEvent(event);
  }
}

bool CComboTree::OnExpandButton(const QTreeWidgetItem* item, const QPoint& position) const {
  // The expand button sits in the indentation left of the item's own rectangle.
  return item->childCount() > 0 && position.x() < visualItemRect(item).left();
}

void CComboTree::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || item == nullptr || OnExpandButton(item, event->position().toPoint())) {
    QTreeWidget::mousePressEvent(event);
    return;
  }
  setCurrentItem(item);
  if (item->childCount() == 0 || m_bFoldersChoosable) {
    m_pOwner->CommitSelection();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void CComboTree::mouseMoveEvent(QMouseEvent* event) {
  // The item under the pointer is the one Enter or a click would choose.
  if (QTreeWidgetItem* item = itemAt(event->position().toPoint()); item != nullptr && item != currentItem()) {
    setCurrentItem(item);
  }
  QTreeWidget::mouseMoveEvent(event);
}

void CComboTree::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // A context menu or another pop-up over the tree does not close it.
  if (event->reason() == Qt::PopupFocusReason || !isVisible()) return;
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && focus != this && focus != m_pOwner->Edit() && !isAncestorOf(focus)) {
    CTreeComboBox::CloseOpenPicker();
  }
}

void CComboTree::hideEvent(QHideEvent* event) {
  QTreeWidget::hideEvent(event);
  m_pOwner->OnTreeHidden();
}
