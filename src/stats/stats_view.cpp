// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats_view.h"

#include "data/cppsqlite3_db.h"
#include "data/number_text.h"

// Turns one result row into grid texts, in StatsColumn order; the statistics page appends the
// remark as a fifth cell.
std::vector<std::string> StatsRowCells(const StatsRow& row, const NumberSeparators& separators) {
  return {row.period, FormatAmount(row.outgoing, separators), FormatAmount(row.incoming, separators),
          FormatAmount(row.total, separators)};
}
