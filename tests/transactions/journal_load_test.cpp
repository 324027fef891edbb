// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"
#include "journal_fixture.h"
#include "support/taken_at_reader_start.h"
#include "support/temp_dir.h"
#include "transactions/journal_load.h"

namespace {

class JournalLoadTest : public JournalDb {
 protected:
  std::unique_ptr<JournalStore> Load(std::size_t sliceRows = kJournalSliceRows) {
    CAccountCache cache;
    cache.Reload(db);
    return LoadJournalStore(db, cache, kSpanish, nullptr, sliceRows);
  }
  static std::vector<std::string> Column(const JournalStore& store, int column) {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < store.size(); ++row) texts.push_back(store.Text(row, column));
    return texts;
  }
  // What SQLite itself gives for the list's query.
  std::vector<std::string> IdsInSqliteOrder() {
    std::vector<std::string> ids;
    for (CppSQLite3Query q = db.execQuery("SELECT ID FROM DUNRO ORDER BY ID_DATE"); !q.eof(); q.nextRow())
      ids.push_back(std::to_string(q.getInt64Field(0)));
    return ids;
  }
};

TEST_F(JournalLoadTest, EmptyJournalGivesNoRows) { EXPECT_EQ(Load()->size(), 0u); }

TEST_F(JournalLoadTest, RowsComeInDateOrderWithNamesAmountTextAndId) {
  AddCurrency(1, "Peso", "1");
  AddAccount({.id = 1, .name = "Caja"});
  AddAccount({.id = 2, .name = "Banco Nación"});
  AddTransaction(12, "2024-03-05", 1, 2, "1234.5", "línea 1\nlínea 2");
  AddTransaction(3, "2023-11-12", 2, 1, "-7.25", "");
  AddTransaction(40, "2024-01-31", 1, 2, "1234567.891", "L'été \"50%\"");

  const std::unique_ptr<JournalStore> rows = Load();
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ(Column(*rows, kJournalDate), (std::vector<std::string>{"2023-11-12", "2024-01-31", "2024-03-05"}));
  EXPECT_EQ(Column(*rows, kJournalFrom), (std::vector<std::string>{"Banco Nación", "Caja", "Caja"}));
  EXPECT_EQ(Column(*rows, kJournalTo), (std::vector<std::string>{"Caja", "Banco Nación", "Banco Nación"}));
  EXPECT_EQ(Column(*rows, kJournalAmount), (std::vector<std::string>{"   -7,25", "1.234.567,89", " 1.234,50"}));
  EXPECT_EQ(Column(*rows, kJournalRemark), (std::vector<std::string>{"", "L'été \"50%\"", "línea 1\nlínea 2"}));
  EXPECT_EQ(Column(*rows, kJournalId), (std::vector<std::string>{"3", "40", "12"}));
  EXPECT_EQ(rows->Entry(1), (JournalEntry{40, "2024-01-31", 1, 2, 1234567.891, "L'été \"50%\""}));
}

// An account deleted without its transactions, or one the cache never saw,
// must not hide the transaction or make it look like another account's.
TEST_F(JournalLoadTest, AccountNotInCacheIsShownByItsId) {
  AddAccount({.id = 1, .name = "Caja", .currency = 0});
  AddTransaction(1, "2024-01-01", 1, 17, "5", "x");
  AddTransaction(2, "2024-01-02", 0, 1, "6", "y");
  db.execDML("INSERT INTO DUNRO VALUES (3, '2024-01-03', 1, 4294967297, 7.0, 'z')");  // past 32 bits: not account 1

  const std::unique_ptr<JournalStore> rows = Load();
  EXPECT_EQ(Column(*rows, kJournalFrom), (std::vector<std::string>{"Caja", "#0", "Caja"}));
  EXPECT_EQ(Column(*rows, kJournalTo), (std::vector<std::string>{"#17", "Caja", "#4294967297"}));
  EXPECT_EQ(rows->Entry(2).to, 4294967297);
}

TEST_F(JournalLoadTest, NullColumnsReadAsEmptyAndZero) {
  db.execDML("INSERT INTO DUNRO (ID) VALUES (5)");
  const std::unique_ptr<JournalStore> rows = Load();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->Text(0, kJournalDate), "");
  EXPECT_EQ(rows->Text(0, kJournalFrom), "#0");
  EXPECT_EQ(rows->Text(0, kJournalAmount), "    0,00");
  EXPECT_EQ(rows->Text(0, kJournalRemark), "");
  EXPECT_EQ(rows->Text(0, kJournalId), "5");
}

// The rows are read in table order and put in date order here; they must come
// as SQLite's ORDER BY ID_DATE gives them, whatever the file holds, and
// however many slices the table is read in.
TEST_F(JournalLoadTest, OrderIsSqlitesForAnyDateAndAnySlice) {
  const char* dates[] = {"2024-03-05", "2024-03-05", "2024-1-5", "", "2023-12-31", "2024-03-05", "2024-03-04",
                         "a", "2024-03-05 ", "2024-03-0", "9999-99-99", "0000-00-00", "2024-03-05"};
  int id = 100;
  for (const char* date : dates) AddTransaction(id--, date, 1, 2, "1", "");
  db.execDML("INSERT INTO DUNRO VALUES (7, NULL, 1, 2, 1.0, '')");
  db.execDML("INSERT INTO DUNRO VALUES (8, x'323032342d30332d3035', 1, 2, 1.0, '')");  // a blob
  db.execDML("INSERT INTO DUNRO VALUES (9, NULL, 1, 2, 1.0, '')");
  db.execDML("INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 2, 1.0, '')");
  const std::vector<std::string> expected = IdsInSqliteOrder();
  TempDir dir;
  db.execDML("VACUUM INTO ?", {dir.file("Dunro.db")});
  CppSQLite3DB file;
  file.open(dir.file("Dunro.db"));
  for (const std::size_t slice : {std::size_t{1}, std::size_t{2}, std::size_t{5}, kJournalSliceRows}) {
    SCOPED_TRACE(slice);
    EXPECT_EQ(Column(*Load(slice), kJournalId), expected);
  }
  CAccountCache cache;
  cache.Reload(db);
  for (const std::size_t rows : {std::size_t{1}, std::size_t{6}, std::size_t{100}}) {
    SCOPED_TRACE(rows);
    const std::vector<std::string> head = Column(*LoadJournalHead(db, cache, kSpanish, rows), kJournalId);
    EXPECT_EQ(head, std::vector<std::string>(expected.begin(), expected.begin() + std::min(rows, expected.size())));
    // The newest rows, which the list opens on, are the end of the same order.
    const std::vector<std::string> tail = Column(*LoadJournalTail(db, cache, kSpanish, rows), kJournalId);
    EXPECT_EQ(tail, std::vector<std::string>(expected.end() - std::min(rows, expected.size()), expected.end()));
    // Read in parts on connections of their own, as a long journal is, one
    // date's rows spread over several.
    for (const std::size_t parts : {std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      SCOPED_TRACE(parts);
      EXPECT_EQ(Column(*LoadJournalTailInParts(file, cache, kSpanish, rows, SplitRowids(1, 100, parts)), kJournalId),
                tail);
    }
  }
}

TEST_F(JournalLoadTest, ARaisedStopGivesNoRows) {
  AddTransaction(1, "2024-01-01", 1, 2, "1", "");
  CAccountCache cache;
  std::atomic<bool> stop{true};
  EXPECT_EQ(LoadJournalStore(db, cache, kSpanish, &stop), nullptr);
}

}  // namespace

namespace {

// A long table on disk is read by two readers at once, each half its rowids;
// one date's rows must still come in table order, as SQLite gives them, with
// every date in the stored form and with one that is not.
TEST(JournalLoadTwoReaders, ALongFileComesInSqlitesOrder) {
  for (const bool oddDate : {false, true}) {
    SCOPED_TRACE(oddDate);
    TempDir dir;
    CppSQLite3DB db;
    OpenDatabase(db, dir.file("Dunro.db"));
    db.execDML("BEGIN");
    for (int i = 1; i <= 4000; ++i) {
      // Few dates, so that most rows share theirs with rows of both halves.
      const int id = (i * 7919) % 4000 + 1;
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-0" + std::to_string(1 + i % 3) +
                 "-01', 1, 2, 1.0, '')");
    }
    if (oddDate) db.execDML("INSERT INTO DUNRO VALUES (5000, NULL, 1, 2, 1.0, '')");
    db.execDML("COMMIT");
    std::vector<std::string> expected;
    for (CppSQLite3Query q = db.execQuery("SELECT ID FROM DUNRO ORDER BY ID_DATE"); !q.eof(); q.nextRow())
      expected.push_back(std::to_string(q.getInt64Field(0)));
    CAccountCache cache;
    // Short slices, so that the two readers hand their rows in turn.
    const std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, {",", "."}, nullptr, 50);
    ASSERT_EQ(rows->size(), expected.size());
    for (std::size_t row = 0; row < rows->size(); ++row) {
      if (rows->Text(row, kJournalId) != expected[row]) {
        ADD_FAILURE() << "row " << row << ": " << rows->Text(row, kJournalId) << " instead of " << expected[row];
        break;
      }
    }
  }
}

// Rowids at both ends of the 64-bit range: the two readers' halves are split
// at their middle, which a signed difference of the ends overflowed.
TEST(JournalLoadTwoReaders, IdsAcrossTheWhole64BitRangeAreAllRead) {
  TempDir dir;
  CppSQLite3DB db;
  OpenDatabase(db, dir.file("Dunro.db"));
  db.execDML("BEGIN");
  for (const std::int64_t id : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-01-01', 1, 2, 1.0, '')");
  for (int i = 1; i <= 400; ++i)
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(i * 1000003) + ", '2024-01-02', 1, 2, 1.0, '')");
  db.execDML("COMMIT");
  CAccountCache cache;
  const std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, {",", "."}, nullptr, 50);
  ASSERT_EQ(rows->size(), 402U);
  EXPECT_EQ(rows->Text(0, kJournalId), std::to_string(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(rows->Text(1, kJournalId), std::to_string(std::numeric_limits<std::int64_t>::max()));
}

// A load whose rows wait to be stored (the queue is full and nobody takes
// from it) must not keep the file locked: with the rollback journal a write of
// the program needs every reader gone, and it would wait for the load instead
// of going ahead.
TEST(JournalLoadSlices, AReadingThatWaitsToHandOnItsRowsLetsAWriteThrough) {
  TempDir dir;
  const std::string path = dir.file("Dunro.db");
  CppSQLite3DB program;
  OpenDatabase(program, path);
  for (int id = 1; id <= 10; ++id)
    program.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-01-01', 1, 2, 1.0, '')");
  CppSQLite3DB reading;
  reading.openReadOnly(path);
  std::atomic<int> started{0};
  sqlite3_trace_v2(
      reading.handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* count, void*, void*) {
        ++*static_cast<std::atomic<int>*>(count);
        return 0;
      },
      &started);
  // Two slices fill the queue; the third has nowhere to go.
  SliceQueue<JournalReadRow> queue;
  std::thread reader(ReadJournalSlices, std::ref(reading), 1, 10, false, 2, std::ref(queue), nullptr);
  while (started < 3) std::this_thread::yield();

  program.setBusyTimeout(3000);
  EXPECT_NO_THROW(program.execDML("UPDATE DUNRO SET OBS = 'guardado' WHERE ID = 1"));

  std::vector<std::int64_t> ids;
  while (std::optional<std::vector<JournalReadRow>> slice = queue.Pop())
    for (const JournalReadRow& row : *slice) ids.push_back(row.entry.id);
  reader.join();
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// What the loading thread's listener is told of the readers' waits.
class ToldWaits : public LockWaitListener {
 public:
  bool KeepWaiting(std::chrono::milliseconds, std::chrono::milliseconds limit) override {
    ++calls;
    limits.push_back(limit);
    if (onWait) onWait(calls);
    return stopAt == 0 || calls < stopAt;
  }
  void WaitOver() override { ++over; }

  int calls = 0;
  int stopAt = 0;  // 0: never
  int over = 0;
  std::vector<std::chrono::milliseconds> limits;
  std::function<void(int)> onWait;
};

// Another program takes the file between the load's first look at the table
// and its readers' first slice. The readers wait on threads of their own; the
// loading thread (the window's, in the program) must hear of it, keep the
// program's connection to itself meanwhile, and be able to stop the readers.
TEST(JournalLoadLockWait, AReadersWaitIsToldOnTheLoadingThreadAndCanBeStopped) {
  const struct {
    const char* what;
    std::size_t sliceRows;  // 50: two readers, on two connections
    bool stopped;           // else the other program commits a change
  } cases[] = {
      {"one reader, stopped", kJournalSliceRows, true},
      {"one reader, let go", kJournalSliceRows, false},
      {"two readers, stopped", 50, true},
      {"two readers, let go", 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("Dunro.db");
    CppSQLite3DB db;
    OpenDatabase(db, path);
    db.execDML("BEGIN");
    for (int id = 1; id <= 400; ++id)
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '2024-01-01', 1, 2, 1.0, 'antes')");
    db.execDML("COMMIT");
    CppSQLite3DB other;
    other.open(path);

    TakenAtReaderStart taken(db, other);

    ToldWaits told;
    told.stopAt = c.stopped ? 3 : 0;
    bool refusedMeanwhile = false;
    told.onWait = [&](int call) {
      try {
        db.execScalar("SELECT COUNT(*) FROM DUNRO");
      } catch (const CppSQLite3Exception&) {
        refusedMeanwhile = true;
      }
      if (!c.stopped && call == 3) other.execDML("UPDATE DUNRO SET OBS = 'después' WHERE ID = 1; COMMIT");
    };
    db.setLockWaitListener(&told);
    CAccountCache cache;
    std::unique_ptr<JournalStore> rows;
    int code = 0;
    try {
      rows = LoadJournalStore(db, cache, {",", "."}, nullptr, c.sliceRows);
    } catch (const CppSQLite3Exception& error) {
      code = error.errorCode();
    }
    db.setLockWaitListener(nullptr);
    taken.Release();

    EXPECT_TRUE(taken.Taken());
    EXPECT_GE(told.calls, 3);
    EXPECT_EQ(told.over, 1);
    EXPECT_TRUE(refusedMeanwhile);
    ASSERT_FALSE(told.limits.empty());
    EXPECT_EQ(told.limits.back(), std::chrono::milliseconds(CppSQLite3DB::kDefaultBusyTimeoutMs));
    if (c.stopped) {
      EXPECT_EQ(code, SQLITE_BUSY);
      EXPECT_EQ(rows, nullptr);
    } else {
      EXPECT_EQ(code, 0);
      ASSERT_NE(rows, nullptr);
      ASSERT_EQ(rows->size(), 400u);
      const std::optional<std::size_t> first = rows->RowOfId(1);
      ASSERT_TRUE(first.has_value());
      EXPECT_EQ(rows->Text(*first, kJournalRemark), "después");
    }
    // Nothing was lost: the next load reads every row.
    EXPECT_EQ(LoadJournalStore(db, cache, {",", "."}, nullptr, c.sliceRows)->size(), 400u);
  }
}

}  // namespace

namespace {

// The first screenful of a long journal is found in parts at once, among
// rowids far apart and dates in no order; a row written since the file was
// opened, by the program or by another, is among the newest.
TEST(JournalLoadNewest, TheNewestRowsAreTheFilesAsItIsNow) {
  enum class Since { Nothing, OwnWrite, OtherProgramsWrite };
  for (const Since since : {Since::Nothing, Since::OwnWrite, Since::OtherProgramsWrite}) {
    SCOPED_TRACE(static_cast<int>(since));
    TempDir dir;
    {
      // Without the program's mark, as the Windows program leaves a file, whose
      // remarks are judged for its encoding on connections of their own.
      CppSQLite3DB maker;
      maker.open(dir.file("Dunro.db"));
      for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies})
        maker.execDML(CreateStatement(table));
      maker.execDML("BEGIN");
      // Rowids far apart, so that the open reads them in parts; dates in no
      // order of theirs, many shared.
      for (int i = 0; i < 400; ++i)
        maker.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(1 + i * 997) + ", '2024-0" +
                      std::to_string(1 + (i * 7) % 9) + "-1" + std::to_string(i % 3) + "', 1, 2, 1.0, '')");
      maker.execDML("COMMIT");
    }
    CppSQLite3DB db;
    OpenDatabase(db, dir.file("Dunro.db"));
    const std::string newRow = "INSERT INTO DUNRO VALUES (5, '2099-01-01', 1, 2, 1.0, 'nueva')";
    if (since == Since::OwnWrite) db.execDML(newRow);
    if (since == Since::OtherProgramsWrite) {
      CppSQLite3DB other;
      other.open(dir.file("Dunro.db"));
      other.execDML(newRow);
    }
    std::vector<std::string> expected;
    for (CppSQLite3Query q = db.execQuery("SELECT ID FROM DUNRO ORDER BY ID_DATE"); !q.eof(); q.nextRow())
      expected.push_back(std::to_string(q.getInt64Field(0)));
    expected.erase(expected.begin(), expected.end() - 200);
    CAccountCache cache;
    const std::unique_ptr<JournalStore> tail = LoadJournalTail(db, cache, {",", "."}, 200);
    std::vector<std::string> ids;
    for (std::size_t row = 0; row < tail->size(); ++row) ids.push_back(tail->Text(row, kJournalId));
    EXPECT_EQ(ids, expected);
  }
}

}  // namespace
