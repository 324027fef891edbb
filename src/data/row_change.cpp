// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/row_change.h"

#include <algorithm>

// Scans the change's rows for `table`; a change without rows touches none.
bool RowChange::Touches(Table table) const {
  return std::any_of(rows.begin(), rows.end(), [table](const RowState& row) { return row.table == table; });
}
