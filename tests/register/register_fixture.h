// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"

// A file in memory with the three tables and these rows.
inline void FillBook(CppSQLite3DB& db, const std::vector<const char*>& rows) {
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  for (const char* row : rows) db.execDML(row);
}
