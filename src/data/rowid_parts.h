// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CppSQLite3DB;

// A range of rowids, both ends included.
struct RowidRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  bool operator==(const RowidRange&) const = default;
};

// The rowids from `lowest` to `highest` cut into at most `parts` consecutive
// ranges of about equal span (fewer when the span is shorter); empty when
// `highest` is below `lowest`.
std::vector<RowidRange> SplitRowids(std::int64_t lowest, std::int64_t highest, std::size_t parts);

// How many parts a whole-table read of DUNRO on `db` is worth splitting into:
// none for a short table, a database that is no file, or inside a
// transaction (whose uncommitted rows other connections cannot see); else
// one per processor core, at most 8, over DUNRO's rowids. Throws
// CppSQLite3Exception.
std::optional<std::vector<RowidRange>> DunroParts(CppSQLite3DB& db);

// A date no newer than the `rows`-th newest of DUNRO on `db`: the `rows`-th
// newest among the rows entered last, which a pass for the newest rows may
// start from, skipping every row dated before it (most, as people enter
// their transactions). None when it is not a text of plain ASCII or there
// are too few rows. Throws CppSQLite3Exception.
std::optional<std::string> NewestDateFloor(CppSQLite3DB& db, std::size_t rows);

// Runs `read(connection, range, index)` for every range at once, each on a
// thread and a read-only connection of its own to the file of `db`, with its
// text encoding. A part's wait for another program's lock gives up at once:
// on any failure (a lock, a database error, whatever `read` throws) it
// returns false once every part has ended, and the caller reads on its own
// connection, whose waits the user sees. `read` writes only what belongs to
// its index.
bool ReadInParts(CppSQLite3DB& db, const std::vector<RowidRange>& ranges,
                 const std::function<void(CppSQLite3DB&, const RowidRange&, std::size_t)>& read);
