// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/rowid_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/database_file.h"
#include "support/temp_dir.h"

void PrintTo(const RowidRange& range, std::ostream* out) { *out << '[' << range.first << ", " << range.last << ']'; }

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Every rowid in exactly one range, in order, and no more ranges than asked.
TEST(RowidPartsTest, SplitCoversTheRowidsOnceInOrder) {
  const struct {
    std::int64_t lowest, highest;
    std::size_t parts;
    std::vector<RowidRange> expected;
  } cases[] = {
      {1, 10, 3, {{1, 4}, {5, 8}, {9, 10}}},
      {1, 9, 3, {{1, 3}, {4, 6}, {7, 9}}},
      {5, 5, 4, {{5, 5}}},
      {1, 2, 8, {{1, 1}, {2, 2}}},
      {-3, 2, 2, {{-3, -1}, {0, 2}}},
      // The whole 64-bit range, whose span overflows a signed difference.
      {kMin, kMax, 2, {{kMin, -1}, {0, kMax}}},
      {kMax - 1, kMax, 3, {{kMax - 1, kMax - 1}, {kMax, kMax}}},
      {10, 1, 3, {}},
      {1, 10, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lowest << ".." << c.highest << " in " << c.parts);
    EXPECT_EQ(SplitRowids(c.lowest, c.highest, c.parts), c.expected);
  }
}

// A part meeting another program's lock gives up at once instead of waiting
// out the minute a statement of the program waits, and says so.
TEST(RowidPartsTest, APartThatMeetsALockFailsAtOnce) {
  TempDir dir;
  CppSQLite3DB db;
  OpenDatabase(db, dir.file("Dunro.db"));
  db.execDML("INSERT INTO DUNRO (ID, OBS) VALUES (1, 'a'), (200000, 'b')");
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("BEGIN EXCLUSIVE");
  other.execDML("DELETE FROM DUNRO WHERE ID = 1");

  std::atomic<int> read{0};
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(ReadInParts(db, SplitRowids(1, 200000, 2), [&](CppSQLite3DB& part, const RowidRange&, std::size_t) {
    part.execScalar("SELECT COUNT(*) FROM DUNRO");
    ++read;
  }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(read, 0);

  other.execDML("ROLLBACK");
  std::vector<std::int64_t> counted(2);
  EXPECT_TRUE(ReadInParts(db, SplitRowids(1, 200000, 2), [&](CppSQLite3DB& part, const RowidRange& range, std::size_t index) {
    counted[index] = part.execScalar("SELECT COUNT(*) FROM DUNRO WHERE rowid BETWEEN " + std::to_string(range.first) +
                                     " AND " + std::to_string(range.last));
  }));
  EXPECT_EQ(counted, (std::vector<std::int64_t>{1, 1}));
}

}  // namespace
