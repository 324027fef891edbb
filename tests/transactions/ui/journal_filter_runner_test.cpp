// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/journal_filter_runner.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// A store searched beside the test's thread (the threshold is 0), its matches
// shown by applying them, as the page does.
class JournalFilterRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3000; ++i)
      store.AppendTexts(std::vector<std::string>{"2024-01-0" + std::to_string(1 + i % 9), i % 2 ? "Caja" : "Banco",
                                                 "Súper", "    1,00", "compra " + std::to_string(i),
                                                 std::to_string(i)});
  }
  std::unique_ptr<CJournalFilterRunner> Runner(std::size_t threadRows) {
    return std::make_unique<CJournalFilterRunner>(
        [this]() -> const JournalStore& { return store; },
        [this](JournalMatches matches) {
          applied.push_back(matches.needle);
          EXPECT_TRUE(store.ApplyMatches(std::move(matches)));
        },
        threadRows);
  }
  // What a search of `text` from scratch shows.
  std::size_t Expected(const std::string& text) {
    JournalStore fresh;
    for (std::size_t row = 0; row < store.size(); ++row) {
      std::vector<std::string> texts;
      for (int column = 0; column < kJournalColumnCount; ++column) texts.push_back(store.Text(row, column));
      fresh.AppendTexts(texts);
    }
    std::optional<JournalMatches> matches = fresh.FindMatches(text);
    fresh.ApplyMatches(std::move(*matches));
    return fresh.ShownCount();
  }

  JournalStore store;
  std::vector<std::string> applied;
};

// Keystrokes that come while a search runs are not searched one by one: the
// last one is searched once the running search ends.
TEST_F(JournalFilterRunnerTest, ABurstOfKeystrokesCostsOneMoreSearch) {
  auto runner = Runner(0);
  const std::string typed = "compra 12";
  for (size_t length = 1; length <= typed.size(); ++length) runner->Request(typed.substr(0, length));
  EXPECT_TRUE(runner->Busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->Busy(); }, 10000));
  EXPECT_EQ(runner->Searches(), 2);
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied.back(), "COMPRA 12");
  EXPECT_EQ(store.ShownCount(), Expected(typed));
}

// Before the rows change, the text typed last is shown, whatever still runs.
TEST_F(JournalFilterRunnerTest, FinishShowsTheLastTextAtOnce) {
  auto runner = Runner(0);
  runner->Request("c");
  runner->Request("caja");
  runner->Finish();
  EXPECT_FALSE(runner->Busy());
  EXPECT_EQ(store.ShownCount(), Expected("caja"));
  // The search that ended meanwhile is not shown a second time.
  QTest::qWait(20);
  EXPECT_EQ(applied.size(), 2u);
  // Backspace widens again.
  runner->Request("caj");
  runner->Finish();
  EXPECT_EQ(store.ShownCount(), Expected("caj"));
}

TEST_F(JournalFilterRunnerTest, AShortListIsFilteredAtOnce) {
  auto runner = Runner(CJournalFilterRunner::kThreadRows);
  runner->Request("banco");
  EXPECT_FALSE(runner->Busy());
  EXPECT_EQ(store.ShownCount(), Expected("banco"));
}

}  // namespace
