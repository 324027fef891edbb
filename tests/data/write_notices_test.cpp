// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "data/write_notices.h"

namespace {

// Writes down what it is told, as "t" (a transaction) or "f" (the file).
class Recorder : public WriteListener {
 public:
  void TransactionWritten(const std::optional<TransactionMove>& before,
                          const std::optional<TransactionMove>& after) override {
    heard.push_back("t");
    lastBefore = before;
    lastAfter = after;
    // Runs last, so the notice is already recorded when the callback acts. The test for emptiness
    // is needed because calling an empty std::function throws.
    if (onHeard) onHeard();
  }
  void FileChanged() override {
    heard.push_back("f");
    if (onHeard) onHeard();
  }

  std::vector<std::string> heard;
  std::optional<TransactionMove> lastBefore, lastAfter;
  std::function<void()> onHeard;
};

// Each in-memory connection is a database of its own, so a notice on one has no reason to reach
// the other.
class WriteNoticesTest : public ::testing::Test {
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

TEST_F(WriteNoticesTest, ListenersHearTheirOwnConnectionOnlyAndOnlyWhileTheyListen) {
  // Declared outside the inner block, so the recorders outlive the listeners that refer to them
  // and can be examined afterwards.
  Recorder a, b;
  {
    ScopedWriteListener listenA(first, a);
    ScopedWriteListener listenB(second, b);
    NoteTransactionWritten(first, std::nullopt, TransactionMove{1, 2, 3.5});
    NoteFileChanged(second);
  }
  // Both registrations have ended with the block, so this notice must add nothing to what the
  // first recorder heard.
  NoteFileChanged(first);
  EXPECT_EQ(a.heard, (std::vector<std::string>{"t"}));
  EXPECT_EQ(a.lastAfter, (TransactionMove{1, 2, 3.5}));
  EXPECT_FALSE(a.lastBefore.has_value());
  EXPECT_EQ(b.heard, (std::vector<std::string>{"f"}));
}

TEST_F(WriteNoticesTest, AListenerThatStopsWhileTheOthersAreToldIsNotToldAgain) {
  Recorder a, b;
  ScopedWriteListener listenA(first, a);
  // Held by pointer so that its registration can end in the middle of a round of notices. The
  // second listener is still registered when the round starts and must be passed over once it is
  // gone.
  auto listenB = std::make_unique<ScopedWriteListener>(first, b);
  // The first listener closes the second one's window when it hears.
  a.onHeard = [&] { listenB.reset(); };
  NoteFileChanged(first);
  EXPECT_EQ(a.heard.size(), 1u);
  EXPECT_TRUE(b.heard.empty());
}

TEST_F(WriteNoticesTest, TheRowAsTheFileHoldsIt) {
  first.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
                " (7, '2024-01-01', 5000000000, 2, 12.5), (8, '2024-01-01', 1, 2, NULL)");
  // The source account does not fit in 32 bits. In the checks after it a NULL amount reads as 0.0,
  // while a missing row gives no value at all.
  EXPECT_EQ(ReadTransactionMove(first, 7), (TransactionMove{5000000000, 2, 12.5}));
  EXPECT_EQ(ReadTransactionMove(first, 8), (TransactionMove{1, 2, 0.0}));
  EXPECT_FALSE(ReadTransactionMove(first, 9).has_value());
}

}  // namespace
