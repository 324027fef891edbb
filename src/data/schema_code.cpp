// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/schema_code.h"

#include <sqlite3.h>

// Sets both switches to 0; when the first is refused, the second is not tried.
bool TurnOffSchemaCode(sqlite3* db) {
  return sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr) == SQLITE_OK &&
         sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) == SQLITE_OK;
}
