// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/schema.h"
#include "data/sql_value.h"

// One row a change touched: what it held before the change and after it; none
// where no row had that ID.
struct RowState {
  Table table = Table::Dunro;
  std::int64_t id = 0;
  std::optional<RowValues> before;
  std::optional<RowValues> after;
};

// The rows one action of the user changed, and the words that name the action in
// messages ("la transacción nueva").
struct RowChange {
  std::string label;
  std::vector<RowState> rows;

  bool Touches(Table table) const;
};

// Where a connection's writers hand what they changed: the undo history.
class RowChangeSink {
 public:
  virtual ~RowChangeSink() = default;
  // Takes one committed change; `change.rows` is never empty.
  virtual void Record(RowChange change) = 0;
};
