#include "picker/ui/combo_tree.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "picker/ui/tree_combo_box.h"
#include "res/ui/fonts.h"
#include "res/ui/pictures.h"

CComboTree::CComboTree(CTreeComboBox* owner) : QTreeWidget(nullptr), m_pOwner(owner) {
  // A pop-up takes the keyboard and the mouse while open and closes on a click
  // anywhere else, which is how the picker's tree must behave.
  setWindowFlags(Qt::Popup);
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

  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { SetPicture(item, 1); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { SetPicture(item, 0); });
}

int CComboTree::PictureOf(const QTreeWidgetItem* item) { return item->data(0, kPictureRole).toInt(); }

void CComboTree::SetPicture(QTreeWidgetItem* item, int index) const {
  item->setData(0, kPictureRole, index);
  item->setIcon(0, Picture(index));
}

bool CComboTree::event(QEvent* event) {
  // A press outside the pop-up closes it. A press on the owner itself must not
  // reach the owner afterwards, or the same click would open the tree again.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!rect().contains(mouse->position().toPoint())) {
      const QPoint onOwner = m_pOwner->mapFromGlobal(mouse->globalPosition().toPoint());
      setAttribute(Qt::WA_NoMouseReplay, m_pOwner->rect().contains(onOwner));
      CTreeComboBox::CloseOpenPicker();
      return true;
    }
  }
  return QTreeWidget::event(event);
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
