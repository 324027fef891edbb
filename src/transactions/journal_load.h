// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/cppsqlite3_query.h"
#include "data/number_separators.h"
#include "data/rowid_parts.h"
#include "accounts/account_cache.h"
#include "transactions/journal_rows.h"
#include "transactions/journal_store.h"
#include "transactions/slice_queue.h"

class CppSQLite3DB;

// Returns the name the list shows for an account ID: its cache entry's NAME,
// or "#" and the ID when the cache has no such account, so that the row of a
// transaction whose account is gone is still listed and can be told apart.
std::string AccountListName(const CAccountCache& cache, std::int64_t accountId);

// Rows per slice of LoadJournalStore: few statements for a million rows, and a
// write of this program that waits while SQLite reads one is not noticed.
inline constexpr std::size_t kJournalSliceRows = 8192;

// Reads every transaction into a new store, in the order of "SELECT * FROM
// DUNRO ORDER BY ID_DATE" (rows of one date in the order the table holds them,
// as SQLite gives them), with the names of `cache` and amounts shown with
// `separators`. Reads slice by slice (ReadJournalSlices), so that a write of
// this program waits for SQLite reading one slice at most. A reading thread's
// wait for another program's lock is told to the listener `db` has on the
// calling thread, as a wait of its own; stopping it fails the load with
// SQLITE_BUSY. Returns nullptr when `stop` was raised meanwhile. Throws
// CppSQLite3Exception.
std::unique_ptr<JournalStore> LoadJournalStore(CppSQLite3DB& db, const CAccountCache& cache,
                                               const NumberSeparators& separators,
                                               const std::atomic<bool>* stop = nullptr,
                                               std::size_t sliceRows = kJournalSliceRows);

// How SQLite orders one ID_DATE value: by storage class (NULL, number, text,
// blob), then numbers by value and texts and blobs by their bytes as stored.
struct JournalDateKey {
  int rank = 0;
  double number = 0.0;
  std::string bytes;
};

// One row as a load reads it, with what its date sorts by.
struct JournalReadRow {
  bool upperHalf = false;  // read by the reader of the higher rowids
  JournalEntry entry;
  std::optional<std::uint32_t> packedDate;  // YYYYMMDD of a text in the stored form
  JournalDateKey oddDate;                   // for any other date
};

// Pushes the transactions with rowids from `first` to `last` into `queue` in
// rowid order, `sliceRows` at a time, marked `upperHalf`, and finishes the
// queue (with the error that ended the reading, if any). Each slice is read by
// a statement of its own that has ended before the slice is pushed: while the
// reading waits for room in the queue it holds no lock on the file, and the
// program's writes (which need every reader gone) go ahead. Stops before the
// next slice once `stop` is raised or the queue is closed.
void ReadJournalSlices(CppSQLite3DB& db, std::int64_t first, std::int64_t last, bool upperHalf,
                       std::size_t sliceRows, SliceQueue<JournalReadRow>& queue,
                       const std::atomic<bool>* stop = nullptr);

// Transaction `id` as the list reads it; none when there is no such row.
// Throws CppSQLite3Exception.
std::optional<JournalEntry> LoadJournalEntry(CppSQLite3DB& db, std::int64_t id);

// A cursor on every transaction in the list's order (rows of one date in table
// order), standing on its first row: SQLite has sorted them all by then.
// Throws CppSQLite3Exception.
CppSQLite3Query OpenJournalInListOrder(CppSQLite3DB& db);
// A cursor on every transaction in the order the table holds them, unsorted.
CppSQLite3Query OpenJournalInTableOrder(CppSQLite3DB& db);
// The transaction a cursor of those two stands on.
void ReadJournalEntry(const CppSQLite3Query& query, JournalEntry& entry);
// Hands the transactions of such a cursor to `rows` slice by slice, in the
// cursor's order, while a thread of its own reads the next slices: SQLite's
// stepping and the caller's work on the rows overlap. The cursor's connection
// is that thread's until this returns. Throws what the reading or `rows` throws.
void ReadJournalAhead(CppSQLite3Query& cursor, const std::function<void(std::vector<JournalEntry>&)>& rows);

// The six texts the list shows for a transaction, with the names of `cache`
// and amounts shown with `separators`.
JournalRow JournalListRow(const JournalEntry& entry, const CAccountCache& cache, const NumberSeparators& separators);

// The six texts the list shows for transaction `id`, with the names of `cache`
// and amounts shown with `separators`; none when there is no such row. Throws
// CppSQLite3Exception.
std::optional<JournalRow> LoadJournalRow(CppSQLite3DB& db, const CAccountCache& cache,
                                         const NumberSeparators& separators, std::int64_t id);

// The first `rows` rows of that order, in one query. Throws CppSQLite3Exception.
std::unique_ptr<JournalStore> LoadJournalHead(CppSQLite3DB& db, const CAccountCache& cache,
                                              const NumberSeparators& separators, std::size_t rows);
// The last `rows` rows of that order, in that order: the newest transactions,
// which the list opens on while the rest is read. Throws CppSQLite3Exception.
std::unique_ptr<JournalStore> LoadJournalTail(CppSQLite3DB& db, const CAccountCache& cache,
                                              const NumberSeparators& separators, std::size_t rows);
// LoadJournalTail reading DUNRO in `parts` at once (ReadInParts), each on a
// connection of its own; the whole table in one query on `db` when a part
// cannot read. LoadJournalTail does so on a long journal.
std::unique_ptr<JournalStore> LoadJournalTailInParts(CppSQLite3DB& db, const CAccountCache& cache,
                                                     const NumberSeparators& separators, std::size_t rows,
                                                     const std::vector<RowidRange>& parts);
