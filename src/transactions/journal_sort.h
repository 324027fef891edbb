// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class JournalStore;

// The order a click on a column header gives the rows of a store: by the bytes
// of the column's texts (as the list shows them), ascending or descending; rows
// with equal texts keep their order in both directions. Returns the rows in
// their new order, for JournalStore::Reorder.
std::vector<std::uint32_t> SortedRows(const JournalStore& store, int column, bool ascending);

// Returns the row that row `row` of a store sorted that way takes (with
// JournalStore::MoveRow) so that the rows stay sorted: after the rows whose
// text equals its own, as if it were the last row when they were sorted. The
// other rows are taken to be in that order; found by halving, so a new row of
// a million finds its place at once.
std::size_t SortedPlace(const JournalStore& store, std::size_t row, int column, bool ascending);
