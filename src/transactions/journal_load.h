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
#include "transactions/account_cache.h"
#include "transactions/journal_rows.h"
#include "transactions/journal_store.h"

class CppSQLite3DB;

// Returns the name the list shows for an account ID: its cache entry's NAME,
// or "#" and the ID when the cache has no such account, so that the row of a
// transaction whose account is gone is still listed and can be told apart.
std::string AccountListName(const CAccountCache& cache, std::int64_t accountId);

// Rows per slice of LoadJournalStore: few statements for a million rows, and a
// write waiting for one slice is not noticed.
inline constexpr std::size_t kJournalSliceRows = 50000;

// Reads every transaction into a new store, in the order of "SELECT * FROM
// DUNRO ORDER BY ID_DATE" (rows of one date in the order the table holds them,
// as SQLite gives them), with the names of `cache` and amounts shown with
// `separators`. Reads slice by slice, each slice a statement of its own, so
// that a write of this program waits for one slice at most. Returns nullptr
// when `stop` was raised meanwhile. Throws CppSQLite3Exception.
std::unique_ptr<JournalStore> LoadJournalStore(CppSQLite3DB& db, const CAccountCache& cache,
                                               const NumberSeparators& separators,
                                               const std::atomic<bool>* stop = nullptr,
                                               std::size_t sliceRows = kJournalSliceRows);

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

// The first `rows` rows of that order, in one query: what the list shows while
// the rest is read. Throws CppSQLite3Exception.
std::unique_ptr<JournalStore> LoadJournalHead(CppSQLite3DB& db, const CAccountCache& cache,
                                              const NumberSeparators& separators, std::size_t rows);
