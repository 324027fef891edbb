// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "copies/copy_folder.h"
#include "copies/startup_copy.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "support/temp_dir.h"
#include "support/unwritable.h"

namespace fs = std::filesystem;

namespace {

// Successive days, so copies made with these stamps get different names and a known order without
// waiting for the clock.
const CopyStamp kMonday{2024, 3, 4, 9, 0, 0};
const CopyStamp kTuesday{2024, 3, 5, 9, 0, 0};
const CopyStamp kWednesday{2024, 3, 6, 9, 0, 0};

// Every row of the three tables as text, table by table in ID order, with the
// type of each value, so a REAL that became an INTEGER shows.
std::vector<std::string> AllRows(CppSQLite3DB& db) {
  std::vector<std::string> rows;
  for (const char* table : {"ACCOUNTS", "DUNRO", "CURRENCIES"}) {
    CppSQLite3Query query = db.execQuery(std::string("SELECT * FROM ") + table + " ORDER BY ID");
    for (; !query.eof(); query.nextRow()) {
      std::string row = table;
      // The "~" marks a NULL, which would otherwise look the same as an empty text.
      for (int column = 0; column < query.numFields(); ++column)
        row += "|" + query.getStringField(column) + (query.fieldIsNull(column) ? "~" : "");
      rows.push_back(row);
    }
  }
  return rows;
}

std::vector<std::string> RowsOfFile(const std::string& path) {
  CppSQLite3DB db;
  OpenDatabase(db, path);  // a copy is an ordinary data file
  return AllRows(db);
}

// A copy's name as copies were named before.
std::string OldName(const CopyStamp& s) {
  char name[64];
  std::snprintf(name, sizeof name, "Dunro_%04d-%02d-%02d_%02d-%02d-%02d.db", s.year, s.month, s.day, s.hour, s.minute,
                s.second);
  return name;
}

// Uses the error_code forms, which do not throw, so a folder that does not exist gives an empty
// list. Hidden and unfinished files are listed too, and the names are sorted because a directory
// is read in no fixed order.
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StartupCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.file("datos"));
    fs::create_directories(dir.file("home"));
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 1, 0, 0), (0, 2, 'Banco', 0, 0, 1, 0, 0)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-01', 1, 2, 12.5, 'café \"<>&''%')");
  }
  DatabaseLocation Location() const { return {"", std::nullopt, "", dir.file("home")}; }
  CopyFolders Folders() const { return CopyFoldersFor(path, Location()); }
  // Runs the copy in the calling thread with a stop flag that stays false, so the outcome is final
  // on return.
  CopyOutcome Copy(const CopyStamp& now) {
    const std::atomic<bool> stop{false};
    return MakeStartupCopy(path, Folders(), now, stop);
  }
  // The ids start at 2 because SetUp has already stored transaction 1. One BEGIN and COMMIT around
  // the loop spares SQLite a separate commit for each insert, which matters with 30000 of them.
  void AddTransactions(int count) {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("BEGIN");
    for (int id = 2; id < count + 2; ++id)
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-03-02', 2, 1, " + std::to_string(id) +
                 ".25, 'Movimiento de prueba con algo de texto')");
    db.execDML("COMMIT");
  }

  // Must stay declared before path and copies, whose initialisers call it.
  TempDir dir;
  std::string path = dir.file("datos/Dunro.db");
  std::string copies = dir.file("datos/copias");
};

TEST_F(StartupCopyTest, CopyHoldsTheFileAsItWasBeforeTheRunsFirstWrite) {
  AddTransactions(30000);  // enough that the copy is still running when the write comes
  // Read before the copy starts, as this is the state the copy has to hold whatever is written
  // afterwards.
  const std::vector<std::string> before = RowsOfFile(path);

  CppSQLite3DB db;
  OpenDatabase(db, path);
  const std::shared_ptr<StartupCopy> copy = StartCopyBeforeFirstWrite(db, Location(), nullptr);
  ASSERT_TRUE(copy);
  // A small write at once, as fast as it can come after the start.
  db.execDML("UPDATE DUNRO SET OBS = 'cambiado' WHERE ID = 1");
  db.execDML("DELETE FROM DUNRO WHERE ID > 10");

  // Waits for the copy to end; its file can be read only after that.
  const CopyOutcome outcome = copy->Wait();
  ASSERT_EQ(outcome.result, CopyOutcome::Result::Made) << outcome.message;
  EXPECT_EQ(fs::path(outcome.copyPath).parent_path().string(), copies);
  EXPECT_EQ(RowsOfFile(outcome.copyPath), before);
  // Transactions 1 to 10 are left of 30001, so the total falls by 30000 and gains 9. This shows
  // that the writes did reach the data file itself.
  EXPECT_EQ(AllRows(db).size(), before.size() - 30000 + 9);
}

// The program begins its copy once the window is painted; a write that comes
// first begins it and waits, so the copy still holds the file as it was; one
// never begun is never made.
TEST_F(StartupCopyTest, ACopyBegunLaterStillHoldsTheFileAsItWasBeforeTheFirstWrite) {
  const std::vector<std::string> before = RowsOfFile(path);
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write);
    fs::remove_all(copies);
    CppSQLite3DB db;
    OpenDatabase(db, path);
    std::shared_ptr<StartupCopy> copy = StartCopyBeforeFirstWrite(db, Location(), nullptr, {}, CopyStart::AtBegin);
    ASSERT_TRUE(copy);
    // Long enough for a begun copy of these few rows to be made.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(FileNames(copies).empty());
    if (!write) {
      copy.reset();
      EXPECT_TRUE(FileNames(copies).empty());
      continue;
    }
    db.execDML("UPDATE DUNRO SET OBS = 'cambiado' WHERE ID = 1");
    const CopyOutcome outcome = copy->Wait();
    ASSERT_EQ(outcome.result, CopyOutcome::Result::Made) << outcome.message;
    EXPECT_EQ(RowsOfFile(outcome.copyPath), before);
  }
}

TEST_F(StartupCopyTest, UnchangedFileMakesNoSecondCopyAChangedOneDoes) {
  EXPECT_EQ(Copy(kMonday).result, CopyOutcome::Result::Made);
  const CopyOutcome again = Copy(kTuesday);
  EXPECT_EQ(again.result, CopyOutcome::Result::Unchanged);
  EXPECT_EQ(again.copyPath, copies + "/Dunro.db-2024-03-04_09-00-00.db");
  {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("UPDATE DUNRO SET AMOUNT = 12.51 WHERE ID = 1");
  }
  EXPECT_EQ(Copy(kWednesday).result, CopyOutcome::Result::Made);
  EXPECT_EQ(FileNames(copies), (std::vector<std::string>{"Dunro.db-2024-03-04_09-00-00.db", "Dunro.db-2024-03-06_09-00-00.db"}));
}

// Only the data counts, not where SQLite keeps it; and every change of a value,
// its type, the schema or the version mark counts.
TEST_F(StartupCopyTest, SameContentIsJudgedOnTheData) {
  struct Case {
    const char* change;
    bool copied;
  };
  const Case cases[] = {
      {"", false},
      {"VACUUM", false},
      {"UPDATE DUNRO SET OBS = 'Café \"<>&''%' WHERE ID = 1", true},
      {"UPDATE DUNRO SET AMOUNT = 12.500000001 WHERE ID = 1", true},
      {"UPDATE CURRENCIES SET CONVERSION = 1.00001 WHERE ID = 1", true},
      {"UPDATE ACCOUNTS SET ID_CUR = NULL WHERE ID = 2", true},
      {"DELETE FROM DUNRO", true},
      {"PRAGMA user_version = 7", true},
      {"CREATE INDEX FECHAS ON DUNRO (ID_DATE)", true},
  };
  // The stamp moves on a minute after each call, so a name already taken cannot affect the result.
  // Nine cases use 18 minutes, which stays within the hour.
  CopyStamp stamp = kMonday;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Brings the newest copy level with the file first. It may be Made or Unchanged, depending on
    // what the previous case did; the change of this case is then the only difference for the
    // second call.
    ASSERT_NE(Copy(stamp).result, CopyOutcome::Result::Failed);
    stamp.minute++;
    // The empty change stands for a run without any write, so the file is not even opened between
    // the two copies.
    if (*c.change != '\0') {
      CppSQLite3DB db;
      OpenDatabase(db, path);
      db.execDML(c.change);
    }
    EXPECT_EQ(Copy(stamp).result, c.copied ? CopyOutcome::Result::Made : CopyOutcome::Result::Unchanged);
    stamp.minute++;
  }
}

// The new file has tables but no rows. The second part opens a copy as if it were the data file,
// which must not start a folder of copies inside the folder of copies.
TEST_F(StartupCopyTest, NothingIsCopiedOfAnEmptyFileOrOfACopy) {
  const std::string empty = dir.file("datos/Vacio.db");
  {
    CppSQLite3DB db;
    OpenDatabase(db, empty);
  }
  const std::atomic<bool> stop{false};
  EXPECT_EQ(MakeStartupCopy(empty, CopyFoldersFor(empty, Location()), kMonday, stop).result,
            CopyOutcome::Result::NotNeeded);

  const CopyOutcome made = Copy(kMonday);
  ASSERT_EQ(made.result, CopyOutcome::Result::Made);
  EXPECT_EQ(MakeStartupCopy(made.copyPath, CopyFoldersFor(made.copyPath, Location()), kTuesday, stop).result,
            CopyOutcome::Result::NotNeeded);
  EXPECT_FALSE(fs::exists(copies + "/copias"));
}

TEST_F(StartupCopyTest, OldCopiesArePrunedAndOtherFilesLeftAlone) {
  // Twelve copies a day apart in February and one of the thirteenth month back;
  // with today's copy, the ten newest are today's and February's last nine.
  // Some have the names copies had before, which are this file's while no
  // "Dunro" lies beside it.
  fs::create_directories(copies);
  for (int day = 1; day <= 12; ++day) {
    const CopyStamp stamp{2024, 2, day, 8, 0, 0};
    fs::copy_file(path, copies + "/" + (day % 2 == 0 ? CopyFileName("Dunro.db", stamp) : OldName(stamp)));
  }
  fs::copy_file(path, copies + "/" + CopyFileName("Dunro.db", {2023, 3, 31, 8, 0, 0}));
  for (const char* stranger : {"notas.txt", "Casa.db-2020-01-01_00-00-00.db"}) std::ofstream(copies + "/" + stranger) << "x";
  AddTransactions(1);

  const CopyOutcome outcome = Copy(kMonday);
  ASSERT_EQ(outcome.result, CopyOutcome::Result::Made);
  EXPECT_EQ(outcome.pruned, 4);
  EXPECT_EQ(FileNames(copies), (std::vector<std::string>{"Casa.db-2020-01-01_00-00-00.db",
                                                         "Dunro.db-2024-02-04_08-00-00.db",
                                                         "Dunro.db-2024-02-06_08-00-00.db",
                                                         "Dunro.db-2024-02-08_08-00-00.db",
                                                         "Dunro.db-2024-02-10_08-00-00.db",
                                                         "Dunro.db-2024-02-12_08-00-00.db",
                                                         "Dunro.db-2024-03-04_09-00-00.db",
                                                         "Dunro_2024-02-05_08-00-00.db",
                                                         "Dunro_2024-02-07_08-00-00.db",
                                                         "Dunro_2024-02-09_08-00-00.db",
                                                         "Dunro_2024-02-11_08-00-00.db",
                                                         "notas.txt"}));
}

// Files that only look like old copies of the file are never removed: they are
// another program's, or the user's.
TEST_F(StartupCopyTest, OnlyTheProgramsOwnCopiesArePruned) {
  fs::create_directories(copies);
  std::vector<std::string> kept;
  const auto add = [&](const std::string& name) { kept.push_back(name); return copies + "/" + name; };
  std::ofstream(add(CopyFileName("Dunro.db", {2020, 1, 1, 0, 0, 0}))) << "un texto con nombre de copia";
  fs::copy_file(path, add("Dunro.db-2021-02-29_00-00-00.db"));  // no such day
  {
    CppSQLite3DB other;
    other.open(add(CopyFileName("Dunro.db", {2020, 1, 2, 0, 0, 0})));
    other.execDML("CREATE TABLE NOTES (TEXT)");
  }
  fs::copy_file(path, dir.file("datos/real.db"));
  fs::create_symlink(dir.file("datos/real.db"), add(CopyFileName("Dunro.db", {2020, 1, 3, 0, 0, 0})));
  // Enough copies of its own that the file would prune the oldest.
  for (int day = 1; day <= 10; ++day) fs::copy_file(path, copies + "/" + CopyFileName("Dunro.db", {2019, 5, day, 0, 0, 0}));
  AddTransactions(1);
  const CopyOutcome outcome = Copy(kMonday);
  ASSERT_EQ(outcome.result, CopyOutcome::Result::Made);
  EXPECT_EQ(outcome.pruned, 1);  // 1 May 2019 only
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(copies + "/" + name))) << name;
  EXPECT_TRUE(fs::exists(dir.file("datos/real.db")));
  // Nor is any of them listed as a copy.
  for (const FoundCopy& copy : FindCopies(Folders()))
    EXPECT_TRUE(copy.path.find("Dunro.db-2019-05-") != std::string::npos || copy.stamp == kMonday) << copy.path;
  EXPECT_FALSE(fs::exists(copies + "/" + CopyFileName("Dunro.db", {2019, 5, 1, 0, 0, 0})));
}

// "Dunro.db" and "Dunro" in one folder made copies of the same names, and the
// pruning of one removed the other's.
TEST_F(StartupCopyTest, TwoFilesOfOneStemKeepTheirCopiesApart) {
  const std::string bare = dir.file("datos/Dunro");
  fs::copy_file(path, bare);
  const std::atomic<bool> stop{false};
  const CopyFolders bareFolders = CopyFoldersFor(bare, Location());
  for (int day = 1; day <= 3; ++day) {
    ASSERT_EQ(MakeStartupCopy(bare, bareFolders, {2024, 1, day, 8, 0, 0}, stop).result, CopyOutcome::Result::Made);
    CppSQLite3DB db;
    OpenDatabase(db, bare);
    db.execDML("UPDATE DUNRO SET AMOUNT = AMOUNT + 1");
  }
  // Enough copies of "Dunro.db" that its pruning removes the oldest.
  for (int day = 1; day <= 12; ++day) {
    ASSERT_EQ(Copy({2024, 1, day, 9, 0, 0}).result, CopyOutcome::Result::Made);
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("UPDATE DUNRO SET AMOUNT = AMOUNT + 1");
  }
  // An old name beside both files could be either's: neither takes it.
  fs::copy_file(path, copies + "/" + OldName({2023, 1, 1, 0, 0, 0}));
  ASSERT_EQ(Copy({2024, 1, 13, 9, 0, 0}).result, CopyOutcome::Result::Made);
  size_t ofFile = 0, ofBare = 0;
  for (const std::string& name : FileNames(copies)) {
    ofFile += name.starts_with("Dunro.db-") ? 1 : 0;
    ofBare += name.starts_with("Dunro-") ? 1 : 0;
  }
  EXPECT_EQ(ofFile, 10u);
  EXPECT_EQ(ofBare, 3u);
  EXPECT_EQ(FindCopies(Folders()).size(), 10u);
  EXPECT_EQ(FindCopies(bareFolders).size(), 3u);
  EXPECT_TRUE(fs::exists(copies + "/" + OldName({2023, 1, 1, 0, 0, 0})));
}

// A program killed during the copy leaves its hidden partial copy, as big as the
// file, and maybe its journal: the next start removes them, never another file's.
TEST_F(StartupCopyTest, LeftoversOfACopyCutShortAreRemovedAtTheNextStart) {
  fs::create_directories(copies);
  const std::string partial = copies + "/" + PartialCopyName(CopyFileName("Dunro.db", kMonday));
  const std::string others = copies + "/" + PartialCopyName(CopyFileName("Casa.db", kMonday));
  for (const std::string& file : {partial, partial + "-journal", others}) std::ofstream(file) << "a medias";
  EXPECT_TRUE(FindCopies(Folders()).empty());
  ASSERT_EQ(Copy(kTuesday).result, CopyOutcome::Result::Made);
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(partial + "-journal"));
  EXPECT_TRUE(fs::exists(others));
  EXPECT_EQ(FindCopies(Folders()).size(), 1u);
}

TEST_F(StartupCopyTest, TwoCopiesInOneSecondGetTwoNames) {
  ASSERT_EQ(Copy({2024, 12, 31, 23, 59, 59}).result, CopyOutcome::Result::Made);
  {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("DELETE FROM DUNRO");
  }
  const CopyOutcome second = Copy({2024, 12, 31, 23, 59, 59});
  EXPECT_EQ(second.copyPath, copies + "/Dunro.db-2025-01-01_00-00-00.db");
}

TEST_F(StartupCopyTest, UnwritableFolderSendsTheCopiesToTheUsersDataFolder) {
  // Locks the data folder until the end of the test, so the copias folder cannot be created beside
  // the file.
  const ScopedUnwritable locked(dir.file("datos"));
  if (!locked.Made()) GTEST_SKIP() << "cannot make a folder unwritable here";
  const CopyOutcome outcome = Copy(kMonday);
  ASSERT_EQ(outcome.result, CopyOutcome::Result::Made) << outcome.message;
  EXPECT_EQ(fs::path(outcome.copyPath).parent_path().string(), Folders().fallback);
  EXPECT_TRUE(fs::path(outcome.copyPath).string().starts_with(dir.file("home/.local/share/dunro/copias/Dunro.db-")));
  EXPECT_EQ(RowsOfFile(outcome.copyPath), RowsOfFile(path));
  // The comparison with the last copy has to look in the fallback folder as well, or each start
  // would add another copy there.
  EXPECT_EQ(Copy(kTuesday).result, CopyOutcome::Result::Unchanged);
}

TEST_F(StartupCopyTest, NoFolderForCopiesIsAFailureThatChangesNothing) {
  // An ordinary file stands where each of the two folders would have to be created, so both the
  // first place and the fallback fail.
  std::ofstream(copies) << "un archivo donde iría la carpeta";
  std::ofstream(dir.file("home/.local")) << "otro";
  const std::vector<std::string> before = RowsOfFile(path);
  const CopyOutcome outcome = Copy(kMonday);
  EXPECT_EQ(outcome.result, CopyOutcome::Result::Failed);
  EXPECT_NE(outcome.message.find("No se ha podido hacer la copia automática de " + path), std::string::npos);
  EXPECT_NE(outcome.message.find("El programa sigue"), std::string::npos);
  EXPECT_EQ(RowsOfFile(path), before);
}

TEST_F(StartupCopyTest, StoppedCopyLeavesNothingBehind) {
  // The flag is set before the call, so the copy has to give up at its first look at it. The empty
  // listing also rules out a partly written file.
  const std::atomic<bool> stop{true};
  EXPECT_EQ(MakeStartupCopy(path, Folders(), kMonday, stop).result, CopyOutcome::Result::Stopped);
  EXPECT_EQ(FileNames(copies), std::vector<std::string>{});
}

}  // namespace
