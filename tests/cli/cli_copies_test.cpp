// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "copies/copy_folder.h"
#include "copies/startup_copy.h"
#include "data/cppsqlite3_db.h"
#include "data/database_file.h"

namespace {

// Makes dated copies of a small database, plants other files in the `copias` folder beside them,
// and checks what the `copies` command lists. SetUp leaves three rows in DUNRO, so the count shown
// for a copy tells when it was made. CopyAt must come before the command runs, and Copies leaves
// its result in `out` and `err`, which the next run clears.
class CliCopiesTest : public CliFixture {
 protected:
  void SetUp() override {
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Caja', 0, 0, 0, 0, 0), (0, 2, 'Banco', 0, 0, 0, 0, 0)");
    AddTransactions(db, 1, 3);
  }

  // Takes the IDs from `first` up to `first + count - 1`: (1, 3) adds 1 to 3, and (4, 2) then adds
  // 4 and 5 without repeating one.
  void AddTransactions(CppSQLite3DB& db, int first, int count) {
    for (int id = first; id < first + count; ++id)
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-03-01', 1, 2, 1.5, '')");
  }
  // The stamp is given, not read from the clock, so tests can expect exact names and dates. `stop`
  // stays false, so nothing interrupts the copy.
  void CopyAt(const CopyStamp& stamp) {
    const std::atomic<bool> stop{false};
    const DatabaseLocation location{"", std::nullopt, "", dir.file("home")};
    ASSERT_EQ(MakeStartupCopy(path, CopyFoldersFor(path, location), stamp, stop).result, CopyOutcome::Result::Made);
  }
  int Copies(std::vector<std::string> options) {
    options.insert(options.begin(), "copies");
    return Run(std::move(options));
  }
};

TEST_F(CliCopiesTest, ListsCopiesNewestFirstWithTheirCountsAndCheck) {
  CopyAt({2024, 3, 4, 9, 0, 0});
  {
    // The scope ends this connection before the next copy, which then holds 3 + 2 = 5 rows.
    CppSQLite3DB db;
    OpenDatabase(db, path);
    AddTransactions(db, 4, 2);
  }
  CopyAt({2024, 3, 5, 18, 30, 5});
  const std::string damaged = dir.file("copias/Dunro_2024-03-06_07-00-00.db");
  // The 15 letters and the NUL form SQLite's 16-byte header, but no valid page follows. The NUL is
  // a separate string because a literal would end at it.
  std::ofstream(damaged) << "SQLite format 3" << std::string(1, '\0') << std::string(200, 'x');

  EXPECT_EQ(Copies({"--format", "csv"}), kCliOk) << err.str();
  std::istringstream lines(out.str());
  // Past the end getline leaves an empty string, so the fifth call below proves that nothing
  // follows the third copy.
  const auto next = [&lines] {
    std::string line;
    std::getline(lines, line, '\n');
    if (line.ends_with('\r')) line.pop_back();
    return line;
  };
  const std::string header = next(), newest = next(), middle = next(), oldest = next();
  EXPECT_EQ(next(), "");
  EXPECT_EQ(header, "Fecha,Tamaño,Transacciones,Integridad,Archivo");
  EXPECT_TRUE(newest.starts_with("2024-03-06 07:00:00,")) << newest;
  EXPECT_NE(newest.find(damaged), std::string::npos);
  EXPECT_EQ(newest.find(",ok,"), std::string::npos) << newest;
  const std::string second = dir.file("copias/Dunro.db-2024-03-05_18-30-05.db");
  EXPECT_EQ(middle, "2024-03-05 18:30:05," + std::to_string(std::filesystem::file_size(second)) + ",5,ok," + second);
  EXPECT_TRUE(oldest.starts_with("2024-03-04 09:00:00,")) << oldest;
  EXPECT_NE(oldest.find(",3,ok,"), std::string::npos) << oldest;
  // A copy whose rows cannot be counted has no count: null in json, not a text.
  EXPECT_EQ(Copies({"--format", "json"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("{\"Fecha\": \"2024-03-06 07:00:00\", \"Tamaño\": "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"Transacciones\": null"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"Transacciones\": 5,"), std::string::npos) << out.str();
}

TEST_F(CliCopiesTest, CopiesOfALostFileAreStillListed) {
  CopyAt({2024, 3, 4, 9, 0, 0});
  std::filesystem::remove(path);
  EXPECT_EQ(Copies({}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("2024-03-04 09:00:00"), std::string::npos) << out.str();
  // Opening a missing SQLite file can create it; listing must not bring the lost one back.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Only this file's copies: not a partial copy left by a killed program, not
// the copies of "Dunro" beside "Dunro.db", and no old name either could have made.
TEST_F(CliCopiesTest, OnlyTheFilesOwnCopiesAreListed) {
  CopyAt({2024, 3, 4, 9, 0, 0});
  const std::string copies = dir.file("copias/");
  std::filesystem::copy_file(path, copies + ".Dunro.db-2024-03-05_09-00-00.db.part");
  std::filesystem::copy_file(path, copies + "Dunro-2024-03-06_09-00-00.db");
  std::filesystem::copy_file(path, copies + "Dunro_2024-03-07_09-00-00.db");
  ASSERT_EQ(Copies({"--format", "csv"}), kCliOk) << err.str();
  const std::string withOldName = out.str();
  // Three line ends: the header, the copy just made and the old name with "_", which only
  // "Dunro.db" can claim so far.
  EXPECT_EQ(std::count(withOldName.begin(), withOldName.end(), '\n'), 3) << withOldName;
  // With "Dunro" present the old name could belong to either file, so it drops out and two lines
  // remain.
  std::filesystem::copy_file(path, dir.file("Dunro"));
  ASSERT_EQ(Copies({"--format", "csv"}), kCliOk) << err.str();
  const std::string listed = out.str();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2) << listed;
  EXPECT_NE(listed.find("Dunro.db-2024-03-04_09-00-00.db"), std::string::npos) << listed;
}

TEST_F(CliCopiesTest, NoCopiesGiveAnEmptyList) {
  EXPECT_EQ(Copies({"--format", "json"}), kCliOk);
  EXPECT_EQ(out.str(), "[]\n");
}

}  // namespace
