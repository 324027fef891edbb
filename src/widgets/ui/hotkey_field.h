// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include "widgets/virtual_keys.h"

// Captures one key with its modifiers as a Windows virtual-key code and the
// flags Shift 1, Ctrl 2, Alt 4, and shows a pair as "Ctrl + Shift + F5" (or
// "Ninguno" for 0 and 0). Disabled, it only displays.
class CHotKeyField : public QLineEdit {
  Q_OBJECT

 public:
  explicit CHotKeyField(QWidget* parent = nullptr);

  void SetHotKey(KeyCombo combo);
  KeyCombo GetHotKey() const;

 signals:
  void hotKeyChanged(KeyCombo combo);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The shown text is only ever the captured pair: composed text and a
  // middle-button paste are refused like a drop.
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  KeyCombo m_combo;
};

// The pair a key press stands for (the transaction editor's shortcut keys use
// the same rule as the field). The extended flag is never part of it.
KeyCombo ComboFromKeyEvent(const QKeyEvent& event);
