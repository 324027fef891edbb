// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/cppsqlite3_transaction.h"
#include "data/database_file.h"
#include "data/schema.h"
#include "data/text_encoding.h"
#include "support/temp_dir.h"

namespace {

// Tests the conversion between Windows-1252 and UTF-8, first on plain strings and then through
// database files. Callers of the database work in UTF-8 whatever the file holds: OpenDatabase
// settles the encoding of the file, values bound to a statement are stored in it, and fields read
// back come out as UTF-8. Because a round trip could hide a wrong encoding, RawText looks at the
// stored bytes beneath the wrapper. The file tests start either from a script fed to the sqlite3
// tool or from tables created on a plain connection.
struct ConversionCase {
  const char* windows1252;
  const char* utf8;
};

// Each pair must hold in both directions. Some literals are split in two because a hex escape
// swallows every hex digit after it: the F1 escape followed directly by the letter a would be read
// as one longer number. The five bytes without a character map to the code points of the same
// number, 81 to U+0081.
constexpr ConversionCase kBothWays[] = {
    {"", ""},
    {"Caja 1", "Caja 1"},
    {"D\xF3lar", "Dólar"},
    {"Se\xF1or Pe\xF1" "a", "Señor Peña"},
    {"\x80", "€"},
    {"\x8A\x9A\x9F", "ŠšŸ"},
    {"\x93" "a\x94 \x85", "“a” …"},
    {"\xA0\xA9\xBF\xFF", "\u00A0©¿ÿ"},
    {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined in Windows-1252
};

TEST(TextEncodingTest, Windows1252AndUtf8ConvertBothWays) {
  for (const ConversionCase& c : kBothWays) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Windows1252ToUtf8(c.windows1252), c.utf8);
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), std::optional<std::string>(c.windows1252));
  }
}

TEST(TextEncodingTest, EveryByteSurvivesTheRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    // Built with a length, so that byte 0 gives a string of one character instead of an empty one.
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Windows1252ToUtf8(byte);
    ASSERT_TRUE(IsValidUtf8(utf8)) << b;
    ASSERT_EQ(Utf8ToWindows1252(utf8), byte) << b;
  }
}

// U+0080 and U+009F are refused although bytes 80 and 9F exist, because those bytes already stand
// for € and Ÿ and would read back as them. One character that does not fit refuses the whole
// string, as in "Dólar 日本"; nothing is dropped or replaced.
TEST(TextEncodingTest, CharactersWindows1252CannotHoldAreRefused) {
  for (const char* text : {"日本", "Dólar 日本", "\u0100", "\u0080", "\u009F", "\U0001F600", "\u20AD",
                           "\xF3",          // a Windows-1252 byte, not UTF-8
                           "\xC3\xB3\xC3",  // cut short
                           "\xC0\xAF"}) {   // overlong
    SCOPED_TRACE(text);
    EXPECT_EQ(Utf8ToWindows1252(text), std::nullopt);
  }
}

TEST(TextEncodingTest, IsValidUtf8) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The invalid cases sit on the edges of the standard: sequences cut short, stray continuation
  // bytes, overlong forms (E0 80 AF would be a plain slash), a surrogate (ED A0 80 is U+D800), and
  // F4 90 80 80, which would be U+110000, one past the largest valid U+10FFFF.
  for (const Case& c : {Case{"", true}, Case{"abc", true}, Case{"Dólar", true}, Case{"日本", true},
                        Case{"\U0001F600", true}, Case{"\U0010FFFF", true}, Case{"\xF3", false},
                        Case{"D\xF3lar", false}, Case{"\x80", false}, Case{"\xE6\x97", false},
                        Case{"\xC0\x80", false}, Case{"\xE0\x80\xAF", false}, Case{"\xED\xA0\x80", false},
                        Case{"\xF4\x90\x80\x80", false}, Case{"\xF8\x88\x80\x80\x80", false},
                        Case{"\xC3(", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidUtf8(c.text), c.valid);
  }
}

// The raw bytes of a text column, as they lie in the file.
std::string RawText(CppSQLite3DB& db, const std::string& sql) {
  // Starts as null so that a failed prepare stays harmless: stepping a null statement returns an
  // error code and finalizing it does nothing. The result is then an empty string, as it is when
  // the query finds no row.
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
  std::string bytes;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    EXPECT_EQ(sqlite3_column_type(statement, 0), SQLITE_TEXT);
    // Copied before the finalize below, which ends the life of SQLite's own buffer.
    bytes.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), sqlite3_column_bytes(statement, 0));
  }
  sqlite3_finalize(statement);
  return bytes;
}

// A file as the Windows program left it, made with the sqlite3 command-line
// tool from a script whose bytes are Windows-1252.
class LegacyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test meets a database that
    // was never opened.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 tool not installed";
    const std::string script = dir.file("legacy.sql");
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the tool reads it. Binary mode keeps the bytes as written.
    std::ofstream(script, std::ios::binary)
        << kCreateAccounts << ";\n"
        << kCreateDunro << ";\n"
        << kCreateCurrencies << ";\n"
        << "INSERT INTO CURRENCIES VALUES (1, 'D\xF3lar', 'US$', 1, 1.0);\n"
        << "INSERT INTO CURRENCIES VALUES (2, 'Euro', '\x80', 0, 1.1);\n"
        << "INSERT INTO ACCOUNTS VALUES (0, 1, 'Caf\xE9 y t\xE9', 0, 0, 1, 0, 1);\n"
        << "INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 1, 2.5, 'Se\xF1" "al \x93" "bueno\x94');\n";
    ASSERT_EQ(std::system(("sqlite3 '" + path + "' < '" + script + "'").c_str()), 0);
    OpenDatabase(db, path);
  }
  // The order of these members matters: path is built from dir, and db, declared last, is
  // destroyed before dir.
  TempDir dir;
  std::string path = dir.file("Dunro.db");
  CppSQLite3DB db;
};

TEST_F(LegacyFileTest, OpensAsWindows1252AndReadsInUtf8) {
  EXPECT_EQ(db.encoding(), TextEncoding::Windows1252);
  struct Case {
    const char* sql;
    const char* column;
    const char* text;
  };
  for (const Case& c : {Case{"SELECT * FROM CURRENCIES WHERE ID = 1", "NAME", "Dólar"},
                        Case{"SELECT * FROM CURRENCIES WHERE ID = 2", "ABR", "€"},
                        Case{"SELECT * FROM ACCOUNTS WHERE ID = 1", "NAME", "Café y té"},
                        Case{"SELECT * FROM DUNRO WHERE ID = 1", "OBS", "Señal “bueno”"},
                        Case{"SELECT * FROM DUNRO WHERE ID = 1", "ID_DATE", "2024-03-05"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(db.execQuery(c.sql).getStringField(c.column), c.text);
  }
}

// The stored name has the single byte F3 where the typed one has C3 B3, so the two match only once
// the bound value is brought into the file's encoding. Accents are not folded: "Dolar" finds
// nothing.
TEST_F(LegacyFileTest, ANameTypedNowFindsTheRowStoredThen) {
  EXPECT_EQ(IdByName(db, Table::Currencies, "Dólar"), 1);
  EXPECT_EQ(IdByName(db, Table::Accounts, "Café y té"), 1);
  EXPECT_EQ(db.execScalar("SELECT ID FROM CURRENCIES WHERE ABR = ?", {"€"}), 2);
  EXPECT_EQ(IdByName(db, Table::Currencies, "Dolar"), 0);
}

TEST_F(LegacyFileTest, WritingKeepsTheFileInWindows1252) {
  db.execDML("INSERT INTO CURRENCIES VALUES (3, ?, ?, 0, 0.9)", {"Libra ñ", "£"});
  db.execDML("UPDATE ACCOUNTS SET NAME = ? WHERE ID = 1", {"Año €"});
  EXPECT_EQ(RawText(db, "SELECT NAME FROM CURRENCIES WHERE ID = 3"), "Libra \xF1");
  EXPECT_EQ(RawText(db, "SELECT ABR FROM CURRENCIES WHERE ID = 3"), "\xA3");
  EXPECT_EQ(RawText(db, "SELECT NAME FROM ACCOUNTS WHERE ID = 1"), "A\xF1o \x80");
  // Closed and opened again so that the encoding is decided anew from the file after the writes,
  // not remembered by the connection.
  db.close();
  // Still read the same way after our writes.
  OpenDatabase(db, path);
  EXPECT_EQ(db.encoding(), TextEncoding::Windows1252);
  EXPECT_EQ(db.execQuery("SELECT NAME FROM ACCOUNTS WHERE ID = 1").getStringField("NAME"), "Año €");
}

TEST_F(LegacyFileTest, ACharacterTheFileCannotHoldIsRefusedAndNothingStored) {
  for (const char* text : {"日本", "Dólar 日本", "\U0001F600"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(db.execDML("INSERT INTO CURRENCIES VALUES (9, ?, 'X', 0, 1.0)", {text}), CppSQLite3Exception);
    EXPECT_THROW(db.execDML("UPDATE ACCOUNTS SET NAME = ? WHERE ID = 1", {text}), CppSQLite3Exception);
    try {
      // The first insert of the pair is good and the second is refused. The exception leaves the
      // block before the commit, and the unfinished transaction must take "Yen" back with it.
      CppSQLite3Transaction transaction(db);
      db.execDML("INSERT INTO CURRENCIES VALUES (9, ?, 'X', 0, 1.0)", {"Yen"});
      db.execDML("INSERT INTO CURRENCIES VALUES (10, ?, 'X', 0, 1.0)", {text});
      transaction.commit();
      ADD_FAILURE() << "stored";
    } catch (const CppSQLite3Exception& e) {
      EXPECT_EQ(e.errorCode(), 1000);
      // A search backwards from position 0 can match only at the start, so this tests the prefix.
      EXPECT_EQ(e.errorMessage().rfind("CPPSQLITE_ERROR[1000]: ", 0), 0u);
      EXPECT_GT(e.detail().size(), 0u);
    }
    // The two currencies of the script and no more, on each pass of the loop.
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM CURRENCIES"), 2);
    EXPECT_EQ(db.execQuery("SELECT NAME FROM ACCOUNTS WHERE ID = 1").getStringField("NAME"), "Café y té");
  }
}

TEST(EncodingDecisionTest, EachKindOfFileGetsItsEncoding) {
  struct Case {
    const char* label;
    const char* script;  // run on a fresh file with the three tables; nullptr: we create the file
    TextEncoding expected;
  };
  // The cases give the rule: one remark that is not valid UTF-8 makes the file Windows-1252, valid
  // text beyond ASCII makes it UTF-8, and plain ASCII in an old file leaves it Windows-1252. In
  // the dated case the IDs run from 500 to 300000, and the single-byte remark, at 300 * 500 =
  // 150000, is oldest by date but in the middle by rowid.
  const Case cases[] = {
      {"made here", nullptr, TextEncoding::Utf8},
      {"old, only ASCII names", "INSERT INTO CURRENCIES (ID, NAME) VALUES (1, 'Euro')", TextEncoding::Windows1252},
      {"old, empty", "", TextEncoding::Windows1252},
      {"old, one single-byte remark", "INSERT INTO DUNRO (ID, OBS) VALUES (1, CAST(X'44F36C6172' AS TEXT))",
       TextEncoding::Windows1252},
      {"written by a UTF-8 tool", "INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, 'Dólar')", TextEncoding::Utf8},
      // Remarks far apart, so that a long journal's remarks are read in parts:
      // the one remark that decides counts wherever it is.
      {"long, ASCII remarks", "INSERT INTO DUNRO (ID, OBS) VALUES (1, 'a'), (100000, 'b'), (300000, 'c')",
       TextEncoding::Windows1252},
      {"long, one UTF-8 remark at the end",
       "INSERT INTO DUNRO (ID, OBS) VALUES (1, 'a'), (100000, 'b'), (300000, 'Dólar')", TextEncoding::Utf8},
      {"long, UTF-8 remarks and one single-byte remark in the middle",
       "INSERT INTO DUNRO (ID, OBS) VALUES (1, 'ñ'), (150000, CAST(X'44F36C6172' AS TEXT)), (300000, 'é')",
       TextEncoding::Windows1252},
      // The single-byte remark on the oldest row, which the search for the
      // newest rows skips: its remark still counts.
      {"long and dated, one single-byte remark on the oldest row",
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
       "INSERT INTO DUNRO (ID, ID_DATE, OBS) SELECT i * 500, "
       "CASE i WHEN 300 THEN '2001-01-01' ELSE '2024-01-' || (10 + i % 20) END, "
       "CASE i WHEN 300 THEN CAST(X'44F36C6172' AS TEXT) ELSE 'ñ' END FROM n",
       TextEncoding::Windows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const std::string path = dir.file("Dunro.db");
    // An empty script differs from a null one: it leaves the three bare tables of an old file,
    // while null lets OpenDatabase create the file, which must then be known as UTF-8 without any
    // text inserted to show it.
    if (c.script != nullptr) {
      CppSQLite3DB maker;
      maker.open(path);
      for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies})
        maker.execDML(CreateStatement(table));
      if (*c.script != '\0') maker.execDML(c.script);
    } else {
      CppSQLite3DB maker;
      OpenDatabase(maker, path);
    }
    // A second connection, opened once the maker has gone out of scope, so the decision rests on
    // what the file itself holds.
    CppSQLite3DB db;
    OpenDatabase(db, path);
    EXPECT_EQ(db.encoding(), c.expected);
    // What is written now reads back the same in either case.
    db.execDML("INSERT INTO CURRENCIES (ID, NAME) VALUES (50, ?)", {"Dólar"});
    EXPECT_EQ(db.execQuery("SELECT NAME FROM CURRENCIES WHERE ID = 50").getStringField("NAME"), "Dólar");
    // Reading back as UTF-8 would also succeed if the wrong encoding were used both ways; only the
    // raw bytes tell C3 B3 from F3.
    EXPECT_EQ(RawText(db, "SELECT NAME FROM CURRENCIES WHERE ID = 50"),
              c.expected == TextEncoding::Utf8 ? "D\xC3\xB3lar" : "D\xF3lar");
  }
}

TEST(EncodingDecisionTest, ANewFileHoldsUtf8AndAnyCharacter) {
  TempDir dir;
  CppSQLite3DB db;
  OpenDatabase(db, dir.file("Dunro.db"));
  db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, ?)", {"日本 Dólar"});
  EXPECT_EQ(RawText(db, "SELECT NAME FROM ACCOUNTS"), "日本 Dólar");
  EXPECT_EQ(IdByName(db, Table::Accounts, "日本 Dólar"), 1);
}

}  // namespace
