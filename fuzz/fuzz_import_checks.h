// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string_view>

#include "import/statement.h"
#include "import/statement_description.h"
#include "import/statement_key.h"

// What every statement reader promises, whatever bytes it is given: an error
// leaves no rows and says where it is; rows carry a real stored date and lines
// in file order within the file; lines left out carry their reason; an
// ending balance is of a real day.
inline void CheckStatementRead(const StatementRead& read, std::string_view bytes) {
  const auto realDate = [](const std::string& d) {
    return d.size() == 10 && d[4] == '-' && d[7] == '-' && d >= "1900-01-01" && d <= "9998-12-31";
  };
  const int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                         std::count(bytes.begin(), bytes.end(), '\r'));
  if (read.error) {
    if (!read.rows.empty() || read.balance || read.error->message.empty()) __builtin_trap();
    if (read.error->line < 0 || read.error->line > lines) __builtin_trap();
    if (read.error->line > 0 && read.error->message.rfind("Línea ", 0) != 0) __builtin_trap();
    return;
  }
  // Every line left out is named with a reason, within the file.
  for (const SkippedLine& skipped : read.skipped)
    if (skipped.reason.empty() || skipped.line < 0 || skipped.line > lines) __builtin_trap();
  int previous = 0;
  for (const StatementRow& row : read.rows) {
    if (row.line < 1 || row.line > lines || row.line < previous) __builtin_trap();
    previous = row.line;
    if (!realDate(row.date)) __builtin_trap();
  }
  // An ending balance is of a real day.
  if (read.balance && !realDate(read.balance->date)) __builtin_trap();
}

// What the import does after the reading, whatever the rows: every choice of
// description gives a text for a row that has one, and the statement always
// has a key to be remembered by.
inline void CheckDescriptionsAndKey(const StatementRead& read, std::string_view bytes, const StatementOptions& options) {
  for (const DescriptionSource source : {DescriptionSource::Name, DescriptionSource::Memo, DescriptionSource::Both}) {
    std::vector<StatementRow> rows = read.rows;
    ApplyDescriptionSource(rows, source);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].description.empty() && !(read.rows[i].description.empty() && read.rows[i].memo.empty()))
        __builtin_trap();
  }
  const StatementKey key = StatementKeyOf(bytes, options, "extracto_2024-03.txt");
  if (key.key.rfind("cuenta:", 0) != 0 && key.key.rfind("archivo:", 0) != 0) __builtin_trap();
  if (key.shown.empty()) __builtin_trap();
}
