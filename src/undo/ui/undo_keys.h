// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CppSQLite3DB;
class QAction;
class QMenu;
class QWidget;
class UndoHistory;

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo the history's changes anywhere in
// a window, except where a text field takes the keys for its own text. A
// refusal is told; a database error is shown and the change stays in the
// history. An undo or a redo is told to the pages by the change hub as every
// write is; a refusal means another program changed those rows, so the hub is
// asked for that change before the refusal is read. The same undo and redo are
// two actions naming the change they would put back ("Deshacer la importación
// de 5 movimientos"), offered in every list's context menu of the window and
// disabled while the window is (an editor open over it).
class CUndoKeys : public QObject {
  Q_OBJECT

 public:
  // Owned by `window`.
  CUndoKeys(CppSQLite3DB& db, UndoHistory& history, QWidget& window);

  void Undo();
  void Redo();

  // Names the next undo and redo in the actions, disabled when there is none;
  // to be called after every change of the history.
  void UpdateActions();
  // Adds the two actions to `menu`, under a separator.
  void AddTo(QMenu& menu);
  // The same keys in another window of the program (an account's register),
  // where a change made there is undone as from this one; they act only while
  // both windows are free.
  void BindIn(QWidget& window);
  QAction* UndoAction() const { return m_undoAction; }
  QAction* RedoAction() const { return m_redoAction; }

 protected:
  // Follows the window's being disabled (an editor open), when neither action
  // may run: the tray menu stays within reach.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <typename Step>
  void Run(Step step);

  CppSQLite3DB& m_db;
  UndoHistory& m_history;
  QWidget& m_window;
  QAction* m_undoAction = nullptr;
  QAction* m_redoAction = nullptr;
};
