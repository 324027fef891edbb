// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/list_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

// Turns keys and double clicks on a list into clicks on the page's buttons, so that they run
// whatever the buttons themselves run. The event filter sees a key before the view does, and
// returning true keeps it from the view.
void Press(QAbstractButton* button) {
  if (button != nullptr && button->isEnabled()) button->click();
}

}  // namespace

CListKeys::CListKeys(QAbstractItemView* view, QAbstractButton* open, QAbstractButton* remove)
    : QObject(view), m_open(open), m_remove(remove) {
  view->installEventFilter(this);
  connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) Press(m_open);
  });
}

bool CListKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the number pad carries the keypad modifier, so that one is masked out; with Shift,
  // Ctrl or Alt held the key is left to the view.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier) return QObject::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Press(m_open);
      // Consumed even when the button is disabled or gone, so the view does not act on the key
      // instead.
      return true;
    case Qt::Key_Delete:
      Press(m_remove);
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}
