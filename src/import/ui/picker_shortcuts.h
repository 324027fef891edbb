// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <vector>

#include "accounts/shortcut_table.h"

class CTreeComboBox;
class CppSQLite3DB;

// The accounts' shortcut keys in some account pickers, as in the transaction
// editor: the key pressed in a picker's edit part chooses the account that
// holds it.
class CPickerShortcuts : public QObject {
  Q_OBJECT

 public:
  explicit CPickerShortcuts(QObject* parent = nullptr) : QObject(parent) {}

  // Reads the shortcuts. Throws CppSQLite3Exception; none act then.
  void Load(CppSQLite3DB& db);
  // Watches the picker's edit part from now on.
  void Watch(CTreeComboBox* picker);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CShortcutTable m_table;
  std::vector<CTreeComboBox*> m_pickers;
};
