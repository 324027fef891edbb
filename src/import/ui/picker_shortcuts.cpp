// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/picker_shortcuts.h"

#include <QEvent>
#include <QKeyEvent>

#include "picker/ui/tree_combo_box.h"
#include "widgets/ui/hotkey_field.h"
#include "widgets/ui/qt_text.h"

// Lets an account's shortcut key choose that account in the watched pickers. Load fills the key
// table, Watch puts the filter on a picker's edit part, and eventFilter looks up each key pressed
// there.
void CPickerShortcuts::Load(CppSQLite3DB& db) {
  // Emptied first, so that no keys of an earlier load stay if reading throws.
  m_table.Assign({});
  m_table.Load(db);
}

void CPickerShortcuts::Watch(CTreeComboBox* picker) {
  m_pickers.push_back(picker);
  picker->Edit()->installEventFilter(this);
}

bool CPickerShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || m_table.empty()) return QObject::eventFilter(watched, event);
  for (CTreeComboBox* picker : m_pickers) {
    if (watched != picker->Edit()) continue;
    if (const Citemkey* entry = m_table.Find(ComboFromKeyEvent(*static_cast<QKeyEvent*>(event)))) {
      const QString name = FromUtf8(entry->NAME);
      picker->SelectByName(name);
      picker->SetText(name);
    }
  }
  // The key goes on to the control as well, as in the transaction editor.
  return QObject::eventFilter(watched, event);
}
