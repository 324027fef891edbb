// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/schema.h"
#include "data/sql_value.h"

// One row a change touched: what it held before the change and after it; none
// where no row had that key. `id` is the row's ID, or its rowid in a table
// keyed by rowid.
struct RowState {
  TableRef table = Table::Dunro;
  std::int64_t id = 0;
  std::optional<RowValues> before;
  std::optional<RowValues> after;
};

// Who changed the file.
enum class ChangeOrigin {
  Write,    // an action of the user through RecordedWrite
  Undo,     // the undo history put rows back
  Redo,     // the undo history wrote them again
  Outside,  // another program (found by the file's data version): no rows are known
};

// One committed change of the file, as the change hub tells it: the rows with
// their exact images, and the words that name the action in messages
// ("la transacción nueva").
struct FileChange {
  ChangeOrigin origin = ChangeOrigin::Write;
  std::string label;
  std::vector<RowState> rows;

  // True when the change may have touched that table: it holds one of its
  // rows, or it came from another program (which may have changed any).
  bool Touches(TableRef table) const;
  // The IDs of the rows of that table the change holds, in its order.
  std::vector<std::int64_t> Ids(TableRef table) const;
  bool FromOutside() const { return origin == ChangeOrigin::Outside; }
};
