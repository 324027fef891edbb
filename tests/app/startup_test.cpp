// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/lock_wait.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "support/temp_dir.h"

namespace {

// Gives up a wait for another program's lock at once, as "Detener" does.
class StopAtOnce : public LockWaitListener {
 public:
  // Returning false the first time it is asked ends the wait, whatever the two durations say.
  bool KeepWaiting(std::chrono::milliseconds, std::chrono::milliseconds) override { return false; }
  void WaitOver() override {}
};

// Start-up sets the process-wide separators; put the previous ones back.
class PrepareDatabaseTest : public ::testing::Test {
 protected:
  // GoogleTest calls this even after a failed ASSERT, so a broken test cannot pass its separators
  // on to the next one.
  void TearDown() override { SetCurrentSeparators(m_saved); }

  // Goes through the real parser, so the path reaches PrepareDatabase just as one typed after --db
  // would.
  CommandLine WithFile(const std::string& path) {
    return ParseCommandLine({"/usr/bin/dunro", "--db", path});
  }

  // Declared before m_db and so destroyed after it: the connection is gone before the folder
  // object is.
  TempDir m_dir;
  CppSQLite3DB m_db;

 private:
  // Read while the fixture is constructed, before a test body can change the separators.
  NumberSeparators m_saved = CurrentSeparators();
};

TEST_F(PrepareDatabaseTest, CreatesTheFileWithItsThreeEmptyTables) {
  const std::string path = m_dir.file("Dunro.db");
  // An empty string means success; other results are the message for the user.
  EXPECT_EQ(PrepareDatabase(m_db, WithFile(path)), "");
  ASSERT_TRUE(m_db.isOpen());
  EXPECT_TRUE(std::filesystem::exists(path));
  // A count of 0 proves two things, since counting a missing table is an SQL error.
  for (const char* table : {"ACCOUNTS", "DUNRO", "CURRENCIES"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(m_db.execScalar(std::string("SELECT COUNT(*) FROM ") + table), 0);
  }
}

// The tables a file of the program lacks are added only once a copy holds it
// as it was.
TEST_F(PrepareDatabaseTest, AFileLackingATableIsCopiedBeforeTheTableIsAdded) {
  const std::string path = m_dir.file("Dunro.db");
  {
    CppSQLite3DB maker;
    maker.open(path);
    maker.execDML(kCreateAccounts);
    // CURRENCIES is left out on purpose; it is the table PrepareDatabase has to add.
    maker.execDML(kCreateDunro);
    maker.execDML("INSERT INTO DUNRO (ID, OBS) VALUES (1, 'antes')");
  }
  ASSERT_EQ(PrepareDatabase(m_db, WithFile(path)), "");
  EXPECT_TRUE(TableExists(m_db, Table::Currencies));
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir.file("copias")))
    copies.push_back(entry.path().string());
  // Must stop the test here, because front() on an empty vector is undefined.
  ASSERT_EQ(copies.size(), 1u);
  CppSQLite3DB copy;
  copy.openReadOnly(copies.front());
  // Lacking CURRENCIES while holding the 'antes' row shows the copy was taken after the data was
  // written but before the table was added.
  EXPECT_FALSE(TableExists(copy, Table::Currencies));
  EXPECT_EQ(copy.execScalar("SELECT COUNT(*) FROM DUNRO"), 1);
}

TEST_F(PrepareDatabaseTest, AnotherProgramsDatabaseIsRefusedUnchanged) {
  const std::string path = m_dir.file("notas.sqlite");
  {
    CppSQLite3DB maker;
    maker.open(path);
    maker.execDML("CREATE TABLE NOTES (TEXT)");
  }
  // Measured once maker is out of scope, so the later comparison covers only what PrepareDatabase
  // did.
  const auto size = std::filesystem::file_size(path);
  EXPECT_NE(PrepareDatabase(m_db, WithFile(path)).find("es una base de datos de otro programa"), std::string::npos);
  EXPECT_FALSE(m_db.isOpen());
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_FALSE(std::filesystem::exists(m_dir.file("copias")));
}

TEST_F(PrepareDatabaseTest, ReopensAnExistingFileKeepingItsRows) {
  const std::string path = m_dir.file("Dunro.db");
  ASSERT_EQ(PrepareDatabase(m_db, WithFile(path)), "");
  m_db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (1, 'Euro', 'EUR', 1, 1.0)");
  m_db.close();

  CppSQLite3DB again;
  EXPECT_EQ(PrepareDatabase(again, WithFile(path)), "");
  EXPECT_EQ(again.execScalar("SELECT COUNT(*) FROM CURRENCIES"), 1);
}

// Durable commits without changing what other programs read: the journal mode
// stays the rollback journal of the Windows program.
TEST_F(PrepareDatabaseTest, CommitsAreDurableAndTheJournalStaysAsItWas) {
  const std::string path = m_dir.file("Dunro.db");
  // The first pass creates the file and the second finds it there, which is why the loop closes
  // the connection but keeps the path.
  for (const char* start : {"new file", "existing file"}) {
    SCOPED_TRACE(start);
    ASSERT_EQ(PrepareDatabase(m_db, WithFile(path)), "");
    // SQLite keeps this setting per connection and not in the file, so it has to be read through
    // m_db itself.
    EXPECT_EQ(m_db.execScalar("PRAGMA synchronous"), 3);  // EXTRA
    EXPECT_EQ(m_db.execQuery("PRAGMA journal_mode").getStringField(0), "delete");
    m_db.close();
  }
}

TEST_F(PrepareDatabaseTest, ReadsTheLocaleSeparators) {
  // A marker to be overwritten: the test asks only that it is replaced, and so does not depend on
  // the locale of the machine.
  SetCurrentSeparators({"#", "#"});
  ASSERT_EQ(PrepareDatabase(m_db, WithFile(m_dir.file("Dunro.db"))), "");
  EXPECT_NE(CurrentSeparators().decimal, "#");
}

TEST_F(PrepareDatabaseTest, UnusableStartsSayWhyAndLeaveTheConnectionClosed) {
  const std::string notADatabase = m_dir.file("notes.txt");
  // SQLite treats an empty file as a new database, so the file needs content, and more than the 16
  // bytes of SQLite's header string.
  std::ofstream(notADatabase) << "this is not a database, only some text of more than sixteen bytes";
  const std::string inMissingFolder = m_dir.file("missing/folder/Dunro.db");
  const std::string held = m_dir.file("held.db");
  CppSQLite3DB holder;
  holder.open(held);
  holder.execDML(kCreateAccounts);
  // Takes the lock at once and is never committed, so the file stays locked against readers while
  // holder lives, which is through the whole loop.
  holder.execDML("BEGIN EXCLUSIVE");

  const struct {
    const char* name;
    CommandLine commandLine;
    const char* messagePart;
  } cases[] = {
      {"not a database", WithFile(notADatabase), "notes.txt"},
      {"folder missing", WithFile(inMissingFolder), "SQLITE_CANTOPEN"},
      {"--db without file", ParseCommandLine({"/usr/bin/dunro", "--db"}), "--db"},
      // Nothing was typed yet, so nothing is said to be unsaved.
      {"held by another program", WithFile(held), "No se han podido leer los datos"},
  };
  StopAtOnce noWait;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CppSQLite3DB db;
    // Set before PrepareDatabase so that the locked case gives up at once. The listener is
    // declared outside the loop and outlives each db.
    db.setLockWaitListener(&noWait);
    const std::string why = PrepareDatabase(db, c.commandLine);
    EXPECT_NE(why.find(c.messagePart), std::string::npos) << why;
    EXPECT_EQ(why.find("No se ha guardado"), std::string::npos) << why;
    EXPECT_FALSE(db.isOpen());
  }
  // The failed start must not have created the missing folders either.
  EXPECT_FALSE(std::filesystem::exists(inMissingFolder));
}

}  // namespace
