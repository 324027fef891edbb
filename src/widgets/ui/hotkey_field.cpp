// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/hotkey_field.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/ui/qt_text.h"

namespace {

// X11 and Wayland report xkb key codes; the offscreen platform reports none of
// its own, so a code there was put in an event on purpose.
bool NativeCodesAreXkb() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
         platform == QLatin1String("offscreen");
}

}  // namespace

KeyCombo ComboFromKeyEvent(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  KeyCombo combo;
  if (held & Qt::ShiftModifier) combo.modifiers |= hotkey::kShift;
  if (held & Qt::ControlModifier) combo.modifiers |= hotkey::kCtrl;
  if (held & Qt::AltModifier) combo.modifiers |= hotkey::kAlt;
  // The physical key first: the character it prints depends on the layout and
  // on Shift ("2" gives '"' on a Spanish keyboard), its place does not.
  if (event.nativeScanCode() != 0 && NativeCodesAreXkb())
    combo.key = VirtualKeyFromKeyPosition(event.nativeScanCode(), event.nativeVirtualKey());
  if (combo.key == 0) combo.key = VirtualKeyFromQtKey(event.key(), held.testFlag(Qt::KeypadModifier));
  return combo;
}

CHotKeyField::CHotKeyField(QWidget* parent) : QLineEdit(parent) {
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setText(FromUtf8(HotKeyText(m_combo)));
}

void CHotKeyField::SetHotKey(KeyCombo combo) {
  m_combo = combo;
  setText(FromUtf8(HotKeyText(m_combo)));
  // A narrow display shows the start ("Ctrl + Shi…"), where the modifiers are.
  if (!isEnabled()) setCursorPosition(0);
}

KeyCombo CHotKeyField::GetHotKey() const { return m_combo; }

// Like the Windows hot-key control: Backspace or Delete alone clears the field,
// Escape and Enter alone go on to the dialog (cancel, default button), and a
// modifier key alone waits for the key that completes the combination.
void CHotKeyField::keyPressEvent(QKeyEvent* event) {
  const KeyCombo combo = ComboFromKeyEvent(*event);
  const int key = event->key();
  if (combo.modifiers == 0) {
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
      SetHotKey(KeyCombo{});
      emit hotKeyChanged(m_combo);
      event->accept();
      return;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      event->ignore();
      return;
    }
  }
  event->accept();
  if (combo.key == 0) return;
  SetHotKey(combo);
  emit hotKeyChanged(m_combo);
}

void CHotKeyField::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

void CHotKeyField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}
