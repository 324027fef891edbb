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
