// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_load.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/lock_wait_relay.h"
#include "data/rowid_parts.h"
#include "transactions/slice_queue.h"
#include "transactions/worker_pair.h"
#include "data/number_text.h"

namespace {

// As often as a wait of the caller's own statements tells its listener.
constexpr std::chrono::milliseconds kTellWaitsEvery{15};

// The columns of a whole transaction, then the rowid a slice reads after them.
using dunro_sql::kId, dunro_sql::kDate, dunro_sql::kFrom, dunro_sql::kTo, dunro_sql::kAmount, dunro_sql::kObs;
constexpr std::size_t kRowid = std::size(dunro_sql::kColumnNames);

// Name entries by account ID: a table for the small IDs accounts get, which
// saves a hash lookup on each of two accounts of a million rows.
class NameEntries {
 public:
  NameEntries(JournalStore& store, const CAccountCache& cache) : m_store(store), m_cache(cache) {}

  std::uint32_t Of(std::int64_t id) {
    if (id >= 0 && id < kDense) {
      const auto index = static_cast<std::size_t>(id);
      if (index >= m_dense.size()) m_dense.resize(index + 1, kUnknown);
      if (m_dense[index] == kUnknown) m_dense[index] = m_store.InternName(id, AccountListName(m_cache, id));
      return m_dense[index];
    }
    const auto found = m_sparse.find(id);
    if (found != m_sparse.end()) return found->second;
    return m_sparse[id] = m_store.InternName(id, AccountListName(m_cache, id));
  }

 private:
  static constexpr std::int64_t kDense = 1 << 20;
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  JournalStore& m_store;
  const CAccountCache& m_cache;
  std::vector<std::uint32_t> m_dense;
  std::unordered_map<std::int64_t, std::uint32_t> m_sparse;
};

int RankOf(int type) {
  switch (type) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return 1;
    case SQLITE_TEXT: return 2;
    default: return 3;
  }
}

int CompareKeys(const JournalDateKey& a, const JournalDateKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.rank == 1) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
  return a.bytes.compare(b.bytes);
}

// The date packed as YYYYMMDD when it is a text of the stored form.
std::optional<std::uint32_t> StoredForm(const CppSQLite3Query& query) {
  if (query.fieldDataType(kDate) != SQLITE_TEXT) return std::nullopt;
  const std::string_view date = query.getRawBytes(kDate);
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  std::uint32_t packed = 0;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
    packed = packed * 10 + static_cast<std::uint32_t>(date[i] - '0');
  }
  return packed;
}

void Read(const CppSQLite3Query& query, JournalReadRow& row) {
  // The date's type and bytes first: reading it as text converts a blob.
  row.packedDate = StoredForm(query);
  if (!row.packedDate) {
    row.oddDate.rank = RankOf(query.fieldDataType(kDate));
    if (row.oddDate.rank == 1) row.oddDate.number = query.getFloatField(kDate);
    else row.oddDate.bytes.assign(query.getRawBytes(kDate));
  }
  ReadJournalEntry(query, row.entry);
}

// Reads rows into a store and remembers what their dates sort by.
class JournalReader {
 public:
  JournalReader(const CAccountCache& cache, const NumberSeparators& separators)
      : m_store(std::make_unique<JournalStore>(separators)), m_names(*m_store, cache) {}

  void Reserve(std::size_t rows) {
    m_store->Reserve(rows);
    m_upperHalf.reserve(rows);
  }

  // Adds a row; `indexed` forms its search texts too, else IndexRecord must.
  void Add(JournalReadRow& row, bool indexed = true) {
    const std::uint32_t from = m_names.Of(row.entry.from);
    if (indexed) m_store->Append(row.entry, from, m_names.Of(row.entry.to));
    else m_store->AppendUnindexed(row.entry, from, m_names.Of(row.entry.to));
    m_upperHalf.push_back(row.upperHalf ? 1 : 0);
    if (!row.packedDate)
      m_oddDates.emplace(static_cast<std::uint32_t>(m_store->size() - 1), std::move(row.oddDate));
  }

  // Puts the rows in the order of ORDER BY ID_DATE: by date, one date's rows
  // in table (rowid) order. `tableOrder` says the rows were added in that order.
  void OrderByDate(bool tableOrder) {
    const std::size_t rows = m_store->size();
    std::vector<std::uint32_t> order(rows);
    if (m_oddDates.empty()) {
      // Every date is YYYY-MM-DD, whose packed number orders like its bytes: a
      // stable radix sort of the numbers keeps one date's rows in the order read.
      for (std::size_t row = 0; row < rows; ++row) order[row] = static_cast<std::uint32_t>(row);
      RadixSortByDate(order);
      if (!tableOrder) SortDaysByRowid(order);
    } else {
      std::vector<JournalDateKey> keys(rows);
      std::string scratch;
      for (std::size_t row = 0; row < rows; ++row) {
        if (const auto odd = m_oddDates.find(static_cast<std::uint32_t>(row)); odd != m_oddDates.end())
          keys[row] = std::move(odd->second);
        else
          keys[row] = JournalDateKey{2, 0.0, std::string(m_store->TextView(row, kJournalDate, scratch))};
        order[row] = static_cast<std::uint32_t>(row);
      }
      std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int compared = CompareKeys(keys[a], keys[b]);
        return compared != 0 ? compared < 0 : m_upperHalf[a] < m_upperHalf[b];
      });
    }
    m_upperHalf = {};
    m_store->Reorder(std::move(order));
  }

  JournalStore& Store() { return *m_store; }
  std::unique_ptr<JournalStore> Take() { return std::move(m_store); }

 private:
  // Two readers, each reading its half of the rowids in order, hand their rows
  // in turn: within each date the lower half's rows go first, each half's in
  // the order read, which is table order again.
  void SortDaysByRowid(std::vector<std::uint32_t>& order) const {
    for (std::size_t start = 0; start < order.size();) {
      std::size_t end = start + 1;
      while (end < order.size() && m_store->PackedDate(order[end]) == m_store->PackedDate(order[start])) ++end;
      std::stable_partition(order.begin() + static_cast<std::ptrdiff_t>(start),
                            order.begin() + static_cast<std::ptrdiff_t>(end),
                            [&](std::uint32_t row) { return m_upperHalf[row] == 0; });
      start = end;
    }
  }

  // Sorts rows by their packed date (below 10^8 < 2^27), in two stable passes.
  void RadixSortByDate(std::vector<std::uint32_t>& order) const {
    constexpr unsigned kBits = 14;
    std::vector<std::uint32_t> moved(order.size());
    for (const unsigned shift : {0U, kBits}) {
      std::vector<std::uint32_t> start((1U << kBits) + 1, 0);
      const auto digit = [&](std::uint32_t row) { return (m_store->PackedDate(row) >> shift) & ((1U << kBits) - 1); };
      for (const std::uint32_t row : order) ++start[digit(row) + 1];
      for (std::size_t d = 0; d + 1 < start.size(); ++d) start[d + 1] += start[d];
      for (const std::uint32_t row : order) moved[start[digit(row)]++] = row;
      order.swap(moved);
    }
  }

  std::unique_ptr<JournalStore> m_store;
  NameEntries m_names;
  std::vector<std::uint8_t> m_upperHalf;     // per row
  std::unordered_map<std::uint32_t, JournalDateKey> m_oddDates;
};

bool Stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// The search texts of some rows, one after the other, each ending at its `ends`.
struct FormedTexts {
  std::string bytes;
  std::vector<std::size_t> ends;
};

}  // namespace

std::string AccountListName(const CAccountCache& cache, std::int64_t accountId) {
  if (const Citemkey* entry = cache.Find(accountId)) return entry->NAME;
  return "#" + std::to_string(accountId);
}

void ReadJournalSlices(CppSQLite3DB& db, std::int64_t first, std::int64_t last, bool upperHalf,
                       std::size_t sliceRows, SliceQueue<JournalReadRow>& queue, const std::atomic<bool>* stop) {
  sliceRows = std::max<std::size_t>(sliceRows, 1);
  try {
    std::int64_t from = first;
    bool includeFrom = true;
    for (;;) {
      if (Stopped(stop) || queue.Closed()) break;
      std::vector<JournalReadRow> slice;
      slice.reserve(sliceRows);
      std::int64_t at = 0;
      {
        CppSQLite3Query query = db.execQuery(dunro_sql::SelectSlice(from, includeFrom, last, sliceRows));
        for (; !query.eof(); query.nextRow()) {
          JournalReadRow& row = slice.emplace_back();
          Read(query, row);
          row.upperHalf = upperHalf;
          at = query.getInt64Field(kRowid);
        }
      }
      // The statement has ended: waiting for room in the queue holds no lock on the file.
      const bool more = slice.size() == sliceRows;
      if (!slice.empty()) queue.Push(std::move(slice));
      if (!more) break;
      from = at;
      includeFrom = false;
    }
    queue.Finish(nullptr);
  } catch (...) {
    queue.Finish(std::current_exception());
  }
}

std::unique_ptr<JournalStore> LoadJournalStore(CppSQLite3DB& db, const CAccountCache& cache,
                                               const NumberSeparators& separators, const std::atomic<bool>* stop,
                                               std::size_t sliceRows) {
  JournalReader reader(cache, separators);
  sliceRows = std::max<std::size_t>(sliceRows, 1);
  CppSQLite3Query bounds = db.execQuery(dunro_sql::kRowBounds);
  const auto rows = static_cast<std::size_t>(bounds.getInt64Field(0));
  const std::int64_t lowest = bounds.getInt64Field(1);
  const std::int64_t highest = bounds.getInt64Field(2);
  bounds.finalize();
  reader.Reserve(rows);
  // A long table on disk is read by two readers at once, each half its rowids
  // on a connection of its own: SQLite's reading is most of a load's time.
  CppSQLite3DB second;
  const bool split = rows >= 4 * sliceRows && !db.fileName().empty();
  if (split) {
    second.openReadOnly(db.fileName());
    second.setEncoding(db.fileEncoding());
  }
  // In unsigned arithmetic: rowids spanning the whole 64-bit range overflow a signed difference.
  const std::int64_t middle =
      lowest + static_cast<std::int64_t>((static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest)) / 2);
  // A reader's wait for another program's lock is told here, where the caller
  // shows it and may stop it; the readers' threads may show nothing.
  ReaderLockWaits waits(db);
  waits.Lend(0, db);
  if (split) waits.Lend(1, second);
  SliceQueue<JournalReadRow> queue(split ? 2 : 1);
  // The connections are the reading threads' until they are joined.
  std::vector<std::thread> reading;
  reading.emplace_back(ReadJournalSlices, std::ref(db), lowest, split ? middle : highest, false, sliceRows,
                       std::ref(queue), stop);
  if (split)
    reading.emplace_back(ReadJournalSlices, std::ref(second), middle + 1, highest, true, sliceRows, std::ref(queue),
                         stop);
  struct Join {
    SliceQueue<JournalReadRow>& queue;
    std::vector<std::thread>& threads;
    ~Join() {
      queue.Close();
      for (std::thread& thread : threads) thread.join();
    }
  } join{queue, reading};
  std::uint32_t first = 0;
  WorkerPair forming;
  while (std::optional<std::vector<JournalReadRow>> slice = queue.Pop(kTellWaitsEvery, [&] { waits.Tell(); })) {
    if (Stopped(stop)) return nullptr;
    // The search texts of a slice are formed on two threads beside its rows
    // being stored: together they are most of the rest of a load's work.
    const std::vector<JournalReadRow>& handed = *slice;
    const std::size_t half = handed.size() / 2;
    std::array<FormedTexts, 2> formed;
    const auto form = [&](FormedTexts& into, std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        reader.Store().FormSearchText(handed[i].entry, into.bytes);
        into.ends.push_back(into.bytes.size());
      }
    };
    forming.Run([&] { form(formed[0], 0, half); }, [&] { form(formed[1], half, handed.size()); });
    // However the rows' storing ends, the jobs are done before the texts they fill go.
    struct WaitForForming {
      WorkerPair& workers;
      ~WaitForForming() { workers.Wait(); }
    } formingDone{forming};
    for (JournalReadRow& row : *slice) reader.Add(row, false);
    forming.Wait();
    std::uint32_t record = first;
    for (const FormedTexts& part : formed) {
      std::size_t start = 0;
      for (const std::size_t end : part.ends) {
        reader.Store().IndexFormed(record++, std::string_view(part.bytes).substr(start, end - start));
        start = end;
      }
    }
    first = record;
  }
  if (Stopped(stop)) return nullptr;
  reader.OrderByDate(!split);
  return reader.Take();
}

std::optional<JournalEntry> LoadJournalEntry(CppSQLite3DB& db, std::int64_t id) {
  CppSQLite3Query query =
      db.execQuery(dunro_sql::SelectById(id));
  if (query.eof()) return std::nullopt;
  JournalReadRow row;
  Read(query, row);
  return std::move(row.entry);
}

CppSQLite3Query OpenJournalInListOrder(CppSQLite3DB& db) {
  return db.execQuery(dunro_sql::SelectInListOrder());
}

CppSQLite3Query OpenJournalInTableOrder(CppSQLite3DB& db) {
  return db.execQuery(dunro_sql::SelectAll());
}

void ReadJournalEntry(const CppSQLite3Query& query, JournalEntry& entry) {
  entry.id = query.getInt64Field(kId);
  entry.date = query.getStringField(kDate);
  entry.from = query.getInt64Field(kFrom);
  entry.to = query.getInt64Field(kTo);
  entry.amount = query.getFloatField(kAmount);
  entry.remark = query.getStringField(kObs);
}

void ReadJournalAhead(CppSQLite3Query& cursor, const std::function<void(std::vector<JournalEntry>&)>& rows) {
  constexpr std::size_t kSlice = 8192;
  SliceQueue<JournalEntry> queue;
  std::thread reading([&] {
    try {
      while (!cursor.eof() && !queue.Closed()) {
        std::vector<JournalEntry> slice(kSlice);
        std::size_t filled = 0;
        for (; filled < kSlice && !cursor.eof(); ++filled, cursor.nextRow()) ReadJournalEntry(cursor, slice[filled]);
        slice.resize(filled);
        queue.Push(std::move(slice));
      }
      queue.Finish(nullptr);
    } catch (...) {
      queue.Finish(std::current_exception());
    }
  });
  struct Join {
    SliceQueue<JournalEntry>& queue;
    std::thread& thread;
    ~Join() {
      queue.Close();
      thread.join();
    }
  } join{queue, reading};
  while (std::optional<std::vector<JournalEntry>> slice = queue.Pop()) rows(*slice);
}

JournalRow JournalListRow(const JournalEntry& entry, const CAccountCache& cache, const NumberSeparators& separators) {
  return {entry.date,
          AccountListName(cache, entry.from),
          AccountListName(cache, entry.to),
          FormatAmount(entry.amount, separators),
          entry.remark,
          std::to_string(entry.id)};
}

std::optional<JournalRow> LoadJournalRow(CppSQLite3DB& db, const CAccountCache& cache,
                                         const NumberSeparators& separators, std::int64_t id) {
  const std::optional<JournalEntry> entry = LoadJournalEntry(db, id);
  if (!entry) return std::nullopt;
  return JournalListRow(*entry, cache, separators);
}

namespace {

std::unique_ptr<JournalStore> LoadJournalBy(CppSQLite3DB& db, const CAccountCache& cache,
                                            const NumberSeparators& separators, std::size_t rows,
                                            const std::string& sql) {
  JournalReader reader(cache, separators);
  reader.Reserve(rows);
  CppSQLite3Query query = db.execQuery(sql);
  JournalReadRow row;
  for (; !query.eof(); query.nextRow()) {
    Read(query, row);
    reader.Add(row);
  }
  return reader.Take();
}

// A row's place in the list's order.
struct NewestRow {
  JournalDateKey date;
  std::int64_t rowid = 0;
};

// The `rows` last rows of `range` in the list's order, the last first.
// With a `floor` (NewestDateFloor), only of the rows dated from then on.
std::vector<NewestRow> NewestOf(CppSQLite3DB& db, const RowidRange& range, std::size_t rows,
                                const std::optional<std::string>& floor) {
  std::vector<NewestRow> newest;
  const std::string sql = dunro_sql::SelectNewestDates(range.first, range.last, rows, floor.has_value());
  CppSQLite3Query query = floor ? db.execQuery(sql, {*floor}) : db.execQuery(sql);
  for (; !query.eof(); query.nextRow()) {
    NewestRow& row = newest.emplace_back();
    row.rowid = query.getInt64Field(0);
    row.date.rank = RankOf(query.fieldDataType(1));
    if (row.date.rank == 1) row.date.number = query.getFloatField(1);
    else if (row.date.rank > 1) row.date.bytes.assign(query.getRawBytes(1));
  }
  return newest;
}

}  // namespace

std::unique_ptr<JournalStore> LoadJournalHead(CppSQLite3DB& db, const CAccountCache& cache,
                                              const NumberSeparators& separators, std::size_t rows) {
  return LoadJournalBy(db, cache, separators, rows, dunro_sql::SelectHead(rows));
}

std::unique_ptr<JournalStore> LoadJournalTail(CppSQLite3DB& db, const CAccountCache& cache,
                                              const NumberSeparators& separators, std::size_t rows) {
  // Every row's date is read to find the newest: on a long journal, in parts at once.
  if (const std::optional<std::vector<RowidRange>> parts = DunroParts(db))
    return LoadJournalTailInParts(db, cache, separators, rows, *parts);
  return LoadJournalBy(db, cache, separators, rows, dunro_sql::SelectTail(rows));
}

std::unique_ptr<JournalStore> LoadJournalTailInParts(CppSQLite3DB& db, const CAccountCache& cache,
                                                     const NumberSeparators& separators, std::size_t rows,
                                                     const std::vector<RowidRange>& parts) {
  // The newest rows of the whole table are among the newest of each part.
  std::vector<std::vector<NewestRow>> newest(parts.size());
  const std::optional<std::string> floor = NewestDateFloor(db, rows);
  const bool read = ReadInParts(db, parts, [&](CppSQLite3DB& part, const RowidRange& range, std::size_t index) {
    newest[index] = NewestOf(part, range, rows, floor);
  });
  if (!read) return LoadJournalBy(db, cache, separators, rows, dunro_sql::SelectTail(rows));
  std::vector<NewestRow> all;
  for (std::vector<NewestRow>& part : newest) std::move(part.begin(), part.end(), std::back_inserter(all));
  const auto later = [](const NewestRow& a, const NewestRow& b) {
    const int compared = CompareKeys(a.date, b.date);
    return compared != 0 ? compared > 0 : a.rowid > b.rowid;
  };
  const std::size_t kept = std::min(rows, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(), later);
  std::vector<std::int64_t> among;
  for (std::size_t i = 0; i < kept; ++i) among.push_back(all[i].rowid);
  return LoadJournalBy(db, cache, separators, rows, dunro_sql::SelectTailAmong(among, rows));
}
