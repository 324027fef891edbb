// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/change_hub.h"

class CppSQLite3DB;

// What an undo or a redo did, for the message and the refresh of the pages.
struct UndoOutcome {
  enum class Result { Done, Nothing, Refused };
  Result result = Result::Nothing;
  // Why it was refused, in Spanish; empty otherwise.
  std::string message;
  // The change undone or redone (also when refused): its label and which rows
  // it touched, without their images.
  FileChange change;
};

// The changes made since the program started, to be undone and redone one by
// one. Subscribed to the connection's change hub, it keeps every change the
// program's writes publish; a new change empties the redo side. An undo or a
// redo is itself a write, published on the hub as ChangeOrigin::Undo or ::Redo. An undo puts back the rows
// as they were before the change only while the file holds them exactly as the
// change left them; otherwise it is refused, nothing is written, and the change
// leaves the history (it can never apply again). Redo is the same the other way.
class UndoHistory : public ChangeListener {
 public:
  void FileChanged(const FileChange& change) override;

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  size_t UndoCount() const { return m_undo.size(); }
  size_t RedoCount() const { return m_redo.size(); }

  // Undoes the latest change. Throws CppSQLite3Exception on a database error; the
  // change then stays where it was and the file is unchanged.
  UndoOutcome Undo(CppSQLite3DB& db);
  // Redoes the latest undone change; as Undo.
  UndoOutcome Redo(CppSQLite3DB& db);

 private:
  std::vector<FileChange> m_undo;
  std::vector<FileChange> m_redo;
};
