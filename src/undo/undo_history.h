// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

// How much an undo history keeps.
struct UndoLimits {
  std::size_t changes = 1000;
  std::size_t imageBytes = std::size_t{64} << 20;  // of row images, both sides together
};

// The changes made since the program started, to be undone and redone one by
// one. Subscribed to the connection's change hub, it keeps every change the
// program's writes publish; a new change empties the redo side. An undo or a
// redo is itself a write, published on the hub as ChangeOrigin::Undo or ::Redo. An undo puts back the rows
// as they were before the change only while the file holds them exactly as the
// change left them; otherwise it is refused, nothing is written, and the change
// leaves the history (it can never apply again). Redo is the same the other way.
// It keeps at most a number of changes and of bytes of row images, dropping
// the oldest first; the latest change always stays, however large, so the
// action just done can be undone.
class UndoHistory : public ChangeListener {
 public:
  using Limits = UndoLimits;

  explicit UndoHistory(Limits limits = {}) : m_limits(limits) {}

  void FileChanged(const FileChange& change) override;

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  size_t UndoCount() const { return m_undo.size(); }
  size_t RedoCount() const { return m_redo.size(); }
  // The label of the change the next undo or redo would put back; null when none.
  const std::string* NextUndoLabel() const { return m_undo.empty() ? nullptr : &m_undo.back().label; }
  const std::string* NextRedoLabel() const { return m_redo.empty() ? nullptr : &m_redo.back().label; }

  // Undoes the latest change. Throws CppSQLite3Exception on a database error; the
  // change then stays where it was and the file is unchanged.
  UndoOutcome Undo(CppSQLite3DB& db);
  // Redoes the latest undone change; as Undo.
  UndoOutcome Redo(CppSQLite3DB& db);

 private:
  // Drops the oldest changes until both sides together are within the limits.
  void Trim();

  Limits m_limits;
  std::deque<FileChange> m_undo;
  std::deque<FileChange> m_redo;
  std::size_t m_bytes = 0;  // the row images of both sides
};
