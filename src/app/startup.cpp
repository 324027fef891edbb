// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <atomic>
#include <optional>

#include "copies/copy_folder.h"
#include "copies/startup_copy.h"
#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/data_refusal.h"
#include "data/database_file.h"
#include "data/error_text.h"
#include "data/number_separators.h"

namespace {

// A file of the program that lacks a table gets it; first it is copied as it
// is, as at every start, and without a copy it is not changed.
void CopyBeforeCompleting(const std::string& path) {
  const std::atomic<bool> stop{false};
  const CopyOutcome outcome =
      MakeStartupCopy(path, CopyFoldersFor(path, CurrentDatabaseLocation(std::nullopt)), CopyStamp::Now(), stop);
  if (outcome.result == CopyOutcome::Result::Failed)
    throw DataRefusal("Al archivo de datos «" + path +
                      "» le falta alguna tabla de Dunro, y antes de añadírsela hay que copiarlo, pero no se ha "
                      "podido: " + outcome.detail + ". No se ha cambiado nada.");
}

}  // namespace

std::string DatabasePathOf(const CommandLine& commandLine) {
  return GetDatabasePath(CurrentDatabaseLocation(commandLine.databaseFile));
}

std::string PrepareDatabase(CppSQLite3DB& db, const CommandLine& commandLine) {
  if (!commandLine.error.empty()) return commandLine.error;
  ReadLocaleSeparators();
  try {
    const std::string path = DatabasePathOf(commandLine);
    OpenDatabase(db, path, CopyBeforeCompleting);
  } catch (const CppSQLite3Exception& error) {
    db.close();
    if (dynamic_cast<const DataRefusal*>(&error) != nullptr) return DatabaseErrorText(error).Full();
    // Nothing was typed yet: a file held by another program could not be
    // read, which is what the user must hear, not that nothing was saved.
    CppSQLite3Exception opening = error;
    opening.setDuringRead(true);
    return DatabaseErrorText(opening).Full();
  }
  return {};
}
