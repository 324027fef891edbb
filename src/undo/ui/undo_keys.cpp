// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/ui/undo_keys.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

#include "data/cppsqlite3_db.h"
#include "undo/undo_history.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

CUndoKeys::CUndoKeys(CppSQLite3DB& db, UndoHistory& history, QWidget& window)
    : QObject(&window), m_db(db), m_history(history), m_window(window) {
  const auto bind = [this](const QKeySequence& keys, void (CUndoKeys::*action)()) {
    auto* shortcut = new QShortcut(keys, &m_window);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_Z), &CUndoKeys::Undo);
  bind(QKeySequence(Qt::CTRL | Qt::Key_Y), &CUndoKeys::Redo);
  bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &CUndoKeys::Redo);
}

template <typename Step>
void CUndoKeys::Run(Step step) {
  GuardedAction(&m_window, [&] {
    const UndoOutcome outcome = step();
    if (outcome.result == UndoOutcome::Result::Nothing) {
      QApplication::beep();
      return;
    }
    if (outcome.result != UndoOutcome::Result::Refused) return;
    // A refusal is read over the rows as they are now.
    m_db.hub().PollOutside();
    Prompt().Tell(&m_window, FromUtf8(outcome.message));
  });
}

void CUndoKeys::Undo() {
  Run([this] { return m_history.Undo(m_db); });
}

void CUndoKeys::Redo() {
  Run([this] { return m_history.Redo(m_db); });
}
