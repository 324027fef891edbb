// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"
#include "data/schema.h"
#include "support/temp_dir.h"
#include "support/unwritable.h"

namespace fs = std::filesystem;

namespace {

// Reads raw bytes through the stream buffer, so whitespace and zero bytes are kept. A file that
// can't be opened gives an empty string rather than an error, so callers take their reading while
// the file is still readable.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next call opens the file. Old content is cut away first.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The CREATE texts the file holds, in the order they were made.
std::vector<std::string> Schema(CppSQLite3DB& db) {
  // SQLite keeps the text of each CREATE TABLE as it was given, so comparing these strings shows
  // both which tables exist and whether one was made again with another text.
  std::vector<std::string> texts;
  for (CppSQLite3Query q = db.execQuery("SELECT sql FROM sqlite_master ORDER BY rowid"); !q.eof(); q.nextRow())
    texts.push_back(q.getStringField("sql"));
  return texts;
}

// Gives each test its own program and home folders. Tests take Location() as a plain starting
// point and change just the field they are about.
class DatabasePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(program);
    fs::create_directories(home);
  }
  // The starting point has no command line file and an empty XDG_DATA_HOME, so neither decides the
  // result unless a test sets it.
  DatabaseLocation Location() const { return {program + "/dunro", std::nullopt, "", home}; }
  // Must stay above the two paths: members are initialised in declaration order, and both paths
  // are built by calling dir.file.
  TempDir dir;
  std::string program = dir.file("opt/bin");
  std::string home = dir.file("home/ana");
};

TEST_F(DatabasePathTest, TheFileLiesBesideTheProgramWhateverItsName) {
  for (const char* name : {"dunro", "Dunro.exe", "d", "a-much-longer-program-name"}) {
    SCOPED_TRACE(name);
    DatabaseLocation location = Location();
    location.programPath = program + "/" + name;
    // Only the folder part of programPath counts: a program at opt/bin/d still gives
    // opt/bin/Dunro.db.
    EXPECT_EQ(GetDatabasePath(location), program + "/Dunro.db");
  }
}

TEST_F(DatabasePathTest, TheCommandLineFileWins) {
  DatabaseLocation location = Location();
  location.override = dir.file("elsewhere/mine.db");
  EXPECT_EQ(GetDatabasePath(location), dir.file("elsewhere/mine.db"));
  // A relative override comes back exactly as typed; it is neither made absolute nor joined to the
  // program folder.
  location.override = "relative.db";
  EXPECT_EQ(GetDatabasePath(location), "relative.db");
}

TEST_F(DatabasePathTest, AnUnwritableProgramFolderFallsBackToTheUsersDataFolder) {
  struct Case {
    const char* label;
    std::string xdg;
    std::string expectedFolder;
  };
  // An absolute XDG_DATA_HOME gets /dunro appended, even when several of its levels don't exist
  // yet. An empty or relative one gives way to .local/share/dunro under home.
  const Case cases[] = {
      {"XDG_DATA_HOME set", dir.file("xdg"), dir.file("xdg/dunro")},
      {"XDG_DATA_HOME deep and missing", dir.file("x/y/z"), dir.file("x/y/z/dunro")},
      {"XDG_DATA_HOME empty", "", home + "/.local/share/dunro"},
      {"XDG_DATA_HOME relative, which is ignored", "relative/data", home + "/.local/share/dunro"},
  };
  const ScopedUnwritable locked(program);
  // Where the process can write regardless of permissions, the program folder would be accepted
  // and the fallback never reached, so the test is skipped.
  if (!locked.Made()) GTEST_SKIP() << "cannot make a folder unwritable here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DatabaseLocation location = Location();
    location.xdgDataHome = c.xdg;
    EXPECT_EQ(GetDatabasePath(location), c.expectedFolder + "/Dunro.db");
    // Nothing in the test makes this folder, so finding it shows that GetDatabasePath creates it,
    // missing parents included. The database itself is left for the later open.
    EXPECT_TRUE(fs::is_directory(c.expectedFolder));
    EXPECT_FALSE(fs::exists(c.expectedFolder + "/Dunro.db"));
  }
  // A relative value would be resolved against the working directory, so this checks that no stray
  // folder appeared there.
  EXPECT_FALSE(fs::exists("relative/data"));
}

TEST_F(DatabasePathTest, AnUnwritableProgramFolderThatHoldsTheFileKeepsIt) {
  // The file has to be written before the folder is locked, because afterwards no new file could
  // be added. Even an empty file is enough for the program folder to be kept.
  WriteFile(program + "/Dunro.db", "");
  const ScopedUnwritable locked(program);
  if (!locked.Made()) GTEST_SKIP() << "cannot make a folder unwritable here";
  DatabaseLocation location = Location();
  location.xdgDataHome = dir.file("xdg");
  EXPECT_EQ(GetDatabasePath(location), program + "/Dunro.db");
  // The fallback folder is created only when it is chosen, so here it must not exist.
  EXPECT_FALSE(fs::exists(dir.file("xdg/dunro")));
}

// Root may write to /usr/bin; an installed program still keeps its data in the
// user's folder. The program folders are only looked at, never written.
TEST_F(DatabasePathTest, AnInstalledProgramKeepsItsDataInTheUsersFolder) {
  // This name hides the fixture's member of the same name. The last path reaches /usr/bin through
  // a dot-dot step and must be recognised like the direct spelling.
  for (const char* program : {"/usr/bin/dunro", "/usr/local/bin/dunro", "/bin/dunro", "/usr/bin/../bin/dunro"}) {
    SCOPED_TRACE(program);
    DatabaseLocation location = Location();
    location.programPath = program;
    location.xdgDataHome = dir.file("xdg");
    EXPECT_EQ(GetDatabasePath(location), dir.file("xdg/dunro/Dunro.db"));
  }
}

TEST(CurrentDatabaseLocationTest, TakesTheRunningProgramAndTheEnvironment) {
  const DatabaseLocation location = CurrentDatabaseLocation(std::string("x.db"));
  // The name of the test executable itself, so renaming that build target breaks this line.
  EXPECT_EQ(fs::path(location.programPath).filename(), "tests_data");
  EXPECT_TRUE(fs::path(location.programPath).is_absolute());
  EXPECT_EQ(location.override, "x.db");
  const char* home = std::getenv("HOME");
  // An unset HOME is expected as an empty string; comparing a std::string with a null pointer
  // would be undefined behaviour.
  EXPECT_EQ(location.home, home != nullptr ? home : "");
}

class OpenDatabaseTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.file("Dunro.db");
  // Declared after dir, so it is destroyed first and the connection object is gone before the
  // folder object.
  CppSQLite3DB db;
};

// The order matters: Schema lists tables as they were made, so OpenDatabase has to create them in
// this sequence for a new file.
const std::vector<std::string> kThreeTables = {std::string(kCreateAccounts), std::string(kCreateDunro),
                                               std::string(kCreateCurrencies)};

TEST_F(OpenDatabaseTest, ANewOrEmptyFileGetsTheThreeTablesAndNoRows) {
  // SQLite takes a 0-byte file for an empty database, so both starting points must end in the same
  // schema.
  for (const bool emptyFileFirst : {false, true}) {
    SCOPED_TRACE(emptyFileFirst ? "0-byte file" : "no file");
    fs::remove(path);
    if (emptyFileFirst) WriteFile(path, "");
    OpenDatabase(db, path);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(Schema(db), kThreeTables);
    for (const char* table : {"ACCOUNTS", "DUNRO", "CURRENCIES"})
      EXPECT_EQ(db.execScalar(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    EXPECT_EQ(db.encoding(), TextEncoding::Utf8);
    EXPECT_FALSE(db.inTransaction());
    // The same connection object is used again on the next pass, and the file is removed there, so
    // it has to be closed first.
    db.close();
  }
}

TEST_F(OpenDatabaseTest, ASecondOpenCreatesNothingAndChangesNoByte) {
  OpenDatabase(db, path);
  db.execDML("INSERT INTO CURRENCIES VALUES (1, ?, ?, 1, 1.0)", {"Euro", "EUR"});
  db.close();
  // Read after the close, so that the connection has finished with the file. A committed write
  // normally raises the change counter in SQLite's header, so even a write that leaves the tables
  // alike would show in the final comparison.
  const std::string before = FileBytes(path);
  OpenDatabase(db, path);
  EXPECT_EQ(Schema(db), kThreeTables);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM CURRENCIES"), 1);
  db.close();
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(OpenDatabaseTest, AFileThatIsNoDatabaseIsRefusedWithItsPathAndLeftAlone) {
  // The literal supplies 15 characters and its closing zero is not copied, so the zero that
  // completes the 16-byte header is added by hand. With 200 junk bytes the file is 216 bytes long:
  // the header passes, and the damage is met only further in.
  std::string validHeaderThenJunk = "SQLite format 3";
  validHeaderThenJunk.push_back('\0');
  validHeaderThenJunk += std::string(200, '\x7f');
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {
      {"text", "Cuentas de casa\n"},
      {"one byte", "x"},
      {"header without its zero", "SQLite format 3"},
      {"header of another format", std::string("SQLite format 2") + '\0' + std::string(100, '\0')},
      {"valid header, damaged rest", validHeaderThenJunk},
      {"zeros", std::string(4096, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile(path, c.bytes);
    try {
      OpenDatabase(db, path);
      // Reached only if no exception came. It records a failure without throwing, so the checks
      // below and the remaining cases still run.
      ADD_FAILURE() << "opened";
    } catch (const CppSQLite3Exception& e) {
      EXPECT_NE(e.errorMessage().find(path), std::string::npos) << e.errorMessage();
    }
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(FileBytes(path), c.bytes);
    EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
    // A leftover journal would mean that a write had been started on a file that should only have
    // been looked at.
    EXPECT_FALSE(fs::exists(path + "-journal"));
  }
}

TEST_F(OpenDatabaseTest, AnUnreadableFileIsRefusedAndLeftAlone) {
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "0 bytes" : "a database");
    // Removing a file that isn't there is not an error, so the first pass needs no special case.
    fs::remove(path);
    if (empty) {
      WriteFile(path, "");
    } else {
      OpenDatabase(db, path);
      db.close();
    }
    // Taken before the permissions go, since FileBytes would return an empty string for a file it
    // can't read.
    const std::string before = FileBytes(path);
    ::chmod(path.c_str(), 0);
    // With all permission bits cleared, access still succeeds for a process that bypasses them.
    // The mode is put back before the skip so the file isn't left locked.
    if (::access(path.c_str(), R_OK) == 0) {
      ::chmod(path.c_str(), 0644);
      GTEST_SKIP() << "running as root: every file is readable";
    }
    try {
      OpenDatabase(db, path);
      ADD_FAILURE() << "opened";
    } catch (const CppSQLite3Exception& e) {
      EXPECT_NE(e.errorMessage().find(path), std::string::npos) << e.errorMessage();
    }
    ::chmod(path.c_str(), 0644);
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(FileBytes(path), before);
  }
}

TEST_F(OpenDatabaseTest, AFolderOrAnUnreachablePathIsRefusedWithThePath) {
  // A folder takes the database's own name, so the path exists but can't be opened as a file. The
  // second target fails differently: its parent folders are missing.
  fs::create_directory(path);
  const std::string unreachable = dir.file("no/such/folder/Dunro.db");
  for (const std::string& target : {path, unreachable}) {
    SCOPED_TRACE(target);
    try {
      OpenDatabase(db, target);
      ADD_FAILURE() << "opened";
    } catch (const CppSQLite3Exception& e) {
      EXPECT_NE(e.errorMessage().find(target), std::string::npos) << e.errorMessage();
    }
    EXPECT_FALSE(db.isOpen());
  }
  EXPECT_TRUE(fs::is_empty(path));
}

// A table made by hand with a text of its own, so a re-creation would show.
constexpr const char* kOwnText[] = {
    "CREATE TABLE ACCOUNTS (ID_PARENT INTEGER, ID INTEGER PRIMARY KEY, NAME TEXT, SHORTCUT1 INTEGER, "
    "SHORTCUT2 INTEGER, ID_CUR INTEGER, RPLUS INTEGER, RMINUS INTEGER, NOTE TEXT)",
    "CREATE TABLE DUNRO (ID INTEGER PRIMARY KEY, ID_DATE TEXT, ACCOUNT_FROM INTEGER, ACCOUNT_TO INTEGER, "
    "AMOUNT REAL, OBS TEXT, NOTE TEXT)",
    "CREATE TABLE CURRENCIES (ID INTEGER PRIMARY KEY, NAME TEXT, ABR TEXT, DEFAULT_CUR INTEGER, CONVERSION REAL, "
    "NOTE TEXT)"};

TEST_F(OpenDatabaseTest, ADatabaseLackingATableGetsItAndKeepsTheOthers) {
  // Must keep the same order as kOwnText, because one index picks both the table and its text.
  const Table tables[] = {Table::Accounts, Table::Dunro, Table::Currencies};
  // With missing = 1 the file starts with ACCOUNTS and CURRENCIES in their own texts, and DUNRO is
  // expected after them with the program's text.
  for (size_t missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(TableName(tables[missing]));
    fs::remove(path);
    std::vector<std::string> expected;
    {
      // The inner block ends this connection's life before OpenDatabase works on the same file.
      CppSQLite3DB maker;
      maker.open(path);
      for (size_t i = 0; i < 3; ++i) {
        if (i == missing) continue;
        maker.execDML(kOwnText[i]);
        // Names only ID and NOTE, two columns that all three hand-made tables share. The row is
        // looked up later by its note, so it is found only if the table kept its content.
        maker.execDML("INSERT INTO " + std::string(TableName(tables[i])) + " (ID, NOTE) VALUES (7, 'kept')");
        expected.push_back(kOwnText[i]);
      }
    }
    // Goes last whichever table is missing, because a table added later follows the existing ones
    // in Schema's order.
    expected.push_back(std::string(CreateStatement(tables[missing])));
    OpenDatabase(db, path);
    EXPECT_EQ(Schema(db), expected);
    for (size_t i = 0; i < 3; ++i) {
      if (i == missing) continue;
      EXPECT_EQ(db.execScalar("SELECT ID FROM " + std::string(TableName(tables[i])) + " WHERE NOTE = 'kept'"), 7);
    }
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM " + std::string(TableName(tables[missing]))), 0);
    db.close();
  }
}

TEST_F(OpenDatabaseTest, AnSQLiteFileWithNoTablesAtAllGetsAllThree) {
  {
    CppSQLite3DB maker;
    maker.open(path);
    // Creating and dropping a table leaves a file with a real SQLite header and pages but an empty
    // schema.
    maker.execDML("CREATE TABLE GONE (X)");
    maker.execDML("DROP TABLE GONE");
  }
  // Makes sure this is not just the 0-byte case again.
  ASSERT_GT(fs::file_size(path), 0u);
  OpenDatabase(db, path);
  EXPECT_EQ(Schema(db), kThreeTables);
}

// `dunro --db other.sqlite` on another program's database: adding the three
// tables would change that program's file without asking.
TEST_F(OpenDatabaseTest, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
  {
    CppSQLite3DB maker;
    maker.open(path);
    maker.execDML("CREATE TABLE OTHER (X)");
    maker.execDML("INSERT INTO OTHER VALUES (1)");
  }
  const std::string before = FileBytes(path);
  bool told = false;
  try {
    // The callback only raises a flag, which must stay down: another program's file is refused
    // before the caller is told of any change.
    OpenDatabase(db, path, [&](const std::string&) { told = true; });
    ADD_FAILURE() << "opened";
  } catch (const DataRefusal& refusal) {
    EXPECT_NE(refusal.userText().find("«" + path + "» es una base de datos de otro programa"), std::string::npos)
        << refusal.userText();
    EXPECT_NE(refusal.userText().find("No se ha cambiado nada"), std::string::npos);
  }
  EXPECT_FALSE(told);
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(FileBytes(path), before);
}

// A file of the program lacking a table is told to the caller (who copies it)
// before the table is added; a refusal there leaves the file as it was.
TEST_F(OpenDatabaseTest, ALackingTableIsToldBeforeItIsAdded) {
  {
    CppSQLite3DB maker;
    maker.open(path);
    maker.execDML(kCreateAccounts);
    maker.execDML(kCreateDunro);
  }
  const std::string before = FileBytes(path);
  std::vector<std::string> told;
  // Records the path, checks that the file is still untouched at the moment of the call, then
  // throws. The exception has to travel out through OpenDatabase and leave the connection closed.
  const auto refuse = [&](const std::string& file) {
    told.push_back(file);
    EXPECT_EQ(FileBytes(file), before);
    throw DataRefusal("sin copia");
  };
  EXPECT_THROW(OpenDatabase(db, path, refuse), DataRefusal);
  EXPECT_FALSE(db.isOpen());
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(told, std::vector<std::string>{path});

  OpenDatabase(db, path, [&](const std::string& file) { told.push_back(file); });
  // One call from the refused attempt and one from this one. This callback returns normally, so
  // the open goes on and adds the table.
  EXPECT_EQ(told.size(), 2u);
  // The usual order holds only because the missing table was CURRENCIES, the last of the three.
  EXPECT_EQ(Schema(db), kThreeTables);
  db.close();
  OpenDatabase(db, path, [&](const std::string& file) { told.push_back(file); });
  EXPECT_EQ(told.size(), 2u);  // a complete file is not told
}

}  // namespace

namespace {

// A file the program cannot save into is said when it is opened, not found out
// at the first save.
TEST_F(OpenDatabaseTest, AFileOrFolderThatCannotBeWrittenIsSaidWhenOpened) {
  const std::string folder = dir.file("datos");
  fs::create_directory(folder);
  const std::string inFolder = folder + "/Dunro.db";
  // Both databases are made while everything is still writable, which also shows that a normal
  // open leaves the reason empty.
  for (const std::string& file : {path, inFolder}) {
    CppSQLite3DB maker;
    OpenDatabase(maker, file);
    EXPECT_EQ(maker.readOnlyReason(), "") << file;
  }
  // In the folder case the file keeps its own permissions, but SQLite normally needs to create a
  // journal beside it in order to save, so a locked folder is enough to make it read-only. The
  // message then names the folder instead of the file.
  const struct {
    const char* what;
    std::string unwritable;  // empty: the file is fine, the connection reads only
    std::string file;
    std::string expectedStart;
  } cases[] = {
      {"file", path, path, "El archivo de datos «" + path + "» es de solo lectura: puede ver sus datos"},
      {"folder", folder, inFolder, "La carpeta «" + folder + "» del archivo de datos es de solo lectura"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one pass only, so the file case and the folder case don't overlap.
    const ScopedUnwritable unwritable(c.unwritable);
    if (!unwritable.Made()) continue;  // nothing here can stop this process writing
    CppSQLite3DB opened;
    OpenDatabase(opened, c.file);
    EXPECT_TRUE(opened.readOnlyReason().starts_with(c.expectedStart)) << opened.readOnlyReason();
    EXPECT_EQ(opened.execScalar("SELECT COUNT(*) FROM DUNRO"), 0);  // still read
  }
  CppSQLite3DB reader;
  // Here the file on disk is writable and only the connection is not; the reason must still be
  // given, in the wording used for a read-only file.
  reader.openReadOnly(path);
  EXPECT_TRUE(ReadOnlyReason(reader, path).starts_with("El archivo de datos «" + path + "» es de solo lectura"));
}

}  // namespace
