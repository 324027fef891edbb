// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/sqlite_setup.h"

#include <sqlite3.h>

void StopSqliteMemoryCounts() {
  // Refused (SQLITE_MISUSE) once SQLite has started: the counts then stay on.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}
