// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/error_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/data_refusal.h"
#include "data/schema.h"
#include "support/temp_dir.h"

namespace {

CppSQLite3Exception Thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (const CppSQLite3Exception& e) {
    return e;
  }
  ADD_FAILURE() << "nothing thrown";
  return CppSQLite3Exception(0, "");
}

// Errors provoked for real where SQLite lets a test do so; the rest by code.
TEST(ErrorTextTest, EachClassOfErrorGetsItsOwnSpanishSentenceAndKeepsTheTechnicalText) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  CppSQLite3DB db;
  db.open(path);
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO DUNRO (ID) VALUES (1)");
  const std::string text = dir.file("notas.txt");
  std::ofstream(text) << "esto no es una base de datos, solo un texto de más de dieciséis bytes";

  const struct {
    const char* what;
    std::function<void()> provoke;
    const char* sentencePart;
  } cases[] = {
      {"busy",
       [&] {
         // Ours opens first: opening reads the schema, which would wait out
         // the whole busy timeout behind the other's lock.
         CppSQLite3DB ours;
         ours.open(path);
         ours.execScalar("SELECT COUNT(*) FROM DUNRO");
         ours.setBusyTimeout(0);
         CppSQLite3DB other;
         other.open(path);
         other.execDML("BEGIN EXCLUSIVE");
         ours.execQuery("SELECT * FROM DUNRO");
       },
       "Otro programa está usando el archivo de datos"},
      {"read-only",
       [&] {
         CppSQLite3DB reader;
         reader.openReadOnly(path);
         reader.execDML("DELETE FROM DUNRO");
       },
       "es de solo lectura"},
      {"constraint", [&] { db.execDML("INSERT INTO DUNRO (ID) VALUES (1)"); }, "contradice una de sus reglas"},
      {"not a database",
       [&] {
         CppSQLite3DB other;
         other.open(text);
       },
       "no es un archivo de datos de Dunro"},
      {"cannot open", [&] { CppSQLite3DB().open(dir.file("falta/Dunro.db")); }, "No se puede abrir el archivo"},
      {"disk full", [] { throw CppSQLite3Exception(13, "database or disk is full"); }, "está lleno"},
      {"corrupt", [] { throw CppSQLite3Exception(11, "database disk image is malformed"); }, "está dañado"},
      {"locked", [] { throw CppSQLite3Exception(6, "database table is locked"); }, "Otro programa está usando"},
      {"input/output", [] { throw CppSQLite3Exception(10, "disk I/O error"); }, "No se ha podido leer o escribir"},
      {"any other", [&] { db.execQuery("SELECT * FROM NOPE"); }, "Ha ocurrido un error al usar el archivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CppSQLite3Exception error = Thrown(c.provoke);
    const ErrorText shown = DatabaseErrorText(error);
    EXPECT_NE(shown.sentence.find(c.sentencePart), std::string::npos) << shown.sentence;
    EXPECT_EQ(shown.sentence.find("SQLITE"), std::string::npos) << shown.sentence;
    EXPECT_EQ(shown.technical, error.errorMessage());
    EXPECT_EQ(shown.Full(), shown.sentence + "\n" + error.errorMessage());
  }
}

// A busy file says "nothing saved" only where something was to be saved: a
// plain read, or one inside a read transaction, says that it could not read;
// a write, the start of one, and a commit say that nothing was saved.
TEST(ErrorTextTest, ABusyFileSaysWhatIsTrueForAReadAndForAWrite) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  {
    CppSQLite3DB db;
    db.open(path);
    db.execDML(CreateStatement(Table::Dunro));
    db.execDML("INSERT INTO DUNRO (ID) VALUES (1)");
  }
  constexpr const char* kRead = "No se han podido leer los datos";
  constexpr const char* kWrite = "No se ha guardado nada";
  const struct {
    const char* what;
    const char* otherHolds;  // what the other connection runs and keeps open
    std::function<void(CppSQLite3DB&)> ours;
    const char* said;
  } cases[] = {
      {"read", "BEGIN EXCLUSIVE", [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO"); }, kRead},
      {"count", "BEGIN EXCLUSIVE", [](CppSQLite3DB& db) { db.execScalar("SELECT COUNT(*) FROM DUNRO"); }, kRead},
      {"read in a read transaction", "BEGIN EXCLUSIVE",
       [](CppSQLite3DB& db) {
         db.execDML("BEGIN");
         db.execQuery("SELECT * FROM DUNRO");
       },
       kRead},
      {"write", "BEGIN IMMEDIATE", [](CppSQLite3DB& db) { db.execDML("DELETE FROM DUNRO"); }, kWrite},
      {"bound write", "BEGIN IMMEDIATE",
       [](CppSQLite3DB& db) { db.execDML("UPDATE DUNRO SET OBS = ?", {"x"}); }, kWrite},
      {"start of a write", "BEGIN IMMEDIATE", [](CppSQLite3DB& db) { db.execDML("BEGIN IMMEDIATE"); }, kWrite},
      {"commit", "BEGIN; SELECT * FROM DUNRO",
       [](CppSQLite3DB& db) {
         db.execDML("BEGIN IMMEDIATE");
         db.execDML("DELETE FROM DUNRO");
         db.execDML("COMMIT");
       },
       kWrite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ours has read the schema before the other takes its lock, as a program
    // that has shown its pages has: what fails below is the statement itself.
    CppSQLite3DB ours;
    ours.open(path);
    ours.execScalar("SELECT COUNT(*) FROM DUNRO");
    ours.setBusyTimeout(0);
    CppSQLite3DB other;
    other.open(path);
    other.execDML(c.otherHolds);
    const CppSQLite3Exception error = Thrown([&] { c.ours(ours); });
    EXPECT_EQ(error.errorCode(), 5);
    const std::string sentence = DatabaseErrorText(error).sentence;
    EXPECT_NE(sentence.find("Otro programa está usando el archivo de datos"), std::string::npos) << sentence;
    EXPECT_NE(sentence.find(c.said), std::string::npos) << sentence;
  }
}

TEST(ErrorTextTest, OurOwnRefusalsAreShownAloneWithoutATechnicalLine) {
  const DataRefusal refusal("No se puede añadir otra moneda.");
  const ErrorText shown = DatabaseErrorText(refusal);
  EXPECT_EQ(shown.sentence, "No se puede añadir otra moneda.");
  EXPECT_EQ(shown.technical, "");
  EXPECT_EQ(shown.Full(), "No se puede añadir otra moneda.");
}

}  // namespace
