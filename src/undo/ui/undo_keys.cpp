// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/ui/undo_keys.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include "data/cppsqlite3_db.h"
#include "undo/undo_history.h"
#include "undo/undo_notice.h"
#include "widgets/ui/list_menu_actions.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

CUndoKeys::CUndoKeys(CppSQLite3DB& db, UndoHistory& history, QWidget& window)
    : QObject(&window), m_db(db), m_history(history), m_window(window) {
  BindIn(m_window);

  // The keys are the shortcuts BindIn made; an action's own would make them ambiguous.
  m_undoAction = new QAction(this);
  m_undoAction->setObjectName(QStringLiteral("undoAction"));
  connect(m_undoAction, &QAction::triggered, this, &CUndoKeys::Undo);
  m_redoAction = new QAction(this);
  m_redoAction->setObjectName(QStringLiteral("redoAction"));
  connect(m_redoAction, &QAction::triggered, this, &CUndoKeys::Redo);
  OfferInListMenus(m_window, m_undoAction);
  OfferInListMenus(m_window, m_redoAction);
  m_window.installEventFilter(this);
  UpdateActions();
}

bool CUndoKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_window && event->type() == QEvent::EnabledChange) UpdateActions();
  return QObject::eventFilter(watched, event);
}

void CUndoKeys::UpdateActions() {
  // After a tab a menu shows the text as the item's keys, written as the other items' are.
  const auto keys = [](QKeyCombination combination) {
    return QStringLiteral("\t") + QKeySequence(combination).toString(QKeySequence::NativeText);
  };
  // A name in the label ("Caja & Banco") is shown as typed, not as a mnemonic.
  const auto shown = [](const std::string& text) { return FromUtf8(text).replace(QLatin1Char('&'), QStringLiteral("&&")); };
  m_undoAction->setText(shown(UndoMenuText(ChangeOrigin::Undo, m_history.NextUndoLabel())) +
                        keys(Qt::CTRL | Qt::Key_Z));
  // An undo under an open editor would change the rows it shows, or take away
  // the account it names, before its entries are saved.
  const bool free = m_window.isEnabled();
  m_undoAction->setEnabled(free && m_history.CanUndo());
  m_redoAction->setText(shown(UndoMenuText(ChangeOrigin::Redo, m_history.NextRedoLabel())) +
                        keys(Qt::CTRL | Qt::Key_Y));
  m_redoAction->setEnabled(free && m_history.CanRedo());
}

void CUndoKeys::BindIn(QWidget& window) {
  const auto bind = [&](const QKeySequence& keys, void (CUndoKeys::*action)()) {
    auto* shortcut = new QShortcut(keys, &window);
    connect(shortcut, &QShortcut::activated, this, [this, action] {
      // The main window held by an editor: its rows must not change under it.
      if (m_window.isEnabled()) (this->*action)();
    });
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_Z), &CUndoKeys::Undo);
  bind(QKeySequence(Qt::CTRL | Qt::Key_Y), &CUndoKeys::Redo);
  bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &CUndoKeys::Redo);
}

void CUndoKeys::AddTo(QMenu& menu) {
  menu.addSeparator();
  menu.addAction(m_undoAction);
  menu.addAction(m_redoAction);
}

template <typename Step>
void CUndoKeys::Run(Step step) {
  GuardedAction(&m_window, [&] {
    const UndoOutcome outcome = step();
    // A refusal changes the history without any write.
    UpdateActions();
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
