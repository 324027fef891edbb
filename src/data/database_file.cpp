// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/database_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/cppsqlite3_transaction.h"
#include "data/data_refusal.h"
#include "data/dunro_sql.h"
#include "data/encoding_verdict.h"
#include "data/file_encoding.h"
#include "data/schema.h"
#include "data/text_kinds.h"

namespace fs = std::filesystem;

namespace {

// A file we create says so in its header, so that it is known as UTF-8 even while
// it holds only ASCII text; files of the Windows program leave this at 0.
constexpr int kUtf8FileVersion = 1;

constexpr std::array<Table, 3> kTables = {Table::Accounts, Table::Dunro, Table::Currencies};

// Our own finding about the file, said to the user with its path.
[[noreturn]] void Refuse(const std::string& path, const char* before, const char* after) {
  throw DataRefusal(std::string(before) + " «" + path + "»" + after);
}

// The same error with the file's path put in front of its detail; our own
// refusals already name it.
[[noreturn]] void FailWithPath(const std::string& path, const CppSQLite3Exception& error) {
  if (const auto* refusal = dynamic_cast<const DataRefusal*>(&error)) throw DataRefusal(*refusal);
  throw CppSQLite3Exception(error.errorCode(), path + ": " + error.detail());
}

// Folders of installed programs. Root can write to them, but a data file never
// belongs there: an installed program keeps it in the user's data folder.
bool IsSystemProgramFolder(const fs::path& folder) {
  static constexpr const char* kFolders[] = {
      "/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin", "/usr/local/sbin", "/usr/local/games",
      "/bin", "/sbin",
#ifdef DUNRO_INSTALL_BINDIR
      DUNRO_INSTALL_BINDIR,
#endif
  };
  const fs::path normal = folder.lexically_normal();
  for (const char* system : kFolders) {
    if (normal == fs::path(system).lexically_normal()) return true;
  }
  return false;
}

bool IsWritableFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

// Checks an existing, non-empty file before SQLite touches it: readable, and
// starting with SQLite's 16-byte header.
void CheckExistingFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Refuse(path, "No se puede leer el archivo de datos", ". Compruebe que tiene permiso para leerlo.");
  std::array<char, 16> header{};
  file.read(header.data(), header.size());
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (file.gcount() != 16 || !std::equal(header.begin(), header.end(), kMagic))
    Refuse(path, "El archivo",
           " no es un archivo de datos de Dunro (no es una base de datos SQLite). Abra el archivo correcto.");
}

// Creates the tables the file lacks, all or none; a new file is also marked as
// ours in the same step, so it can never be left with tables but no mark.
void CreateMissingTables(CppSQLite3DB& db, bool markAsUtf8) {
  CppSQLite3Transaction transaction(db);
  for (const Table table : kTables) {
    if (!TableExists(db, table)) db.execDML(CreateStatement(table));
  }
  if (markAsUtf8) db.execDML("PRAGMA user_version = " + std::to_string(kUtf8FileVersion));
  transaction.commit();
}

// A name that is not well-formed UTF-8 says Windows-1252 at once; else the
// remarks decide (EncodingOfRemarks). They are by far the most texts, so they
// are judged later, on connections of their own, when the file can be opened
// again (EncodingVerdict).
FileEncoding DecideEncoding(CppSQLite3DB& db) {
  if (db.execScalar("PRAGMA user_version") == kUtf8FileVersion) return TextEncoding::Utf8;
  static constexpr const char* kTexts[] = {accounts_sql::kNames.data(), currencies_sql::kNames.data(),
                                           currencies_sql::kAbbreviations.data()};
  bool sawNonAscii = false;
  for (const char* sql : kTexts) {
    const TextKinds kinds = ScanTexts(db, sql);
    if (kinds.notUtf8) return TextEncoding::Windows1252;
    sawNonAscii = sawNonAscii || kinds.nonAscii;
  }
  if (const std::string path = db.fileName(); !path.empty()) {
    return FileEncoding(std::make_shared<EncodingVerdict>(path, sawNonAscii));
  }
  return EncodingOfRemarks(sawNonAscii, ScanRemarks(db));
}

// A file with tables of its own and none of the three belongs to another
// program: adding the three would change that program's file without asking.
void RefuseAnotherProgramsFile(CppSQLite3DB& db, const std::string& path) {
  const std::int64_t tables =
      db.execScalar(kCountTables);
  if (tables == 0) return;
  for (const Table table : kTables)
    if (TableExists(db, table)) return;
  Refuse(path, "El archivo",
         " es una base de datos de otro programa: no tiene ninguna de las tablas de Dunro. No se ha cambiado nada. "
         "Abra el archivo de datos de Dunro, o dé el nombre de un archivo nuevo.");
}

void CreateNewDatabase(CppSQLite3DB& db, const std::string& path) {
  try {
    db.open(path);
    db.setEncoding(TextEncoding::Utf8);
    CreateMissingTables(db, true);
  } catch (const CppSQLite3Exception& e) {
    db.close();
    FailWithPath(path, e);
  }
}

}  // namespace

std::string ProgramFilePath() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

DatabaseLocation CurrentDatabaseLocation(std::optional<std::string> override) {
  DatabaseLocation location;
  location.programPath = ProgramFilePath();
  location.override = std::move(override);
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) location.xdgDataHome = xdg;
  if (const char* home = std::getenv("HOME")) location.home = home;
  return location;
}

std::string DataHomeFolder(const DatabaseLocation& location) {
  const bool xdgUsable = !location.xdgDataHome.empty() && fs::path(location.xdgDataHome).is_absolute();
  const fs::path dataHome = xdgUsable ? fs::path(location.xdgDataHome) : fs::path(location.home) / ".local" / "share";
  return (dataHome / "dunro").string();
}

std::string GetDatabasePath(const DatabaseLocation& location) {
  if (location.override) return *location.override;
  const fs::path folder = fs::path(location.programPath).parent_path();
  const fs::path besideProgram = folder / kDatabaseFileName;
  std::error_code error;
  if (!IsSystemProgramFolder(folder) && (fs::exists(besideProgram, error) || IsWritableFolder(folder)))
    return besideProgram.string();

  const fs::path dataFolder = DataHomeFolder(location);
  fs::create_directories(dataFolder, error);
  return (dataFolder / kDatabaseFileName).string();
}

void OpenDatabase(CppSQLite3DB& db, const std::string& path, const BeforeCompleting& beforeCompleting) {
  std::error_code error;
  const bool exists = fs::exists(path, error);
  if (!exists || fs::file_size(path, error) == 0) {
    if (exists && ::access(path.c_str(), R_OK | W_OK) != 0)
      Refuse(path, "No se puede escribir en el archivo de datos",
             ", que está vacío. Compruebe que tiene permiso para escribirlo.");
    CreateNewDatabase(db, path);
    return;
  }
  CheckExistingFile(path);
  try {
    db.open(path);
    // The first read makes SQLite check the rest of the header.
    db.execScalar(kReadCatalogue);
    db.setEncoding(DecideEncoding(db));
    bool complete = true;
    for (const Table table : kTables) complete = complete && TableExists(db, table);
    if (!complete) {
      RefuseAnotherProgramsFile(db, path);
      if (beforeCompleting) beforeCompleting(path);
      CreateMissingTables(db, false);
    }
    db.setReadOnlyReason(ReadOnlyReason(db, path));
    // The file as the pages are about to read it: later changes by other programs are told from here on.
    db.hub().PollOutside();
  } catch (const CppSQLite3Exception& e) {
    db.close();
    FailWithPath(path, e);
  }
}

std::string ReadOnlyReason(CppSQLite3DB& db, const std::string& path) {
  static constexpr const char* kOutcome =
      ": puede ver sus datos, pero no cambiarlos. Para poder guardar, dele permiso de escritura y vuelva a abrir "
      "Dunro.";
  if (sqlite3_db_readonly(db.handle(), "main") == 1 || ::access(path.c_str(), W_OK) != 0)
    return "El archivo de datos «" + path + "» es de solo lectura" + kOutcome;
  const fs::path folder = fs::absolute(fs::path(path)).parent_path();
  if (::access(folder.c_str(), W_OK) != 0)
    return "La carpeta «" + folder.string() + "» del archivo de datos es de solo lectura, y cada cambio necesita "
           "escribir en ella" + kOutcome;
  return {};
}

InterruptedWriteError::InterruptedWriteError(const std::string& path)
    : DataRefusal("El archivo de datos «" + path +
                  "» quedó a medio escribir: un cambio se interrumpió (un corte de luz, o el programa que escribía "
                  "se cerró de golpe) y su diario «" + path +
                  "-journal» guarda lo necesario para deshacerlo. dunro-cli solo lee, así que no puede repararlo: "
                  "abra el archivo una vez con dunro, que lo deja como estaba antes de ese cambio, y vuelva a "
                  "intentarlo.") {}

bool HasHotJournal(const std::string& path) {
  static constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  std::ifstream journal(path + "-journal", std::ios::binary);
  unsigned char header[8] = {};
  if (!journal.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  return std::equal(std::begin(header), std::end(header), std::begin(kJournalMagic));
}

void OpenDatabaseReadOnly(CppSQLite3DB& db, const std::string& path) {
  std::error_code error;
  if (!fs::exists(path, error)) Refuse(path, "El archivo de datos", " no existe.");
  CheckExistingFile(path);
  try {
    db.openReadOnly(path);
    db.execScalar(kReadCatalogue);
    db.setEncoding(DecideEncoding(db));
  } catch (const CppSQLite3Exception& e) {
    db.close();
    // A journal of a writer still at work makes the read wait and fail as busy;
    // only a journal left behind makes a reading connection fail otherwise.
    if (e.errorCode() != SQLITE_BUSY && e.errorCode() != SQLITE_LOCKED && HasHotJournal(path))
      throw InterruptedWriteError(path);
    FailWithPath(path, e);
  }
}
