// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"

// A book in memory for the planning's tests: the three tables, a euro (the
// default, factor 1), then `statements`.
inline void OpenPlanningBook(CppSQLite3DB& db, std::initializer_list<const char*> statements) {
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
  for (const char* sql : statements) db.execDML(sql);
}
