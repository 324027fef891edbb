// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <string>

#include "data/cppsqlite3_db.h"

// Creates a trigger that makes a write fail on purpose, and lets this one
// connection run triggers again (the program's connections run none), so a
// test can make a statement fail halfway through an action.
inline void AddFailingTrigger(CppSQLite3DB& db, const std::string& createTrigger) {
  sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
  db.execDML(createTrigger);
}
