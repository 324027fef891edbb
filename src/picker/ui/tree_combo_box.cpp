// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/ui/tree_combo_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTreeWidgetItemIterator>
#include <utility>
#include <vector>

#include "picker/ui/combo_tree.h"
#include "picker/ui/drop_down_place.h"
#include "picker/ui/picker_drawing.h"
#include "res/ui/fonts.h"
#include "widgets/ui/qt_text.h"

namespace {

constexpr int kTreeHeight = 220;
// Branches below this depth are left out: no account tree is that deep, and the
// tree widget deletes its items recursively.
constexpr int kMaxDepth = 200;

// The item text: the "name" attribute, else the element's value, else its name.
QString ItemText(const CXmlElement& element) {
  std::string text = element.GetAttribute("name");
  if (text.empty()) text = element.m_strValue;
  if (text.empty()) text = element.m_strName;
  return FromUtf8(text);
}

}  // namespace

CTreeComboBox* CTreeComboBox::s_pOpenPicker = nullptr;

CTreeComboBox::CTreeComboBox(QWidget* parent) : QWidget(parent) {
  CloseOpenPicker();
  m_pEdit = new CComboEdit(this);
  m_pEdit->setFont(DialogFont());
  m_pTree = std::make_unique<CComboTree>(this);
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(m_pEdit);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(m_pEdit, &QLineEdit::textChanged, this, [this] { OnEditTextChanged(); });
}

CTreeComboBox::~CTreeComboBox() {
  if (s_pOpenPicker == this) s_pOpenPicker = nullptr;
  m_pTree->hide();
}

void CTreeComboBox::LoadFromXml(const std::string& xml) {
  m_document.Clear();
  m_document.Load(xml);
  m_pTree->clear();
  AddElements(m_document.Root());
  if (m_pTree->isVisible()) m_pTree->FitColumn();
}

void CTreeComboBox::AddElements(const CXmlElement& root) {
  // Items are built detached and handed over at once: far cheaper than inserting
  // them one by one into a shown tree. The walk keeps its own stack.
  QList<QTreeWidgetItem*> topLevel;
  struct Pending {
    const CXmlElement* element;
    QTreeWidgetItem* parent;
    int depth;
  };
  std::vector<Pending> pending;
  for (std::size_t i = root.ChildCount(); i-- > 0;) pending.push_back({&root.Child(i), nullptr, 1});
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    auto* item = new QTreeWidgetItem(QStringList(ItemText(*next.element)));
    m_pTree->SetPicture(item, next.element->ChildCount() > 0 ? 0 : 2);
    if (next.parent != nullptr) {
      next.parent->addChild(item);
    } else {
      topLevel.append(item);
    }
    if (next.depth >= kMaxDepth) continue;
    for (std::size_t i = next.element->ChildCount(); i-- > 0;) {
      pending.push_back({&next.element->Child(i), item, next.depth + 1});
    }
  }
  m_pTree->addTopLevelItems(topLevel);
}

bool CTreeComboBox::SelectByName(const QString& name) {
  for (QTreeWidgetItemIterator it(m_pTree.get()); *it != nullptr; ++it) {
    QTreeWidgetItem* item = *it;
    if (item->text(0) != name) continue;
    for (QTreeWidgetItem* above = item->parent(); above != nullptr; above = above->parent()) above->setExpanded(true);
    m_pTree->setCurrentItem(item);
    m_pTree->scrollToItem(item);
    SetChosenPicture(CComboTree::PictureOf(item));
    return true;
  }
  return false;
}

void CTreeComboBox::SetText(const QString& text) {
  // The same text raises no change signal, yet must still select and mirror.
  if (m_pEdit->text() == text) {
    OnEditTextChanged();
  } else {
    m_pEdit->setText(text);
  }
}

QString CTreeComboBox::GetText() const { return m_pEdit->text(); }

void CTreeComboBox::OnEditTextChanged() {
  // The start of a long name is what tells it apart.
  m_pEdit->setCursorPosition(0);
  SetChosenPicture(-1);
  Mirror();
  SelectByName(m_pEdit->text());
  Mirror();
  emit textChanged(m_pEdit->text());
}

void CTreeComboBox::Mirror() {
  m_pEdit->setToolTip(m_pEdit->text());
  setToolTip(m_pEdit->text());
  setAccessibleName(m_pEdit->text());
}

void CTreeComboBox::SetChosenPicture(int picture) {
  if (picture == m_nChosenPicture) return;
  m_nChosenPicture = picture;
  update();
}

void CTreeComboBox::ToggleDropDown() {
  if (s_pOpenPicker != nullptr) {
    CloseOpenPicker();
    m_pEdit->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Below the control, or above it near the screen's bottom (a maximised
  // window's last row), so the whole list stays in reach.
  const QRect control(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* shown = screen();
  m_pTree->setGeometry(shown != nullptr ? DropDownPlace(control, kTreeHeight, shown->availableGeometry())
                                        : QRect(control.bottomLeft() + QPoint(0, 1), QSize(width(), kTreeHeight)));
  s_pOpenPicker = this;
  m_pTree->show();
  m_pTree->raise();
  m_pTree->activateWindow();
  m_pTree->setFocus(Qt::PopupFocusReason);
  if (QTreeWidgetItem* current = m_pTree->currentItem()) m_pTree->ShowItem(current);
  update();
}

void CTreeComboBox::CommitSelection() {
  QTreeWidgetItem* item = m_pTree->currentItem();
  if (item == nullptr) return;
  SetText(item->text(0));
  SetChosenPicture(CComboTree::PictureOf(item));
  CloseOpenPicker();
  // All selected, the cursor at the start so the name's start stays in sight.
  const int length = static_cast<int>(m_pEdit->text().size());
  m_pEdit->setSelection(length, -length);
  m_pEdit->setFocus(Qt::OtherFocusReason);
}

bool CTreeComboBox::IsDropDownOpen() const { return s_pOpenPicker == this && m_pTree->isVisible(); }

CComboEdit* CTreeComboBox::Edit() const { return m_pEdit; }

CComboTree* CTreeComboBox::Tree() const { return m_pTree.get(); }

CTreeComboBox* CTreeComboBox::OpenPicker() { return s_pOpenPicker; }

void CTreeComboBox::CloseOpenPicker() {
  CTreeComboBox* open = std::exchange(s_pOpenPicker, nullptr);
  if (open == nullptr) return;
  open->m_pTree->hide();
  open->update();
}

void CTreeComboBox::OnTreeHidden() {
  // Qt may close the pop-up by itself (a click elsewhere); the open picker follows.
  if (s_pOpenPicker == this) s_pOpenPicker = nullptr;
  m_bPressed = false;
  update();
}

QSize CTreeComboBox::sizeHint() const {
  const int height = std::max(21, m_pEdit->fontMetrics().height() + 8);
  return QSize(160, height);
}

QSize CTreeComboBox::minimumSizeHint() const { return QSize(40, sizeHint().height()); }

void CTreeComboBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Room for the picture at the left, the frame, and the arrow at the right.
  m_pEdit->setGeometry(rect().adjusted(22, 4, -18, -4));
}

void CTreeComboBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const QRect inside = DrawSunkenEdge(painter, rect(), pal);
  painter.fillRect(inside, pal.color(QPalette::Base));
  if (m_nChosenPicture >= 0) {
    painter.drawPixmap(inside.left() + 1, inside.top(), m_pTree->Picture(m_nChosenPicture).pixmap(16, 16));
  }
  DrawArrowButton(painter, ArrowButtonRect(inside), pal, m_bPressed && IsDropDownOpen());
}

void CTreeComboBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  HookWindow();
}

void CTreeComboBox::HookWindow() {
  QWidget* top = window();
  if (top == this || top == m_hookedWindow) return;
  if (m_hookedWindow != nullptr) m_hookedWindow->removeEventFilter(this);
  m_hookedWindow = top;
  top->installEventFilter(this);
}

bool CTreeComboBox::eventFilter(QObject* watched, QEvent* event) {
  // The tree hangs below the control in screen space: it must not stay behind
  // when the picker's window moves, changes size or goes away.
  if (watched == m_hookedWindow && s_pOpenPicker == this) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Hide:
      case QEvent::WindowStateChange:
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
        CloseOpenPicker();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CTreeComboBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  m_bPressed = true;
  ToggleDropDown();
  update();
}

void CTreeComboBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CTreeComboBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_bPressed = false;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void CTreeComboBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      ToggleDropDown();
      return;
    case Qt::Key_Space:
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
