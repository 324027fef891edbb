// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_change.h"

#include <algorithm>

// Both methods scan the change's rows in order; for an outside change Touches answers true at
// once, while Ids finds no rows and returns an empty list.
bool FileChange::Touches(TableRef table) const {
  if (FromOutside()) return true;
  return std::any_of(rows.begin(), rows.end(), [table](const RowState& row) { return row.table == table; });
}

std::vector<std::int64_t> FileChange::Ids(TableRef table) const {
  std::vector<std::int64_t> ids;
  for (const RowState& row : rows)
    if (row.table == table) ids.push_back(row.id);
  return ids;
}
