// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/cppsqlite3_db.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

class QWidget;

// For the actions that write: tells the user why the file cannot be written and
// returns true, before an editor opens on entries that could never be saved;
// returns false when the file can be written.
inline bool RefusedAsReadOnly(QWidget* parent, const CppSQLite3DB& db) {
  if (db.readOnlyReason().empty()) return false;
  Prompt().Tell(parent, FromUtf8(db.readOnlyReason()));
  return true;
}
