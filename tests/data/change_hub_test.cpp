// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/change_hub.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/recorded_write.h"
#include "data/schema.h"
#include "support/temp_dir.h"

namespace {

// Writes down the origins of the changes it hears.
class Recorder : public ChangeListener {
 public:
  void FileChanged(const FileChange& change) override {
    heard.push_back(change.origin);
    if (onHeard) onHeard();
  }
  std::vector<ChangeOrigin> heard;
  std::function<void()> onHeard;
};

FileChange Change(ChangeOrigin origin) {
  FileChange change;
  change.origin = origin;
  return change;
}

class ChangeHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CppSQLite3DB* db : {&first, &second}) {
      db->open(":memory:");
      db->execDML(CreateStatement(Table::Dunro));
    }
  }
  CppSQLite3DB first;
  CppSQLite3DB second;
};

TEST_F(ChangeHubTest, ListenersHearTheirOwnConnectionOnlyAndOnlyWhileTheyListen) {
  Recorder a, b;
  {
    ChangeSubscription listenA(first.hub(), a);
    ChangeSubscription listenB(second.hub(), b);
    first.hub().Publish(Change(ChangeOrigin::Write));
    second.hub().Publish(Change(ChangeOrigin::Outside));
  }
  first.hub().Publish(Change(ChangeOrigin::Undo));
  EXPECT_EQ(a.heard, (std::vector<ChangeOrigin>{ChangeOrigin::Write}));
  EXPECT_EQ(b.heard, (std::vector<ChangeOrigin>{ChangeOrigin::Outside}));
  EXPECT_FALSE(first.hub().Listening());
}

TEST_F(ChangeHubTest, AListenerThatStopsWhileTheOthersAreToldIsNotToldAgain) {
  Recorder a, b;
  ChangeSubscription listenA(first.hub(), a);
  auto listenB = std::make_unique<ChangeSubscription>(first.hub(), b);
  // The first listener closes the second one's window when it hears.
  a.onHeard = [&] { listenB.reset(); };
  first.hub().Publish(Change(ChangeOrigin::Write));
  EXPECT_EQ(a.heard.size(), 1u);
  EXPECT_TRUE(b.heard.empty());
}

// A listener's own failure must not keep the undo history (heard later) from
// recording a change that has already happened.
TEST_F(ChangeHubTest, AListenerThatThrowsDoesNotSilenceTheOthers) {
  Recorder a, b;
  a.onHeard = [] { throw std::runtime_error("the page could not refresh"); };
  ChangeSubscription listenA(first.hub(), a);
  ChangeSubscription listenB(first.hub(), b);
  EXPECT_NO_THROW(first.hub().Publish(Change(ChangeOrigin::Write)));
  EXPECT_EQ(b.heard.size(), 1u);
}

// Another program's commit is told once, as an outside change touching every
// table; the program's own commits are never taken for one.
TEST(ChangeHubFileTest, AnotherProgramsCommitIsToldOnceAndOurOwnNever) {
  TempDir dir;
  CppSQLite3DB db, other;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  other.open(dir.file("Dunro.db"));
  Recorder heard;
  ChangeSubscription listening(db.hub(), heard);
  std::vector<FileChange> outside;
  struct Keep : ChangeListener {
    std::vector<FileChange>& into;
    explicit Keep(std::vector<FileChange>& v) : into(v) {}
    void FileChanged(const FileChange& change) override { into.push_back(change); }
  } keep(outside);
  ChangeSubscription keeping(db.hub(), keep);

  EXPECT_FALSE(db.hub().CheckOutside());  // the first check learns where the file stands
  {
    RecordedWrite write(db, "propia");
    write.Touch(Table::Dunro, 1);
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE) VALUES (1, '2024-01-01')");
    write.Commit();
  }
  EXPECT_FALSE(db.hub().CheckOutside());
  other.execDML("INSERT INTO DUNRO (ID, ID_DATE) VALUES (2, '2024-01-02')");
  EXPECT_TRUE(db.hub().CheckOutside());
  EXPECT_FALSE(db.hub().CheckOutside());  // told once
  EXPECT_EQ(heard.heard, (std::vector<ChangeOrigin>{ChangeOrigin::Write, ChangeOrigin::Outside}));
  ASSERT_EQ(outside.size(), 2u);
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) EXPECT_TRUE(outside[1].Touches(table));
  EXPECT_FALSE(outside[0].Touches(Table::Accounts));

  // Not while a write of ours is open (it would refresh the pages under it),
  // and a file held by another program is a question for whoever asked.
  other.execDML("INSERT INTO DUNRO (ID, ID_DATE) VALUES (3, '2024-01-03')");
  db.execDML("BEGIN");
  EXPECT_FALSE(db.hub().CheckOutside());
  db.execDML("ROLLBACK");
  other.execDML("BEGIN EXCLUSIVE");
  EXPECT_FALSE(db.hub().PollOutside());  // at once, though the connection would wait a minute
  EXPECT_EQ(db.busyTimeout(), CppSQLite3DB::kDefaultBusyTimeoutMs);
  db.setBusyTimeout(0);
  EXPECT_THROW(db.hub().CheckOutside(), CppSQLite3Exception);
  other.execDML("ROLLBACK");
  EXPECT_TRUE(db.hub().PollOutside());
  EXPECT_EQ(heard.heard.size(), 3u);
}

}  // namespace
