// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/cppsqlite3_query.h"
#include "data/cppsqlite3_transaction.h"
#include "data/exact_rows.h"
#include "data/schema.h"
#include "support/temp_dir.h"

namespace {

// Statements the connection still holds; every cursor and error path must
// leave this at zero.
int OpenStatements(const CppSQLite3DB& db) {
  // Walks SQLite's own list of prepared statements: passing nullptr gives the first one, and
  // passing a statement gives the one after it. The connection must be open, since the walk needs
  // a live handle; the wrapper error test asks isOpen() before calling this for that reason.
  int count = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s != nullptr; s = sqlite3_next_stmt(db.handle(), s))
    ++count;
  return count;
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps the bytes as they lie on disk. A file that cannot be read gives an empty
  // string instead of an error, so a comparison means something when the path is known to exist.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Runs `action` and returns the exception it throws; fails the test when none.
CppSQLite3Exception Thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (const CppSQLite3Exception& e) {
    return e;
  }
  ADD_FAILURE() << "no CppSQLite3Exception";
  return CppSQLite3Exception(-1, "none");
}

void CreateTables(CppSQLite3DB& db) {
  // The connection must already be open. The in-memory fixture, the file fixtures and the trigger
  // test share this list of tables.
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
}

TEST(CppSQLite3ExceptionTest, NamesEveryCodeInItsMessage) {
  // The position in this array is the result code, so the order matters: index 0 is SQLITE_OK and
  // index 25 is SQLITE_RANGE. Inserting a name in the middle would shift the codes after it.
  constexpr const char* kNames[] = {
      "SQLITE_OK",       "SQLITE_ERROR",     "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
      "SQLITE_BUSY",     "SQLITE_LOCKED",    "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
      "SQLITE_IOERR",    "SQLITE_CORRUPT",   "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
      "SQLITE_PROTOCOL", "SQLITE_EMPTY",     "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
      "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
      "SQLITE_RANGE"};
  for (int code = 0; code < static_cast<int>(std::size(kNames)); ++code) {
    SCOPED_TRACE(code);
    const CppSQLite3Exception e(code, "detail");
    EXPECT_EQ(e.errorCode(), code);
    EXPECT_EQ(e.errorMessage(), std::string(kNames[code]) + "[" + std::to_string(code) + "]: detail");
  }
  struct Case {
    int code;
    const char* message;
  };
  // Codes just outside the named ranges, and the named ones beyond them. 26 is the first past the
  // array above, and 100, 101 and 1000 have names while their neighbours 102 and 1001 do not. 261
  // is 256 + 5, an extended form of the busy code; it must keep its own number and not be folded
  // into SQLITE_BUSY[5].
  for (const Case& c : {Case{26, "UNKNOWN_ERROR[26]: x"}, Case{99, "UNKNOWN_ERROR[99]: x"},
                        Case{100, "SQLITE_ROW[100]: x"}, Case{101, "SQLITE_DONE[101]: x"},
                        Case{102, "UNKNOWN_ERROR[102]: x"}, Case{999, "UNKNOWN_ERROR[999]: x"},
                        Case{1000, "CPPSQLITE_ERROR[1000]: x"}, Case{1001, "UNKNOWN_ERROR[1001]: x"},
                        Case{-1, "UNKNOWN_ERROR[-1]: x"}, Case{261, "UNKNOWN_ERROR[261]: x"}}) {
    SCOPED_TRACE(c.code);
    const CppSQLite3Exception e(c.code, "x");
    EXPECT_EQ(e.errorMessage(), c.message);
    EXPECT_STREQ(e.what(), c.message);
    EXPECT_EQ(e.detail(), "x");
  }
  // An empty detail still leaves the colon and the space, so the message keeps one shape.
  EXPECT_EQ(CppSQLite3Exception(5, "").errorMessage(), "SQLITE_BUSY[5]: ");
}

// Starts each test on a fresh in-memory database with two rows in DUNRO: row 1 has a value in
// every column, row 2 has NULL in all but its ID. Tests rely on these exact values and on there
// being two rows.
class CppSQLite3Test : public ::testing::Test {
 protected:
  // Some tests call this again after closing the connection. An in-memory database vanishes when
  // it is closed, so the tables can be created and the same two rows inserted anew.
  void SetUp() override {
    db.open(":memory:");
    CreateTables(db);
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 2, 3, 12.5, 'uno')");
    db.execDML("INSERT INTO DUNRO VALUES (2, NULL, NULL, NULL, NULL, NULL)");
  }
  // Runs after the test body's local cursors are destroyed, so a count above zero means a
  // statement leaked. It reads the handle, so a test that closes the connection has to open it
  // again before it ends.
  void TearDown() override { EXPECT_EQ(OpenStatements(db), 0); }
  CppSQLite3DB db;
};

// One misuse of the wrapper and the full message it must give. The action takes the connection as
// a parameter because the table below is built before any fixture exists.
struct WrapperErrorCase {
  const char* label;
  std::function<void(CppSQLite3DB&)> action;
  const char* message;
};

const WrapperErrorCase kWrapperErrors[] = {
    {"execDML on a closed connection", [](CppSQLite3DB& db) { db.close(); db.execDML("DELETE FROM DUNRO"); },
     "CPPSQLITE_ERROR[1000]: Database not open"},
    {"bound execDML on a closed connection",
     [](CppSQLite3DB& db) { db.close(); db.execDML("UPDATE DUNRO SET OBS = ?", {"x"}); },
     "CPPSQLITE_ERROR[1000]: Database not open"},
    {"execQuery on a closed connection", [](CppSQLite3DB& db) { db.close(); db.execQuery("SELECT * FROM DUNRO"); },
     "CPPSQLITE_ERROR[1000]: Database not open"},
    {"execScalar on a closed connection", [](CppSQLite3DB& db) { db.close(); db.execScalar("SELECT 1"); },
     "CPPSQLITE_ERROR[1000]: Database not open"},
    {"transaction on a closed connection", [](CppSQLite3DB& db) { db.close(); CppSQLite3Transaction t(db); },
     "CPPSQLITE_ERROR[1000]: Database not open"},
    {"moved-from cursor",
     [](CppSQLite3DB& db) {
       CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO");
       // The statement now belongs to `taken`, so reading through `q` must raise an error and not
       // reach a statement it no longer owns.
       CppSQLite3Query taken = std::move(q);
       q.getIntField(0);
     },
     "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
    {"finalised cursor, by name",
     [](CppSQLite3DB& db) {
       CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO");
       // Releases the statement while the cursor object lives on; the lookup by name must then
       // report the missing statement, not an unknown column.
       q.finalize();
       q.getStringField("OBS");
     },
     "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
    {"finalised cursor, next row",
     [](CppSQLite3DB& db) {
       CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO");
       q.finalize();
       q.nextRow();
     },
     "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
    {"default cursor", [](CppSQLite3DB&) { CppSQLite3Query().numFields(); },
     "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
    {"empty statement", [](CppSQLite3DB& db) { db.execQuery("  "); },
     "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
    {"column name of another case", [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO").getIntField("id"); },
     "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
    {"column name of another table",
     [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO").getStringField("NAME"); },
     "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
    {"qualified column name",
     [](CppSQLite3DB& db) { db.execQuery("SELECT DUNRO.OBS FROM DUNRO").getStringField("DUNRO.OBS"); },
     "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
    {"column name at the end of an empty cursor",
     [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO WHERE ID = 99").getFloatField("CONV"); },
     "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
    {"negative index", [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO").getIntField(-1); },
     "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
    {"index one past the columns", [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO").getStringField(6); },
     "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
    {"index past the columns at the end",
     [](CppSQLite3DB& db) { db.execQuery("SELECT ID FROM ACCOUNTS WHERE 0").getIntField(1); },
     "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
    {"field name by index", [](CppSQLite3DB& db) { db.execQuery("SELECT * FROM DUNRO").fieldName(6); },
     "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
};

TEST_F(CppSQLite3Test, WrapperErrorsCarryCode1000AndTheirText) {
  for (const WrapperErrorCase& c : kWrapperErrors) {
    SCOPED_TRACE(c.label);
    // The first five cases close the connection, so it is opened and filled again before the
    // following case. Without this, a later case would report "Database not open" in place of its
    // own error.
    if (!db.isOpen()) SetUp();
    const CppSQLite3Exception e = Thrown([&] { c.action(db); });
    EXPECT_EQ(e.errorCode(), 1000);
    EXPECT_EQ(e.errorMessage(), c.message);
    // Statements can be counted on an open connection only. Where it is open, the error path must
    // have released whatever statement the action prepared.
    if (db.isOpen()) {
      EXPECT_EQ(OpenStatements(db), 0);
    }
  }
}

TEST_F(CppSQLite3Test, MissingTableIsSqliteError1) {
  // The four ways of running SQL: plain and bound execDML, execQuery and execScalar. All of them
  // have to pass on SQLite's own error 1, not the wrapper's 1000.
  const std::function<void()> actions[] = {
      [&] { db.execDML("DELETE FROM NOPE WHERE ID = 1"); },
      [&] { db.execDML("INSERT INTO NOPE VALUES (?)", {"x"}); },
      [&] { db.execQuery("SELECT * FROM NOPE"); },
      [&] { db.execScalar("SELECT MAX(ID) FROM NOPE"); },
  };
  for (const auto& action : actions) {
    const CppSQLite3Exception e = Thrown(action);
    EXPECT_EQ(e.errorCode(), 1);
    // rfind with start position 0 can match at the beginning only, so this tests for a prefix
    // without searching the rest of the text.
    EXPECT_EQ(e.errorMessage().rfind("SQLITE_ERROR[1]: ", 0), 0u) << e.errorMessage();
    EXPECT_NE(e.errorMessage().find("no such table: NOPE"), std::string::npos) << e.errorMessage();
  }
}

TEST_F(CppSQLite3Test, NullReadsAsZeroOrEmptyByNameAndIndexAlsoAtTheEnd) {
  struct Case {
    const char* label;
    const char* sql;
    int rowsToPass;
  };
  // DUNRO has two rows, so two steps bring the cursor from row 1 to the end, and four steps go two
  // past it. Stepping at the end must change nothing, and reads there must give the same values as
  // a NULL column.
  for (const Case& c : {Case{"NULL columns", "SELECT * FROM DUNRO WHERE ID = 2", 0},
                        Case{"query without rows", "SELECT * FROM DUNRO WHERE ID = 99", 0},
                        Case{"after the last row", "SELECT * FROM DUNRO ORDER BY ID", 2},
                        Case{"stepped again after the end", "SELECT * FROM DUNRO ORDER BY ID", 4}}) {
    SCOPED_TRACE(c.label);
    CppSQLite3Query q = db.execQuery(c.sql);
    for (int i = 0; i < c.rowsToPass; ++i) q.nextRow();
    // Row 2 exists, so the first case stands on a real row whose columns are NULL; the other three
    // stand at the end. The expectations below are the same for both situations.
    EXPECT_EQ(q.eof(), std::string(c.label) != "NULL columns");
    // The number of columns belongs to the statement, not to a row, so it is known even when the
    // query yields no rows.
    EXPECT_EQ(q.numFields(), 6);
    EXPECT_EQ(q.getIntField("ID_DATE"), 0);
    EXPECT_EQ(q.getIntField("ACCOUNT_FROM"), 0);
    EXPECT_EQ(q.getInt64Field("ACCOUNT_TO"), 0);
    EXPECT_EQ(q.getFloatField("AMOUNT"), 0.0);
    EXPECT_EQ(q.getStringField("OBS"), "");
    EXPECT_EQ(q.getStringField(1), "");
    EXPECT_EQ(q.getFloatField(4), 0.0);
    EXPECT_TRUE(q.fieldIsNull("OBS"));
    EXPECT_EQ(q.getIntField(5, -7), -7);  // an explicit NULL value is given back
  }
}

TEST_F(CppSQLite3Test, ReadsColumnsByNameAndIndexAsSqliteConverts) {
  // D.* fills indexes 0 to 5, which puts CONV at 6 and T at 7. The values exercise SQLite's
  // conversions: AMOUNT 12.5 read as an integer is cut to 12, CONV is 12.5 * 2 = 25, and the text
  // '42abc' read as an integer gives its leading digits, 42.
  CppSQLite3Query q = db.execQuery("SELECT D.*, AMOUNT * 2 AS CONV, '42abc' AS T FROM DUNRO D ORDER BY ID");
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.fieldIndex("CONV"), 6);
  EXPECT_EQ(q.fieldName(1), "ID_DATE");
  EXPECT_EQ(q.getIntField("ID"), 1);
  EXPECT_EQ(q.getStringField("ID_DATE"), "2024-03-05");
  EXPECT_EQ(q.getIntField("AMOUNT"), 12);
  EXPECT_EQ(q.getStringField("AMOUNT"), "12.5");
  EXPECT_DOUBLE_EQ(q.getFloatField("CONV"), 25.0);
  EXPECT_EQ(q.getIntField("T"), 42);
  EXPECT_EQ(q.getStringField(5), "uno");
  q.nextRow();
  EXPECT_EQ(q.getIntField("ID"), 2);
  q.nextRow();
  EXPECT_TRUE(q.eof());
}

TEST_F(CppSQLite3Test, SingleValuesOfEmptyTablesAndMissingNamesReadAsZero) {
  struct Case {
    const char* sql;
    const char* param;
    int value;
  };
  // MAX over an empty table yields one row holding NULL, while a lookup by an unknown name yields
  // no row at all. Both must read as 0, so a caller cannot tell these two apart by the value.
  for (const Case& c : {Case{"SELECT MAX(ID) FROM ACCOUNTS", nullptr, 0},
                        Case{"SELECT MAX(ID) FROM CURRENCIES", nullptr, 0},
                        Case{"SELECT MAX(ID) FROM DUNRO", nullptr, 2},
                        Case{"SELECT COUNT(*) FROM CURRENCIES WHERE DEFAULT_CUR = 1", nullptr, 0},
                        Case{"SELECT ID FROM ACCOUNTS WHERE NAME = ?", "Caja", 0},
                        Case{"SELECT ID FROM DUNRO WHERE OBS = ?", "uno", 1}}) {
    SCOPED_TRACE(c.sql);
    const int value = c.param != nullptr ? db.execScalar(c.sql, {c.param}) : db.execScalar(c.sql);
    EXPECT_EQ(value, c.value);
  }
  // The first ID in an empty table is 1, which leaves 0 free to mean that no row has the name, as
  // the next line expects.
  EXPECT_EQ(NewId(db, Table::Currencies), 1);
  EXPECT_EQ(IdByName(db, Table::Currencies, "Dólar"), 0);
}

// A cursor owns its statement alone: a copy would have two objects releasing the same one. Moves
// must not throw, so handing a cursor over cannot fail halfway.
static_assert(!std::is_copy_constructible_v<CppSQLite3Query>);
static_assert(!std::is_copy_assignable_v<CppSQLite3Query>);
static_assert(std::is_nothrow_move_constructible_v<CppSQLite3Query>);
static_assert(std::is_nothrow_move_assignable_v<CppSQLite3Query>);

TEST_F(CppSQLite3Test, MovingACursorHandsOverItsStatement) {
  CppSQLite3Query first = db.execQuery("SELECT * FROM DUNRO ORDER BY ID");
  // Moves to row 2 before the hand-over, so the test can tell a cursor that kept its position from
  // one that started again at row 1.
  first.nextRow();
  CppSQLite3Query second(std::move(first));
  // Still one statement: the move passes it on and prepares no second one. The giver then reports
  // the end, so a loop over it would stop at once.
  EXPECT_EQ(OpenStatements(db), 1);
  EXPECT_TRUE(first.eof());
  EXPECT_EQ(second.getIntField("ID"), 2);  // stands where the giver stood

  // Assigning over a cursor that holds a statement releases the old one.
  CppSQLite3Query third = db.execQuery("SELECT NAME FROM ACCOUNTS");
  EXPECT_EQ(OpenStatements(db), 2);
  // The count falls from 2 to 1 because the ACCOUNTS statement is released before the new one
  // takes its place; otherwise it would leak.
  third = std::move(second);
  EXPECT_EQ(OpenStatements(db), 1);
  EXPECT_EQ(third.getIntField("ID"), 2);
  EXPECT_EQ(Thrown([&] { second.nextRow(); }).errorCode(), 1000);
  third = std::move(third);  // self-assignment keeps it
  EXPECT_EQ(third.getIntField("ID"), 2);
  third.finalize();
  third.finalize();  // twice is harmless
  EXPECT_EQ(OpenStatements(db), 0);
}

TEST_F(CppSQLite3Test, NestedCursorsReadTheSameConnection) {
  // A is the one account at the top, with ID 1, and B and C are its children. The outer loop
  // therefore runs once and the inner one twice, adding "AB" and then "AC".
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME) VALUES (0, 1, 'A'), (1, 2, 'B'), (1, 3, 'C')");
  CppSQLite3Query outer = db.execQuery("SELECT * FROM ACCOUNTS WHERE ID_PARENT = 0");
  std::string seen;
  while (!outer.eof()) {
    CppSQLite3Query inner =
        db.execQuery("SELECT * FROM ACCOUNTS WHERE ID_PARENT = " + std::to_string(outer.getIntField("ID")) + " ORDER BY ID");
    // Both cursors are live on one connection. The inner one is released at the end of each pass,
    // which must leave the outer one able to step on.
    EXPECT_EQ(OpenStatements(db), 2);
    for (; !inner.eof(); inner.nextRow()) seen += outer.getStringField("NAME") + inner.getStringField("NAME");
    outer.nextRow();
  }
  EXPECT_EQ(seen, "ABAC");
}

TEST_F(CppSQLite3Test, UserTextIsStoredAndFoundUnchanged) {
  // Texts that break when a value is pasted into SQL or treated as a pattern: quotes, backslashes,
  // placeholders, wildcards, line ends, several scripts and the empty string. They must differ
  // from one another, since the lookup by name below expects to find the row just inserted.
  constexpr const char* kTexts[] = {
      "L'Oréal",     "\"quoted\"",  "50% off_", "back\\slash\\", "日本語の口座", "Ελληνικά",
      "Русский",     "line\nbreak", "cr\r\nlf", "tab\there",     "",            "?",
      "'; DROP TABLE ACCOUNTS; --", "%", "_",   "\U0001F600 emoji"};
  int id = 0;
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    ++id;
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME) VALUES (0, " + std::to_string(id) + ", ?)", {text});
    EXPECT_EQ(IdByName(db, Table::Accounts, text), id);
    const CppSQLite3Query q = db.execQuery("SELECT NAME, length(NAME) AS N FROM ACCOUNTS WHERE ID = ?",
                                           {std::to_string(id)});
    EXPECT_EQ(q.getStringField("NAME"), text);
  }
  // The table still exists and holds one row per text, so the text that looks like a DROP TABLE
  // statement was stored and not run.
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM ACCOUNTS"), id);
  // A pattern character in a name is plain text in an equality test.
  EXPECT_EQ(IdByName(db, Table::Accounts, "50% off"), 0);
}

TEST_F(CppSQLite3Test, TooManyParametersIsSqliteRangeAndWritesNothing) {
  // There is one placeholder and two values, so binding the second one is out of range. The
  // failure comes before the statement is stepped, so no row has received 'a'.
  const CppSQLite3Exception e = Thrown([&] { db.execDML("UPDATE DUNRO SET OBS = ?", {"a", "b"}); });
  EXPECT_EQ(e.errorCode(), 25);
  EXPECT_EQ(e.errorMessage().rfind("SQLITE_RANGE[25]: ", 0), 0u) << e.errorMessage();
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE OBS = 'a'"), 0);
}

TEST_F(CppSQLite3Test, AFailingStepReleasesTheCursor) {
  // Malformed JSON is only found when its row is produced, so these fail in a step.
  db.execDML("CREATE TABLE J (X TEXT)");
  // The good row goes in first, so a query over the whole table gives one row before it fails on
  // the second.
  db.execDML("INSERT INTO J VALUES ('[1]'), ('{')");
  // execQuery itself fetches the first row, so the error surfaces in that call and no cursor
  // reaches the caller to clean up. The count on the next lines shows that the statement was
  // released anyway.
  const CppSQLite3Exception first = Thrown([&] { db.execQuery("SELECT json_extract(X, '$') FROM J WHERE X = '{'"); });
  EXPECT_EQ(first.errorCode(), 1);
  EXPECT_EQ(OpenStatements(db), 0);
  CppSQLite3Query q = db.execQuery("SELECT json_extract(X, '$') AS V FROM J");
  EXPECT_EQ(q.getStringField("V"), "[1]");
  const CppSQLite3Exception second = Thrown([&] { q.nextRow(); });
  EXPECT_EQ(second.errorCode(), 1);
  EXPECT_NE(second.errorMessage().find("malformed JSON"), std::string::npos) << second.errorMessage();
  // After a failed step the cursor stands at the end and has already given up its statement,
  // although `q` is still in scope. A loop that catches the error and tests eof() therefore stops.
  EXPECT_TRUE(q.eof());
  EXPECT_EQ(OpenStatements(db), 0);
}

TEST_F(CppSQLite3Test, ACursorOutlivesTheClosingOfItsConnection) {
  CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO ORDER BY ID");
  // Closing must not pull the database from under an open cursor: the row already fetched stays
  // readable, and row 2 can still be stepped to, which needs the old in-memory database to be
  // alive.
  db.close();
  EXPECT_EQ(q.getStringField("OBS"), "uno");
  q.nextRow();
  EXPECT_EQ(q.getIntField("ID"), 2);
  SetUp();  // so the fixture's check has a connection to look at
}

// Two connections to one file, as two processes would hold it.
// The start-up copy makes the run's first write wait for it; a read snapshot
// (BEGIN ... ROLLBACK) writes nothing and must not wait, nor stop the copy.
TEST_F(CppSQLite3Test, TheBeforeFirstWriteHookRunsOnlyBeforeAStatementThatMayWrite) {
  // The count tells apart statements that may write from those that cannot. BEGIN IMMEDIATE counts
  // as a write because it takes the write lock at once, while a plain BEGIN takes none. The last
  // case holds two DELETEs and still expects 1, since the hook runs before the first of them and
  // not again.
  const struct {
    const char* what;
    std::function<void(CppSQLite3DB&)> statements;
    int hooked;  // the hook's runs before `statements` ends
  } cases[] = {
      {"read snapshot", [](CppSQLite3DB& d) { d.execDML("BEGIN"); d.execDML("ROLLBACK"); }, 0},
      {"reads through execDML", [](CppSQLite3DB& d) { d.execDML("SELECT 1; PRAGMA data_version"); }, 0},
      {"insert", [](CppSQLite3DB& d) { d.execDML("INSERT INTO ACCOUNTS (ID) VALUES (1)"); }, 1},
      {"bound insert", [](CppSQLite3DB& d) { d.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, ?)", {"x"}); }, 1},
      {"write transaction", [](CppSQLite3DB& d) { d.execDML("BEGIN IMMEDIATE"); d.execDML("ROLLBACK"); }, 1},
      {"write after a snapshot",
       [](CppSQLite3DB& d) { d.execDML("BEGIN; ROLLBACK; DELETE FROM ACCOUNTS; DELETE FROM DUNRO"); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int hooked = 0;
    // Installing the hook anew for each case makes the next write count as the first one again.
    db.setBeforeFirstWrite([&] { ++hooked; });
    c.statements(db);
    EXPECT_EQ(hooked, c.hooked);
    // The hook is removed before the clean-up DELETE, which is itself a write and would otherwise
    // run it. The DELETE lets the next case insert ID 1 without a clash.
    db.setBeforeFirstWrite({});
    db.execDML("DELETE FROM ACCOUNTS");
  }
}

// Two connections to one file, where `other` takes the lock and `ours` runs into it. The short
// wait of 50 milliseconds is set on `ours` alone, so tests that expect a busy error finish
// quickly. Members are destroyed in reverse order, so both connections are gone before the folder
// is.
class LockedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("Dunro.db");
    ours.open(path);
    CreateTables(ours);
    ours.setBusyTimeout(50);
    other.open(path);
  }
  TempDir dir;
  std::string path;
  CppSQLite3DB ours;
  CppSQLite3DB other;
};

TEST_F(LockedFileTest, ALockHeldElsewhereGivesSqliteBusyAndNoPartialWrite) {
  // BEGIN IMMEDIATE keeps other writers out and BEGIN EXCLUSIVE keeps readers out too; a write
  // must fail in the same way under both.
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(lock);
    other.execDML(lock);
    const std::function<void()> writes[] = {
        [&] { ours.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, ?)", {"Caja"}); },
        [&] { ours.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, 'Caja')"); },
        [&] {
          // Whether the lock is met when the scope opens or at the insert, the error must leave
          // the block with no transaction open on `ours`.
          CppSQLite3Transaction transaction(ours);
          ours.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, 'Caja')");
          transaction.commit();
        },
    };
    for (const auto& write : writes) {
      const CppSQLite3Exception e = Thrown(write);
      EXPECT_EQ(e.errorCode(), 5);
      EXPECT_EQ(e.errorMessage(), "SQLITE_BUSY[5]: database is locked");
      EXPECT_FALSE(ours.inTransaction());
    }
    other.execDML("COMMIT");
    EXPECT_EQ(ours.execScalar("SELECT COUNT(*) FROM ACCOUNTS"), 0);
  }
}

// What a listener is told while our statement waits, and what it may do.
class RecordingWait : public LockWaitListener {
 public:
  // Notes the call, runs the test's action, then answers whether to go on. With stopAt = 3, calls
  // 1 and 2 return true (1 < 3, 2 < 3) and call 3 returns false. The action runs before the answer
  // and gets the call's number counted from 1, so it can release the lock during a chosen call.
  bool KeepWaiting(std::chrono::milliseconds waited, std::chrono::milliseconds limit) override {
    waits.push_back(waited);
    this->limit = limit;
    if (onWait) onWait(static_cast<int>(waits.size()));
    return stopAt == 0 || static_cast<int>(waits.size()) < stopAt;
  }
  void WaitOver() override { ++over; }

  std::vector<std::chrono::milliseconds> waits;
  std::chrono::milliseconds limit{0};
  int stopAt = 0;  // 0: never stop
  int over = 0;
  std::function<void(int)> onWait;
};

TEST_F(LockedFileTest, AWaitForTheLockIsToldAndEndsByStopTimeOrRelease) {
  // The three ways a wait can end. The 60000 ms limit in the first and last cases is far longer
  // than the test should take, so they cannot pass by running out of time.
  const struct {
    const char* what;
    int timeoutMs;
    int stopAt;
    bool released;  // the other connection lets go on the third call
  } cases[] = {
      {"stopped by the listener", 60000, 3, false},
      {"time up", 200, 0, false},
      {"lock released", 60000, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    other.execDML("BEGIN IMMEDIATE");
    RecordingWait listener;
    listener.stopAt = c.stopAt;
    if (c.released)
      listener.onWait = [&](int call) {
        if (call == 3) other.execDML("ROLLBACK");
      };
    ours.setBusyTimeout(c.timeoutMs);
    ours.setLockWaitListener(&listener);
    const auto start = std::chrono::steady_clock::now();
    bool written = true;
    try {
      ours.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, 'Caja')");
    } catch (const CppSQLite3Exception& e) {
      written = false;
      EXPECT_EQ(e.errorCode(), 5);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    // The listener is a local of this loop pass, so the connection must let go of it before it is
    // destroyed. The lock is then dropped unless the listener already did so.
    ours.setLockWaitListener(nullptr);
    if (other.inTransaction()) other.execDML("ROLLBACK");

    EXPECT_EQ(written, c.released);
    // The end is told once per wait, whether it was stopped, ran out of time or got the lock.
    EXPECT_EQ(listener.over, 1);
    EXPECT_EQ(listener.limit, std::chrono::milliseconds(c.timeoutMs));
    // Three calls are needed for the stop and the release to happen at all, and back() below needs
    // a list that is not empty. The waited times are totals since the wait began, so they must not
    // decrease.
    ASSERT_GE(listener.waits.size(), 3u);
    EXPECT_TRUE(std::is_sorted(listener.waits.begin(), listener.waits.end()));
    if (c.stopAt != 0) {
      // Once the listener says stop it is not asked again. The bound of 5 seconds shows that the
      // stop ended the wait, not the 60 second limit.
      EXPECT_EQ(listener.waits.size(), static_cast<size_t>(c.stopAt));
      EXPECT_LT(took, std::chrono::seconds(5));
    }
    if (c.timeoutMs == 200) {
      // The statement must use its full 200 ms before giving up, and the listener is told of times
      // below the limit only; reaching it ends the wait.
      EXPECT_GE(took, std::chrono::milliseconds(200));
      EXPECT_LT(listener.waits.back(), std::chrono::milliseconds(200));
    }
    EXPECT_EQ(ours.execScalar("SELECT COUNT(*) FROM ACCOUNTS"), c.released ? 1 : 0);
    // Clears the row written in the released case, so the count of each pass starts from zero.
    ours.execDML("DELETE FROM ACCOUNTS");
  }
}

// The listener keeps windows painted; a statement started from there would
// re-enter SQLite's busy handler, so it is refused instead.
TEST_F(LockedFileTest, NoStatementRunsWhileTheListenerIsTold) {
  other.execDML("BEGIN IMMEDIATE");
  RecordingWait listener;
  // The action runs on calls 1 and 2, and call 2 ends the wait, so exactly two statements are
  // attempted and refused.
  listener.stopAt = 2;
  int refused = 0;
  listener.onWait = [&](int) {
    // The refusal is caught inside the listener, so it does not travel up through the busy handler
    // that is calling it. It carries the busy code 5, like a lock held elsewhere.
    try {
      ours.execQuery("SELECT * FROM ACCOUNTS");
    } catch (const CppSQLite3Exception& e) {
      if (e.errorCode() == 5) ++refused;
    }
  };
  ours.setBusyTimeout(60000);
  ours.setLockWaitListener(&listener);
  EXPECT_THROW(ours.execDML("INSERT INTO ACCOUNTS (ID) VALUES (1)"), CppSQLite3Exception);
  ours.setLockWaitListener(nullptr);
  EXPECT_EQ(refused, 2);
  // The refused statements ended nothing: the one wait told was over once.
  EXPECT_EQ(listener.over, 1);
  other.execDML("ROLLBACK");
  EXPECT_EQ(ours.execScalar("SELECT COUNT(*) FROM ACCOUNTS"), 0);
}

// The list's reload lends the program's connection to a reading thread; the
// listener shows windows, which only the user-interface thread may do. A wait
// on another thread goes on without it, and ends when the lock is let go.
TEST_F(LockedFileTest, AWaitOnAnotherThreadDoesNotTellTheListener) {
  RecordingWait listener;
  ours.setBusyTimeout(60000);
  ours.setLockWaitListener(&listener);
  other.execDML("BEGIN EXCLUSIVE");
  // Starts at -1 so that a read that never finished cannot pass for the expected count of 0. It
  // needs no atomic, because it is read after join().
  std::int64_t counted = -1;
  std::atomic<bool> started{false};
  std::thread reading([&] {
    started = true;
    counted = ours.execScalar("SELECT COUNT(*) FROM ACCOUNTS");
  });
  while (!started) std::this_thread::yield();
  // Gives the reading thread time to run into the lock before it is released. `ours` is left to
  // that thread until join(), and the main thread works on `other` meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  other.execDML("ROLLBACK");
  reading.join();
  ours.setLockWaitListener(nullptr);
  EXPECT_EQ(counted, 0);
  EXPECT_TRUE(listener.waits.empty());
  EXPECT_EQ(listener.over, 0);
}

// Code that steps statements on the connection's handle itself (whole-row
// reads and writes) must end its waits as the connection's own statements do:
// a wait left open keeps its window up, modal, after the action is over.
TEST_F(LockedFileTest, AWaitOfAWholeRowReadOrWriteEndsWithIt) {
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"read", [&] { ExactRows(ours, Table::Accounts).Read(1); }},
      {"ids", [&] { ExactRows(ours, Table::Accounts).IdsWhere("ID > 0"); }},
      {"remove", [&] { ExactRows(ours, Table::Accounts).Remove(1); }},
  };
  for (const auto& step : steps) {
    // Both endings are tried for each step: the listener stops the wait on its third call, or the
    // lock is released during that call and the step succeeds.
    for (const bool released : {false, true}) {
      SCOPED_TRACE(std::string(step.what) + (released ? ", lock released" : ", stopped"));
      // Puts row 1 back before the lock is taken, since the "remove" step deletes it when the lock
      // is released. OR REPLACE covers the passes where the row is still there.
      ours.execDML("INSERT OR REPLACE INTO ACCOUNTS (ID, NAME) VALUES (1, 'Caja')");
      other.execDML("BEGIN EXCLUSIVE");
      RecordingWait listener;
      listener.stopAt = released ? 0 : 3;
      listener.onWait = [&](int call) {
        if (released && call == 3) other.execDML("ROLLBACK");
      };
      ours.setBusyTimeout(60000);
      ours.setLockWaitListener(&listener);
      bool done = true;
      try {
        step.step();
      } catch (const CppSQLite3Exception& e) {
        done = false;
        EXPECT_EQ(e.errorCode(), 5);
      }
      ours.setLockWaitListener(nullptr);
      if (other.inTransaction()) other.execDML("ROLLBACK");
      EXPECT_EQ(done, released);
      EXPECT_GE(listener.waits.size(), 3u);
      EXPECT_EQ(listener.over, 1);
    }
  }
}

TEST_F(LockedFileTest, AnExclusiveLockAlsoStopsReaders) {
  other.execDML("BEGIN EXCLUSIVE");
  // The row is written but not committed. The reader must get the busy error and not see it, and
  // after the rollback it must find the table empty.
  other.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, 'Caja')");
  EXPECT_EQ(Thrown([&] { ours.execQuery("SELECT * FROM ACCOUNTS"); }).errorCode(), 5);
  other.execDML("ROLLBACK");
  EXPECT_EQ(ours.execScalar("SELECT COUNT(*) FROM ACCOUNTS"), 0);
}

TEST(ReadOnlyFileTest, WritingGivesAnErrorAndChangesNoByte) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  {
    // The inner scope closes this connection before the bytes are read, so the reference copy is
    // that of a file at rest.
    CppSQLite3DB db;
    db.open(path);
    CreateTables(db);
  }
  const std::string before = FileBytes(path);
  struct Case {
    const char* label;
    bool byPermission;
  };
  for (const Case& c : {Case{"opened read-only", false}, Case{"file without write permission", true}}) {
    SCOPED_TRACE(c.label);
    CppSQLite3DB db;
    if (c.byPermission) {
      ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
      // The permission bits do not bind every user, so the test asks whether the file is still
      // writable and, if so, restores the mode and skips the case.
      if (::access(path.c_str(), W_OK) == 0) {
        ::chmod(path.c_str(), 0644);
        continue;  // root may write anyway; the read-only open covers the case
      }
      db.open(path);
    } else {
      db.openReadOnly(path);
    }
    const CppSQLite3Exception e = Thrown([&] { db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, ?)", {"Caja"}); });
    EXPECT_EQ(e.errorCode(), 8);
    EXPECT_EQ(e.errorMessage(), "SQLITE_READONLY[8]: attempt to write a readonly database");
    // Inside a transaction scope the error must be the same code 8, whether it comes from opening
    // the scope or from the insert.
    EXPECT_EQ(Thrown([&] {
                CppSQLite3Transaction transaction(db);
                db.execDML("INSERT INTO CURRENCIES (ID, NAME) VALUES (1, ?)", {"Euro"});
                transaction.commit();
              }).errorCode(),
              8);
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM ACCOUNTS"), 0);
    // The connection is closed before the comparison, so anything it might write on closing would
    // show up as a difference.
    db.close();
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(FileBytes(path), before);
  }
}

TEST(OpenTest, AFileThatCannotBeOpenedIsSqliteCantopen) {
  TempDir dir;
  CppSQLite3DB db;
  // The missing folder makes the open fail, since SQLite creates a file but not the folders above
  // it. The connection must then count as not open.
  const CppSQLite3Exception e = Thrown([&] { db.open(dir.file("no/such/folder/Dunro.db")); });
  EXPECT_EQ(e.errorCode(), 14);
  EXPECT_EQ(e.errorMessage(), "SQLITE_CANTOPEN[14]: unable to open database file");
  EXPECT_FALSE(db.isOpen());
  // A normal open would create the missing file. A read-only open has to fail instead and leave
  // nothing behind, which the check of the path confirms.
  EXPECT_EQ(Thrown([&] { db.openReadOnly(dir.file("missing.db")); }).errorCode(), 14);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing.db")));
}

// Another program planted a trigger that wipes the journal on any update: the
// program's own writes must not run it, whichever way the file is opened.
TEST(OpenTest, TriggersAndUntrustedSchemaCodeNeverRunOnTheProgramsConnections) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  // Rebuilds the file from nothing with three rows and the trigger. It removes the old file first,
  // so no connection to it should be open when this is called; its own is closed on return.
  const auto plant = [&] {
    std::filesystem::remove(path);
    CppSQLite3DB db;
    db.open(path);
    CreateTables(db);
    db.execDML("INSERT INTO DUNRO (ID, OBS) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    db.execDML("CREATE TRIGGER wipe AFTER UPDATE ON DUNRO BEGIN DELETE FROM DUNRO WHERE ID <> NEW.ID; END");
  };
  // The trigger does what it says on a connection of another program.
  plant();
  // Uses the plain SQLite API, so none of the wrapper's settings apply. Updating row 1 fires the
  // trigger, which deletes rows 2 and 3.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "UPDATE DUNRO SET OBS = 'x' WHERE ID = 1", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  {
    CppSQLite3DB db;
    db.openReadOnly(path);
    // One row left shows that the trigger really works. Without that, the 3 expected at the end
    // could come from a trigger that does nothing.
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO"), 1);
    EXPECT_EQ(db.execScalar("PRAGMA trusted_schema"), 0);
  }
  // The first run left one row, so the file is planted again. The read-only connection was closed
  // by its scope just before.
  plant();
  CppSQLite3DB db;
  db.open(path);
  db.execDML("UPDATE DUNRO SET OBS = 'x' WHERE ID = 1");
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO"), 3);
  EXPECT_EQ(db.execScalar("PRAGMA trusted_schema"), 0);
}

// Tests transaction scopes on a real file, because a second connection must be able to see what
// was committed; an in-memory database would be private to its connection.
class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("Dunro.db");
    db.open(path);
    CreateTables(db);
  }
  int Rows() { return db.execScalar("SELECT COUNT(*) FROM DUNRO"); }
  // What another process sees, so a commit is known to have reached the file.
  int RowsSeenElsewhere() {
    // Opens a new connection for each count and closes it on return, so no lock of the reader
    // stays behind to get in the way of the next commit.
    CppSQLite3DB reader;
    reader.open(path);
    return reader.execScalar("SELECT COUNT(*) FROM DUNRO");
  }
  // The ID is a key, so inserting the same one twice raises an error; the rollback test uses this
  // as one of its failures.
  void Insert(int id) { db.execDML("INSERT INTO DUNRO (ID, OBS) VALUES (" + std::to_string(id) + ", ?)", {"x"}); }
  TempDir dir;
  std::string path;
  CppSQLite3DB db;
};

TEST_F(TransactionTest, CommitKeepsEveryChange) {
  {
    CppSQLite3Transaction transaction(db);
    Insert(1);
    Insert(2);
    // The two rows exist inside the transaction but are not visible from outside until the commit.
    EXPECT_EQ(RowsSeenElsewhere(), 0);
    transaction.commit();
  }
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(RowsSeenElsewhere(), 2);
}

TEST_F(TransactionTest, AnExceptionRollsEveryChangeBack) {
  // A foreign exception, a broken key and a missing table. In each one an insert has already
  // succeeded, so there is something to roll back.
  const std::function<void()> failures[] = {
      [&] { Insert(1); Insert(2); throw std::runtime_error("stop"); },
      [&] { Insert(1); Insert(1); },  // the second insert breaks the key
      [&] { Insert(1); db.execDML("DELETE FROM NOPE"); },
  };
  for (const auto& failure : failures) {
    // The scope is a local of the try block, so it is destroyed, and rolls back, before the
    // handler is entered. The checks after it therefore see the final state.
    try {
      CppSQLite3Transaction transaction(db);
      failure();
      transaction.commit();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(Rows(), 0);
  }
  {
    // A scope that ends without commit() rolls back even when no exception is under way.
    CppSQLite3Transaction forgotten(db);
    Insert(3);
  }
  EXPECT_EQ(Rows(), 0);
  // Each statement outside a scope commits on its own.
  Insert(4);
  EXPECT_EQ(RowsSeenElsewhere(), 1);
}

TEST_F(TransactionTest, ANestedScopeRollsBackAloneOrGoesWithTheOuterOne) {
  {
    CppSQLite3Transaction outer(db);
    Insert(1);
    try {
      // The inner scope undoes its own insert of 2 and leaves the outer transaction open with row
      // 1 in it, as the check after the catch expects.
      CppSQLite3Transaction inner(db);
      Insert(2);
      throw std::runtime_error("inner step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(db.inTransaction());
    {
      CppSQLite3Transaction inner(db);
      Insert(3);
      inner.commit();
    }
    outer.commit();
  }
  // Rows 1 and 3 remain, and 1 + 3 = 4. Had the failed inner row stayed, the sum would be 6.
  EXPECT_EQ(db.execScalar("SELECT SUM(ID) FROM DUNRO"), 4);
  {
    // The inner commit is not final: it hands row 5 to the outer scope, which ends without a
    // commit and takes the row with it. The file keeps the two rows from before.
    CppSQLite3Transaction outer(db);
    CppSQLite3Transaction inner(db);
    Insert(5);
    inner.commit();
  }
  EXPECT_EQ(RowsSeenElsewhere(), 2);
}

TEST_F(TransactionTest, AFailedCommitLeavesNothingOpen) {
  // The reader needs a row to stand on. With an empty table its query would be finished at once
  // and would hold no lock for the commit to run into.
  db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (1, 'Caja')");
  CppSQLite3DB other;
  other.open(path);
  CppSQLite3Transaction transaction(db);
  Insert(1);
  // A reader in the middle of a query holds a shared lock the commit must wait for.
  CppSQLite3Query reading = other.execQuery("SELECT * FROM ACCOUNTS");
  db.setBusyTimeout(50);
  // SQLite leaves a transaction open when its commit is refused as busy, so commit() has to roll
  // back itself. The scope object is still alive here, so the check below sees the work of
  // commit() and not of the destructor.
  const CppSQLite3Exception e = Thrown([&] { transaction.commit(); });
  EXPECT_EQ(e.errorCode(), 5);
  EXPECT_FALSE(db.inTransaction());
  reading.finalize();
  EXPECT_EQ(Rows(), 0);
}

}  // namespace

namespace {

// What a listener reads from a row image (an amount, an account ID) must be
// what a reader of the file gets, in the user's locale too (es_ES writes the
// decimal comma).
TEST(SqlValueTest, NumbersReadFromAnImageAsSQLiteReadsThem) {
  // Copied into a string because the pointer setlocale returns may be overwritten by the next
  // call. The empty name on the next line selects the locale of the user's environment.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "");
  CppSQLite3DB db;
  db.open(":memory:");
  // V has no declared type, so SQLite stores each literal in the form it is written, as text,
  // number or blob, and the conversion happens on reading.
  db.execDML("CREATE TABLE T (ID INTEGER PRIMARY KEY, V)");
  // Values where a homemade conversion would differ from SQLite's. In a comma locale a C library
  // parse of '12.5' would stop at 12, while SQLite reads 12.5. -7.9 becomes the integer -7,
  // 5000000000 does not fit in 32 bits, 2.5e300 does not fit in 64, and the text '0x10' is not
  // taken as hexadecimal.
  const char* const literals[] = {"NULL",   "42",        "-7.9",        "'12.5'", "' 30 €'",     "'abc'",
                                  "'1e3'",  "X'3132'",   "5000000000",  "'-4'",   "2.5e300",      "'0x10'"};
  int id = 0;
  for (const char* literal : literals) {
    SCOPED_TRACE(literal);
    db.execDML("INSERT INTO T VALUES (" + std::to_string(++id) + ", " + literal + ")");
    // Reads the row through a table description made on the spot, since T is not part of the
    // schema. V follows ID, so it is at index 1 of the image and index 0 of the query below.
    const std::optional<RowValues> image = ExactRows(db, TableDef{"T", "", RowKey::Id, "la fila"}).Read(id);
    ASSERT_TRUE(image.has_value());
    CppSQLite3Query query = db.execQuery("SELECT V FROM T WHERE ID = " + std::to_string(id));
    EXPECT_EQ((*image)[1].ToInt64(), query.getInt64Field(0));
    EXPECT_DOUBLE_EQ((*image)[1].ToDouble(), query.getFloatField(0));
  }
  // The locale belongs to the whole process, so it is put back for the tests that run afterwards.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
