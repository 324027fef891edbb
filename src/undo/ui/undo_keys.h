// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

#include "data/row_change.h"

class CppSQLite3DB;
class QWidget;
class UndoHistory;

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo the history's changes anywhere in
// a window, except where a text field takes the keys for its own text. A
// refusal is told; a database error is shown and the change stays in the
// history. After a change was undone or redone, or refused (the rows are then
// not what the pages show), `show` brings the pages in line with the file.
class CUndoKeys : public QObject {
  Q_OBJECT

 public:
  using ShowChange = std::function<void(const RowChange&)>;

  // Owned by `window`.
  CUndoKeys(CppSQLite3DB& db, UndoHistory& history, QWidget& window, ShowChange show);

  void Undo();
  void Redo();

 private:
  template <typename Step>
  void Run(Step step);

  CppSQLite3DB& m_db;
  UndoHistory& m_history;
  QWidget& m_window;
  ShowChange m_show;
};
