#include "undo/undo_history.h"

#include <utility>

#include "undo/row_swap.h"

namespace {

// Moves the latest change of `from` onto `to` once the file holds its `target`
// image; drops it when the file no longer holds what `from` expects.
UndoOutcome Step(CppSQLite3DB& db, std::vector<RowChange>& from, std::vector<RowChange>& to, RowSide expected,
                 RowSide target, const char* verb) {
  UndoOutcome outcome;
  if (from.empty()) return outcome;
  if (SwapRows(db, from.back().rows, expected, target)) {
    outcome.result = UndoOutcome::Result::Done;
    outcome.change = from.back();
    to.push_back(std::move(from.back()));
  } else {
    outcome.result = UndoOutcome::Result::Refused;
    outcome.message = std::string("No se puede ") + verb + " " + from.back().label +
                      ": otro programa ha cambiado o eliminado esas filas desde entonces. No se ha escrito nada, "
                      "y este cambio sale del historial.";
    outcome.change = std::move(from.back());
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
