// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/rowid_parts.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_query.h"
#include "data/dunro_sql.h"
#include "data/text_encoding.h"

namespace {

// Below this span one statement reads the table faster than opening connections.
constexpr std::uint64_t kRowidsPerPart = 32768;
constexpr std::size_t kMostParts = 8;
// The rows entered last that NewestDateFloor looks at, per row asked for.
constexpr std::size_t kFloorSample = 8;

}  // namespace

std::vector<RowidRange> SplitRowids(std::int64_t lowest, std::int64_t highest, std::size_t parts) {
  if (highest < lowest || parts == 0) return {};
  // In unsigned arithmetic: rowids spanning the whole 64-bit range overflow a signed difference.
  const auto high = static_cast<std::uint64_t>(highest);
  const std::uint64_t size = (high - static_cast<std::uint64_t>(lowest)) / parts + 1;
  std::vector<RowidRange> ranges;
  for (std::uint64_t first = static_cast<std::uint64_t>(lowest);;) {
    const bool lastPart = ranges.size() + 1 == parts || high - first < size;
    const std::uint64_t last = lastPart ? high : first + size - 1;
    ranges.push_back({static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)});
    if (lastPart) return ranges;
    first = last + 1;
  }
}

std::optional<std::vector<RowidRange>> DunroParts(CppSQLite3DB& db) {
  if (db.fileName().empty() || db.inTransaction()) return std::nullopt;
  CppSQLite3Query bounds = db.execQuery(dunro_sql::kRowidEnds);
  if (bounds.fieldIsNull(0)) return std::nullopt;
  const std::int64_t lowest = bounds.getInt64Field(0);
  const std::int64_t highest = bounds.getInt64Field(1);
  bounds.finalize();
  const std::uint64_t span = static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest);
  const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostParts);
  const std::size_t parts = static_cast<std::size_t>(std::min<std::uint64_t>(cores, span / kRowidsPerPart));
  if (parts < 2) return std::nullopt;
  return SplitRowids(lowest, highest, parts);
}

std::optional<std::string> NewestDateFloor(CppSQLite3DB& db, std::size_t rows) {
  if (rows == 0) return std::nullopt;
  CppSQLite3Query query = db.execQuery(dunro_sql::SelectNewestDateFloor(rows * kFloorSample, rows));
  // Bound again as it was read: only plain ASCII reads back as its own bytes in either encoding.
  if (query.eof() || query.getStringField(1) != "text") return std::nullopt;
  const std::string_view date = query.getRawBytes(0);
  if (!IsAscii(date)) return std::nullopt;
  return std::string(date);
}

bool ReadInParts(CppSQLite3DB& db, const std::vector<RowidRange>& ranges,
                 const std::function<void(CppSQLite3DB&, const RowidRange&, std::size_t)>& read) {
  const std::string path = db.fileName();
  const FileEncoding& encoding = db.fileEncoding();
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  threads.reserve(ranges.size());
  for (std::size_t index = 0; index < ranges.size() && !failed; ++index) {
    try {
      threads.emplace_back([&, index] {
        try {
          CppSQLite3DB part;
          part.openReadOnly(path);
          part.setEncoding(encoding);
          part.setBusyTimeout(0);
          // A part reads each page once: a cache would only take fresh memory,
          // whose first touches cost a new process much of the part's time.
          part.execDML("PRAGMA cache_size = 16");
          read(part, ranges[index], index);
        } catch (...) {
          failed = true;
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: the parts started end, and the caller reads alone.
      failed = true;
    }
  }
  for (std::thread& thread : threads) thread.join();
  return !failed;
}
