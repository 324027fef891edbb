#include <QKeyEvent>
#include <QMouseEvent>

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
  if (event->button() == Qt::LeftButton) CTreeComboBox::CloseOpenPicker();
  QLineEdit::mousePressEvent(event);
}
