// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <thread>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "data/database_file.h"
#include "data/schema.h"
#include "support/temp_dir.h"

namespace {

// A file without the program's mark whose currency name is well-formed
// UTF-8, so that only its remarks can say its encoding.
constexpr const char* kUtf8Name = "INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'USD', 1, 1.0)";
constexpr const char* kAsciiName = "INSERT INTO CURRENCIES VALUES (1, 'Dolar', 'USD', 1, 1.0)";
// "Dólar" as the Windows program writes it; never well-formed UTF-8.
constexpr const char* kSingleByteRemark = "INSERT INTO DUNRO VALUES (1, '2024-01-01', 1, 1, 1.0, CAST(X'44F36C6172' AS TEXT))";
constexpr const char* kUtf8Remark = "INSERT INTO DUNRO VALUES (1, '2024-01-01', 1, 1, 1.0, 'Café')";

void MakeFile(const std::string& path, const char* name, const char* remark) {
  CppSQLite3DB maker;
  maker.open(path);
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) maker.execDML(CreateStatement(table));
  maker.execDML(name);
  maker.execDML(remark);
}

std::string Name(CppSQLite3DB& db) {
  return db.execQuery("SELECT NAME FROM CURRENCIES WHERE ID = 1").getStringField(0);
}

std::string Remark(CppSQLite3DB& db) { return db.execQuery("SELECT OBS FROM DUNRO WHERE ID = 1").getStringField(0); }

std::string RawName(CppSQLite3DB& db, int id) {
  return std::string(db.execQuery("SELECT NAME FROM CURRENCIES WHERE ID = " + std::to_string(id)).getRawBytes(0));
}

// The window's thread shows its first rows before every remark is read: a
// well-formed text is read as UTF-8 meanwhile, and only when the verdict is
// otherwise must what was read be read again.
TEST(EncodingVerdictTest, TextsReadMeanwhileAreReadAgainOnlyWhenTheVerdictDisagrees) {
  struct Case {
    const char* label;
    const char* name;
    const char* remark;
    const char* nameMeanwhile;
    const char* remarkMeanwhile;
    bool readAgain;
    const char* nameAfter;
  };
  const Case cases[] = {
      // A remark of the Windows program among UTF-8 names: the rare mixed file.
      {"mixed", kUtf8Name, kSingleByteRemark, "Dólar", "Dólar", true, "DÃ³lar"},
      {"a UTF-8 tool's", kUtf8Name, kUtf8Remark, "Dólar", "Café", false, "Dólar"},
      // The remark itself says Windows-1252, before anything is guessed.
      {"the Windows program's, ASCII names", kAsciiName, kSingleByteRemark, "Dolar", "Dólar", false, "Dolar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string path = dir.file("Dunro.db");
    MakeFile(path, c.name, c.remark);
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.fileEncoding().ReadProvisionally();
    EXPECT_EQ(Name(db), c.nameMeanwhile);
    EXPECT_EQ(Remark(db), c.remarkMeanwhile);
    EXPECT_EQ(db.fileEncoding().EndProvisionalReading(), c.readAgain);
    EXPECT_EQ(Name(db), c.nameAfter);
  }
}

// Only the thread that asked reads provisionally: a connection of another
// thread, and a text written, wait for the verdict, so nothing stored or kept
// elsewhere holds a guess.
TEST(EncodingVerdictTest, OtherThreadsAndWritesWaitForTheVerdict) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  MakeFile(path, kUtf8Name, kSingleByteRemark);
  CppSQLite3DB db;
  OpenDatabase(db, path);
  db.fileEncoding().ReadProvisionally();
  std::string elsewhere;
  std::thread reader([&] {
    CppSQLite3DB second;
    second.openReadOnly(path);
    second.setEncoding(db.fileEncoding());
    elsewhere = Name(second);
  });
  reader.join();
  EXPECT_EQ(elsewhere, "DÃ³lar");
  db.execDML("INSERT INTO CURRENCIES VALUES (2, ?, 'X', 0, 1.0)", {"Peña"});
  EXPECT_EQ(RawName(db, 2), "Pe\xF1" "a");
  EXPECT_EQ(Name(db), "DÃ³lar");
  EXPECT_FALSE(db.fileEncoding().EndProvisionalReading());
}

// A write that has taken the file for itself (its changes outgrew the cache)
// still stores a text in the file's encoding: the judgement, which reads on
// connections of its own, came before the write's locks.
TEST(EncodingVerdictTest, AWriteHoldingTheFileStoresInTheVerdictsEncoding) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  MakeFile(path, kUtf8Name, kSingleByteRemark);
  CppSQLite3DB db;
  OpenDatabase(db, path);
  db.execDML("PRAGMA cache_size = 2");
  CppSQLite3Transaction transaction(db);
  for (int id = 10; id < 400; ++id)
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-01-01', 1, 1, 1.0, ?)",
               {std::string(200, 'x')});
  db.execDML("INSERT INTO CURRENCIES VALUES (2, ?, 'X', 0, 1.0)", {"Peña"});
  transaction.commit();
  EXPECT_EQ(RawName(db, 2), "Pe\xF1" "a");
}

// A text that is not well-formed UTF-8 can only be Windows-1252: it settles
// the verdict by itself, even when the remarks could no longer be read.
TEST(EncodingVerdictTest, ATextThatIsNotUtf8SettlesTheVerdictAtOnce) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  MakeFile(path, kUtf8Name, kSingleByteRemark);
  CppSQLite3DB db;
  OpenDatabase(db, path);
  // The open connection still reads the file; a judgement would find none to open.
  std::filesystem::remove(path);
  EXPECT_EQ(Remark(db), "Dólar");
  EXPECT_EQ(db.encoding(), TextEncoding::Windows1252);
  EXPECT_EQ(Name(db), "DÃ³lar");
}

}  // namespace
