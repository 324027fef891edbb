// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_edits.h"

#include "transactions/journal_sort.h"
#include "transactions/journal_store.h"

// Logs changes to a journal list and applies them again, in order, to a store. A put is logged as
// a full copy of the row's texts, alignment, account IDs and hidden flag, so replaying it needs
// nothing from the store it was taken from. Replay looks each row up by transaction ID at its own
// step, because earlier steps may have moved or removed rows, and passes over edits whose row is
// not found.
void JournalEdits::RecordPut(const JournalStore& store, std::size_t row, std::optional<std::int64_t> replacedId) {
  Put put;
  put.replacedId = replacedId;
  for (int column = 0; column < kJournalColumnCount; ++column) {
    put.texts[static_cast<std::size_t>(column)] = store.Text(row, column);
    // One bit per column: columns 0 and 3 right-aligned give 1 + 8 = 9. The byte has room for
    // eight columns.
    if (store.RightAligned(row, column)) put.rightAligned |= static_cast<std::uint8_t>(1U << column);
  }
  const JournalEntry entry = store.Entry(row);
  put.fromId = entry.from;
  put.toId = entry.to;
  put.hidden = store.Hidden(row);
  m_edits.push_back(std::move(put));
}

void JournalEdits::ReplayPut(JournalStore& store, const Put& put) {
  std::optional<std::size_t> row;
  if (put.replacedId) {
    row = store.RowOfId(*put.replacedId);
    if (!row) return;  // the row is gone from the file
    store.ReplaceTexts(*row, put.texts, put.fromId, put.toId);
  } else {
    // A row added here may already have been read as written; it belongs at
    // the end, where it was added.
    store.AppendTexts(put.texts, put.fromId, put.toId);
    // With 5 rows after the append, the new one is row 4; if its ID is found at row 2, that
    // earlier copy goes and the new row becomes row 3.
    if (const std::optional<std::int64_t> id = store.IdOf(store.size() - 1)) {
      if (const std::optional<std::size_t> read = store.RowOfId(*id); read && *read + 1 < store.size())
        store.Remove(*read);
    }
    // Taken after the removal, which may have shifted the row up by one.
    row = store.size() - 1;
  }
  // Sets every column, true or false, so a replaced row keeps no alignment from its former texts.
  for (int column = 0; column < kJournalColumnCount; ++column)
    store.SetRightAligned(*row, column, (put.rightAligned >> column) & 1U);
  store.SetHidden(*row, put.hidden);
}

void JournalEdits::Replay(JournalStore& store) const {
  for (const Edit& edit : m_edits) {
    if (const auto* put = std::get_if<Put>(&edit)) {
      ReplayPut(store, *put);
    } else if (const auto* remove = std::get_if<Remove>(&edit)) {
      if (const std::optional<std::size_t> row = store.RowOfId(remove->id)) store.Remove(*row);
    } else if (const auto* hidden = std::get_if<Hidden>(&edit)) {
      if (const std::optional<std::size_t> row = store.RowOfId(hidden->id)) store.SetHidden(*row, hidden->hidden);
    } else if (const auto* filter = std::get_if<Filter>(&edit)) {
      if (std::optional<JournalMatches> matches = store.FindMatches(filter->all ? std::string() : filter->needle))
        store.ApplyMatches(std::move(*matches));
    } else if (const auto* sort = std::get_if<Sort>(&edit)) {
      store.Reorder(SortedRows(store, sort->column, sort->ascending));
    } else if (const auto* resize = std::get_if<Resize>(&edit)) {
      store.Resize(resize->rows);
    } else if (const auto* place = std::get_if<Place>(&edit)) {
      // The place is worked out among the rows as the preceding edits left them.
      if (const std::optional<std::size_t> row = store.RowOfId(place->id))
        store.MoveRow(*row, SortedPlace(store, *row, place->column, place->ascending));
    }
  }
}
