// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/undo_history.h"

#include <optional>
#include <utility>

#include "data/cppsqlite3_exception.h"
#include "data/write_notices.h"
#include "undo/row_swap.h"

namespace {

// Past this many transactions the figures kept from the file read it again
// rather than hear of each row.
constexpr size_t kTransactionsToldOneByOne = 200;

// The IDs of the transactions a change touched, or none when the figures must
// read the whole file again (accounts or currencies changed, or many rows).
std::optional<std::vector<std::int64_t>> TransactionsToTell(const RowChange& change) {
  std::vector<std::int64_t> ids;
  for (const RowState& row : change.rows) {
    if (row.table != Table::Dunro || ids.size() == kTransactionsToldOneByOne) return std::nullopt;
    ids.push_back(row.id);
  }
  return ids;
}

// Swaps the rows and tells the figures kept from the file, as every writer does.
bool SwapAndTell(CppSQLite3DB& db, const RowChange& change, RowSide from, RowSide to) {
  const std::optional<std::vector<std::int64_t>> ids = TransactionsToTell(change);
  std::vector<std::optional<TransactionMove>> before;
  if (ids)
    for (const std::int64_t id : *ids) before.push_back(ReadTransactionMove(db, id));
  if (!SwapRows(db, change.rows, from, to)) return false;
  if (!ids) {
    NoteFileChanged(db);
    return true;
  }
  // The rows are in; a failing read now must not make the undo look undone.
  try {
    for (size_t i = 0; i < ids->size(); ++i) NoteTransactionWritten(db, before[i], ReadTransactionMove(db, (*ids)[i]));
  } catch (const CppSQLite3Exception&) {
    NoteFileChanged(db);
  }
  return true;
}

// A change's label and the rows it touched, without the images: what the
// pages need to show it, at a fraction of the copy.
RowChange Summary(const RowChange& change) {
  RowChange summary;
  summary.label = change.label;
  summary.rows.reserve(change.rows.size());
  for (const RowState& row : change.rows) summary.rows.push_back({row.table, row.id, std::nullopt, std::nullopt});
  return summary;
}

// Moves the latest change of `from` onto `to` once the file holds its `target`
// image; drops it when the file no longer holds what `from` expects.
UndoOutcome Step(CppSQLite3DB& db, std::vector<RowChange>& from, std::vector<RowChange>& to, RowSide expected,
                 RowSide target, const char* verb) {
  UndoOutcome outcome;
  if (from.empty()) return outcome;
  if (SwapAndTell(db, from.back(), expected, target)) {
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

}  // namespace

void UndoHistory::Record(RowChange change) {
  m_undo.push_back(std::move(change));
  m_redo.clear();
}

UndoOutcome UndoHistory::Undo(CppSQLite3DB& db) {
  return Step(db, m_undo, m_redo, RowSide::After, RowSide::Before, "deshacer");
}

UndoOutcome UndoHistory::Redo(CppSQLite3DB& db) {
  return Step(db, m_redo, m_undo, RowSide::Before, RowSide::After, "rehacer");
}
