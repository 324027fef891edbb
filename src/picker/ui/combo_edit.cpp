// SPDX-License-Identifier: GPL-3.0-or-later
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "picker/ui/tree_combo_box.h"

CComboEdit::CComboEdit(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("1025"));
  // Names arrive only by choosing; read-only also keeps out pasting, dropping
  // and input methods.
  setReadOnly(true);
  setFrame(false);
  setFocusPolicy(Qt::StrongFocus);
}

CTreeComboBox* CComboEdit::Owner() const { return qobject_cast<CTreeComboBox*>(parentWidget()); }

void CComboEdit::keyPressEvent(QKeyEvent* event) {
  const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
  if (!alt) CTreeComboBox::CloseOpenPicker();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // With the tree closed these belong to the dialog: "Aceptar" and "Cancelar".
      event->ignore();
      return;
    case Qt::Key_Down:
    case Qt::Key_Up:
      if (CTreeComboBox* owner = Owner()) owner->ToggleDropDown();
      break;
    case Qt::Key_Backspace:
      setText(QString());
      break;
    default:
      break;
  }
  event->accept();
}

void CComboEdit::mousePressEvent(QMouseEvent* event) {
  // The name cannot be typed, so a click on it opens the tree as a drop-down
  // list does; with a tree open it only closes that.
  if (event->button() == Qt::LeftButton) {
    if (CTreeComboBox::OpenPicker() != nullptr) {
      CTreeComboBox::CloseOpenPicker();
    } else if (CTreeComboBox* owner = Owner()) {
      owner->ToggleDropDown();
      event->accept();
      return;
    }
  }
  QLineEdit::mousePressEvent(event);
}

QRect CComboEdit::TextArea() const {
  // QLineEdit keeps two pixels between its frame and its text.
  return rect().marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
}

QString CComboEdit::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, TextArea().width());
}

void CComboEdit::paintEvent(QPaintEvent* event) {
  const QString shown = ShownText();
  if (shown == text()) {
    QLineEdit::paintEvent(event);
    return;
  }
  // A long name shows its start, cut with "…"; the tooltip has it whole.
  QPainter painter(this);
  const QPalette& pal = palette();
  painter.fillRect(rect(), pal.brush(QPalette::Base));
  const QRect area = TextArea();
  const bool selected = hasSelectedText() && hasFocus();
  if (selected) {
    const QRect used(area.left(), area.top(), fontMetrics().horizontalAdvance(shown), area.height());
    painter.fillRect(used, pal.brush(QPalette::Highlight));
  }
  painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
