// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/file_change.h"
#include "data/number_text.h"
#include "data/stale_row.h"

namespace bench {

// Sets the amount of DUNRO row `id` straight in the file and returns the change
// with the row's images before and after, as the write path tells it once it has
// committed, so that a benchmark can time what the listeners do with it alone.
inline FileChange ChangeAmountUntold(CppSQLite3DB& db, std::int64_t id, double amount) {
  FileChange change;
  change.rows.push_back({Table::Dunro, id, ReadExactRow(db, Table::Dunro, id), std::nullopt});
  db.execDML("UPDATE DUNRO SET AMOUNT = " + AmountLiteral(amount) + " WHERE ID = " + std::to_string(id));
  change.rows.back().after = ReadExactRow(db, Table::Dunro, id);
  return change;
}

}  // namespace bench
