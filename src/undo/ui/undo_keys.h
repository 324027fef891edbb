// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CppSQLite3DB;
class QWidget;
class UndoHistory;

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo the history's changes anywhere in
// a window, except where a text field takes the keys for its own text. A
// refusal is told; a database error is shown and the change stays in the
// history. An undo or a redo is told to the pages by the change hub as every
// write is; a refusal means another program changed those rows, so the hub is
// asked for that change before the refusal is read.
class CUndoKeys : public QObject {
  Q_OBJECT

 public:
  // Owned by `window`.
  CUndoKeys(CppSQLite3DB& db, UndoHistory& history, QWidget& window);

  void Undo();
  void Redo();

 private:
  template <typename Step>
  void Run(Step step);

  CppSQLite3DB& m_db;
  UndoHistory& m_history;
  QWidget& m_window;
};
