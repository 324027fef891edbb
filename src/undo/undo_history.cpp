// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/undo_history.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "data/recorded_write.h"
#include "undo/row_swap.h"

namespace {

// A change's label and the rows it touched, without the images: what the
// pages need to show it, at a fraction of the copy.
FileChange Summary(const FileChange& change) {
  FileChange summary;
  summary.origin = change.origin;
  summary.label = change.label;
  summary.rows.reserve(change.rows.size());
  for (const RowState& row : change.rows) summary.rows.push_back({row.table, row.id, std::nullopt, std::nullopt});
  return summary;
}

// Puts the `target` image of the change's rows in as a write of its own, which
// the hub tells like any other (as an undo or a redo); false, having written
// and told nothing, when the file no longer holds the `expected` image.
bool SwapAsWrite(CppSQLite3DB& db, const FileChange& change, RowSide expected, RowSide target, ChangeOrigin origin) {
  RecordedWrite write(db, change.label, origin);
  if (!SwapRows(db, change.rows, expected, target)) return false;
  // The images are the change's own: nothing to read again.
  std::vector<RowState> rows;
  rows.reserve(change.rows.size());
  for (const RowState& row : change.rows)
    rows.push_back(expected == RowSide::After ? RowState{row.table, row.id, row.after, row.before} : row);
  write.AddKnown(std::move(rows));
  write.Commit();
  return true;
}

// Moves the latest change of `from` onto `to` once the file holds its `target`
// image; drops it when the file no longer holds what `from` expects.
UndoOutcome Step(CppSQLite3DB& db, std::deque<FileChange>& from, std::deque<FileChange>& to, RowSide expected,
                 RowSide target, const char* verb) {
  UndoOutcome outcome;
  if (from.empty()) return outcome;
  const ChangeOrigin origin = target == RowSide::Before ? ChangeOrigin::Undo : ChangeOrigin::Redo;
  if (SwapAsWrite(db, from.back(), expected, target, origin)) {
    outcome.result = UndoOutcome::Result::Done;
    outcome.change = Summary(from.back());
    to.push_back(std::move(from.back()));
  } else {
    outcome.result = UndoOutcome::Result::Refused;
    outcome.message = std::string("No se puede ") + verb + " " + from.back().label +
                      ": otro programa ha cambiado o eliminado esas filas desde entonces. No se ha escrito nada, "
                      "y este cambio sale del historial.";
    outcome.change = Summary(from.back());
  }
  from.pop_back();
  return outcome;
}

// Returns about how much memory the change's row images take.
std::size_t ImageBytes(const FileChange& change) {
  std::size_t bytes = 0;
  for (const RowState& row : change.rows)
    for (const auto* image : {&row.before, &row.after})
      if (*image)
        for (const SqlValue& value : **image) bytes += sizeof(SqlValue) + value.TextBytes();
  return bytes;
}

}  // namespace

void UndoHistory::FileChanged(const FileChange& change) {
  // Its own undos and redos move changes between its two sides; another
  // program's change has no rows to put back (a later undo finds it as stale rows).
  if (change.origin != ChangeOrigin::Write || change.rows.empty()) return;
  for (const FileChange& dropped : m_redo) m_bytes -= ImageBytes(dropped);
  m_redo.clear();
  m_undo.push_back(change);
  m_bytes += ImageBytes(change);
  Trim();
}

void UndoHistory::Trim() {
  // Only the undo side can be over: a new change has just emptied the redo side.
  while (m_undo.size() > 1 && (m_undo.size() > m_limits.changes || m_bytes > m_limits.imageBytes)) {
    m_bytes -= ImageBytes(m_undo.front());
    m_undo.pop_front();
  }
}

UndoOutcome UndoHistory::Undo(CppSQLite3DB& db) {
  const std::size_t bytes = m_undo.empty() ? 0 : ImageBytes(m_undo.back());
  UndoOutcome outcome = Step(db, m_undo, m_redo, RowSide::After, RowSide::Before, "deshacer");
  if (outcome.result == UndoOutcome::Result::Refused) m_bytes -= bytes;
  return outcome;
}

UndoOutcome UndoHistory::Redo(CppSQLite3DB& db) {
  const std::size_t bytes = m_redo.empty() ? 0 : ImageBytes(m_redo.back());
  UndoOutcome outcome = Step(db, m_redo, m_undo, RowSide::Before, RowSide::After, "rehacer");
  if (outcome.result == UndoOutcome::Result::Refused) m_bytes -= bytes;
  return outcome;
}
