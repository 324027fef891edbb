// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"
#include "data/error_text.h"
#include "data/number_separators.h"

std::string DatabasePathOf(const CommandLine& commandLine) {
  return GetDatabasePath(CurrentDatabaseLocation(commandLine.databaseFile));
}

std::string PrepareDatabase(CppSQLite3DB& db, const CommandLine& commandLine) {
  if (!commandLine.error.empty()) return commandLine.error;
  ReadLocaleSeparators();
  try {
    const std::string path = DatabasePathOf(commandLine);
    OpenDatabase(db, path);
  } catch (const CppSQLite3Exception& error) {
    db.close();
    return DatabaseErrorText(error).Full();
  }
  return {};
}
