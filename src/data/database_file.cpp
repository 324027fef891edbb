// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/database_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/cppsqlite3_transaction.h"
#include "data/data_refusal.h"
#include "data/dunro_sql.h"
#include "data/rowid_parts.h"
#include "data/schema.h"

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

// What the raw bytes of one text column hold: any text that is not well-formed
// UTF-8 (the scan stops there), any that is not ASCII.
struct TextKinds {
  bool notUtf8 = false;
  bool nonAscii = false;
};

// Stepped on the handle directly: over a million ASCII remarks (the pass when
// the parts cannot read them) this takes 59 ms, CppSQLite3Query's steps 73 ms.
TextKinds ScanTexts(CppSQLite3DB& db, const std::string& sql) {
  TextKinds kinds;
  const CppSQLite3DB::WaitScope wait(db);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return kinds;
  }
  // One pass for both questions: on a big journal of plain ASCII texts it reads
  // every remark, which start-up waits for.
  while (!kinds.notUtf8 && sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (text == nullptr) continue;
    const std::string_view bytes(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    if (IsAscii(bytes)) continue;
    kinds.nonAscii = true;
    kinds.notUtf8 = !IsValidUtf8(bytes);
  }
  sqlite3_finalize(statement);
  return kinds;
}

// Notes what kinds of text its one argument holds into the TextKinds it was
// registered with; true, so that a condition made of it keeps every row.
void NoteTextKinds(sqlite3_context* context, int, sqlite3_value** values) {
  auto& kinds = *static_cast<TextKinds*>(sqlite3_user_data(context));
  // As the one statement reads them: a number as its digits, a blob as its bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  if (text != nullptr && !kinds.notUtf8) {
    const std::string_view bytes(text, static_cast<size_t>(sqlite3_value_bytes(values[0])));
    if (!IsAscii(bytes)) {
      kinds.nonAscii = true;
      kinds.notUtf8 = !IsValidUtf8(bytes);
    }
  }
  sqlite3_result_int(context, 1);
}

// The kinds of the remarks of one part, and the rowids of its last rows in
// the journal's list order, read in the same pass.
std::vector<std::int64_t> ReadRemarkPart(CppSQLite3DB& part, const RowidRange& range,
                                         const std::optional<std::string>& floor, TextKinds& kinds) {
  if (sqlite3_create_function_v2(part.handle(), dunro_sql::kNoteText.data(), 1,
                                 SQLITE_UTF8 | SQLITE_DIRECTONLY, &kinds, NoteTextKinds, nullptr, nullptr,
                                 nullptr) != SQLITE_OK)
    throw CppSQLite3Exception(SQLITE_ERROR, sqlite3_errmsg(part.handle()));
  std::vector<std::int64_t> newest;
  const std::string sql =
      dunro_sql::NoteRemarksOfNewest(range.first, range.last, CppSQLite3DB::kNewestNoted, floor.has_value());
  CppSQLite3Query query = floor ? part.execQuery(sql, {*floor}) : part.execQuery(sql);
  for (; !query.eof(); query.nextRow()) newest.push_back(query.getInt64Field(0));
  return newest;
}

// The remarks, by far the most texts of a file: on a long journal read in
// parts at once (ReadInParts), which start-up waits for a fraction of one
// statement's time; else, or when a part cannot read them all, in one. The
// parts read every row's date as well, and note on `db` among which rows the
// newest are, for the journal's first screenful.
TextKinds ScanRemarks(CppSQLite3DB& db) {
  std::optional<std::vector<RowidRange>> parts;
  try {
    parts = DunroParts(db);
  } catch (const CppSQLite3Exception&) {
    // No DUNRO table yet: the one statement finds no remark either.
  }
  if (parts) {
    std::vector<TextKinds> found(parts->size());
    std::vector<std::vector<std::int64_t>> newest(parts->size());
    // The file as the parts are about to read it: a commit of another program meanwhile voids the note.
    const std::int64_t version = db.execScalar("PRAGMA data_version");
    const std::optional<std::string> floor = NewestDateFloor(db, CppSQLite3DB::kNewestNoted);
    const bool read = ReadInParts(db, *parts, [&](CppSQLite3DB& part, const RowidRange& range, std::size_t index) {
      newest[index] = ReadRemarkPart(part, range, floor, found[index]);
    });
    if (read) {
      TextKinds all;
      CppSQLite3DB::NewestNote note{{}, CppSQLite3DB::kNewestNoted};
      for (std::size_t index = 0; index < found.size(); ++index) {
        all.notUtf8 = all.notUtf8 || found[index].notUtf8;
        all.nonAscii = all.nonAscii || found[index].nonAscii;
        note.rowids.insert(note.rowids.end(), newest[index].begin(), newest[index].end());
      }
      db.noteNewest(std::move(note), version);
      return all;
    }
  }
  return ScanTexts(db, std::string(dunro_sql::kRemarks));
}

// A file of the Windows program holds Windows-1252 text. One whose text is all
// well-formed UTF-8 with some non-ASCII character came from a UTF-8 tool; one with
// only ASCII text is taken as the Windows program's, so what we write stays
// readable there.
TextEncoding DecideEncoding(CppSQLite3DB& db) {
  if (db.execScalar("PRAGMA user_version") == kUtf8FileVersion) return TextEncoding::Utf8;
  static constexpr const char* kTexts[] = {accounts_sql::kNames.data(), currencies_sql::kNames.data(),
                                           currencies_sql::kAbbreviations.data()};
  bool sawNonAscii = false;
  for (const char* sql : kTexts) {
    const TextKinds kinds = ScanTexts(db, sql);
    if (kinds.notUtf8) return TextEncoding::Windows1252;
    sawNonAscii = sawNonAscii || kinds.nonAscii;
  }
  const TextKinds remarks = ScanRemarks(db);
  if (remarks.notUtf8) return TextEncoding::Windows1252;
  return sawNonAscii || remarks.nonAscii ? TextEncoding::Utf8 : TextEncoding::Windows1252;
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
