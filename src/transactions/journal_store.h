// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/number_separators.h"
#include "transactions/journal_entry.h"
#include "transactions/journal_names.h"
#include "transactions/journal_search_text.h"
#include "transactions/text_pool.h"

// The rows a filter text leaves: the records that contain it, as the store
// stood when they were found.
struct JournalMatches {
  std::string needle;                  // the filter text, SearchFolded
  bool all = false;                    // the empty text: every row
  std::vector<std::uint32_t> records;  // ascending
  std::uint64_t generation = 0;        // the store's count of changes they belong to
};

// The bytes a store holds, by what holds them: where a long journal's memory goes.
struct JournalStoreBytes {
  std::size_t records = 0;  // the per-row records and their order
  std::size_t texts = 0;    // the remark and date texts, each kept once
  std::size_t search = 0;   // what the filter searches
  std::size_t other = 0;    // names, texts of their own, the filter's state

  std::size_t Total() const { return records + texts + search + other; }
};

// The journal list's rows, compact: per row the numbers as read (ID, account
// IDs, amount) and the numbers of its date, remark and account names, each
// distinct text kept once. The texts the list shows are
// formed when asked for. Rows are in list order (0 is the first data row); the
// records behind them keep their numbers through sorts and removals.
//
// A row put by its texts keeps any text that is not exactly what its numbers
// would show, so the list shows what it was given.
//
// Not thread-safe; const members only read and may run beside each other.
class JournalStore {
 public:
  explicit JournalStore(NumberSeparators separators = CurrentSeparators());

  std::size_t size() const { return m_order.size(); }
  void Reserve(std::size_t rows);
  const NumberSeparators& Separators() const { return m_separators; }

  // Appends a row; the amount cell is right-aligned, as the list shows amounts.
  void Append(const JournalEntry& entry, std::string_view fromName, std::string_view toName);
  // The same with name entries from InternName, for a load that knows them.
  void Append(const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry);
  std::uint32_t InternName(std::int64_t id, std::string_view name) { return m_names.Intern(id, name); }
  // For a load that forms the search texts beside the appending: Append
  // without them, then IndexRecord for each record, on another thread if need
  // be (it touches nothing Append does). Records count from 0 in append order.
  void AppendUnindexed(const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry);
  void IndexRecord(std::uint32_t record, const JournalEntry& entry);
  // IndexRecord in two steps: forming the search text (which only reads, so
  // any number of threads may form at once) and setting it.
  void FormSearchText(const JournalEntry& entry, std::string& out) const;
  void IndexFormed(std::uint32_t record, std::string_view formed) { m_search.SetFormed(record, formed); }
  // Puts an entry into row `row`, which keeps its place, hidden state and alignment.
  void Replace(std::size_t row, const JournalEntry& entry, std::string_view fromName, std::string_view toName);
  // Appends a row of six texts in column order (missing ones empty), nothing
  // aligned; the names stand for the accounts `fromId` and `toId`.
  void AppendTexts(std::span<const std::string> texts, std::int64_t fromId = 0, std::int64_t toId = 0);
  // Puts six texts into row `row`, which keeps its place, hidden state and alignment.
  void ReplaceTexts(std::size_t row, std::span<const std::string> texts, std::int64_t fromId, std::int64_t toId);
  // One cell's text. A name keeps its row's account ID.
  void SetText(std::size_t row, int column, std::string_view text);
  void Remove(std::size_t row);
  // Several rows at once, in one pass (any order, each once).
  void RemoveRows(std::vector<std::size_t> rows);
  // Cuts the rows to `rows`, or pads them with rows of empty texts.
  void Resize(std::size_t rows);
  // Puts the rows in a new order: order[i] is the row that becomes row i.
  // Taken by value: a moved order becomes the list's own, with no copy of it.
  void Reorder(std::vector<std::uint32_t> order);
  // Takes row `from` out and puts it back as row `to`; the others keep their order.
  void MoveRow(std::size_t from, std::size_t to);

  // A row's numbers as read, for sums over every row that form no text.
  struct Numbers {
    std::int64_t id = 0;
    std::uint32_t date = 0;  // YYYYMMDD
    std::int64_t from = 0;
    std::int64_t to = 0;
    double amount = 0.0;
    // False when the row holds a text its numbers do not give: a date not in
    // the stored form, an amount or an ID put as text that is no number.
    bool exact = false;
  };
  Numbers NumbersOf(std::size_t row) const;
  // The numbers of every row in the order the store keeps them, not the
  // list's: a sum that needs no order then reads a million rows from memory
  // in sequence. Stops at the first false `visit(const Numbers&)` returns;
  // false then.
  template <typename Visit>
  bool ForEachNumbers(Visit&& visit) const {
    for (std::uint32_t record = 0; record < m_records.size(); ++record)
      if (!(m_records[record].flags & kDead) && !visit(NumbersOfRecord(record))) return false;
    return true;
  }

  std::string Text(std::size_t row, int column) const;
  // The cell's text, pointing into the store or into `scratch`.
  std::string_view TextView(std::size_t row, int column, std::string& scratch) const;
  JournalEntry Entry(std::size_t row) const;
  // The transaction ID of a row whose ID text is a number; none otherwise.
  std::optional<std::int64_t> IdOf(std::size_t row) const;
  // The first row with that transaction ID.
  std::optional<std::size_t> RowOfId(std::int64_t id) const;
  // The same for many IDs in one pass over the rows: an import or an undo
  // names thousands of them.
  std::vector<std::optional<std::size_t>> RowsOfIds(const std::vector<std::int64_t>& ids) const;

  // The date of row `row` as the number YYYYMMDD, which orders like its text;
  // 0 when its text is not in the stored form.
  std::uint32_t PackedDate(std::size_t row) const { return m_datePacked[RecordAt(row).date] & ~kStoredForm; }
  // The number of a row's date in Dates(), and of its remark in Remarks().
  std::uint32_t DateNumber(std::size_t row) const { return RecordAt(row).date; }
  std::uint32_t RemarkNumber(std::size_t row) const { return RecordAt(row).remark; }
  const TextPool& Dates() const { return m_dates; }
  const TextPool& Remarks() const { return m_remarks; }
  // The name entry of a row's source (kJournalFrom) or destination (kJournalTo).
  std::uint32_t NameEntry(std::size_t row, int column) const;
  const JournalNames& Names() const { return m_names; }
  // What the store holds: tables by capacity, texts by the bytes written (the
  // allocator's own overhead aside).
  JournalStoreBytes Bytes() const;

  bool RightAligned(std::size_t row, int column) const;
  void SetRightAligned(std::size_t row, int column, bool right);
  bool Hidden(std::size_t row) const { return m_hidden[m_order[row]] != 0; }
  void SetHidden(std::size_t row, bool hidden);

  // The rows not hidden, in list order: what the view shows.
  std::size_t ShownCount() const;
  std::size_t ShownRow(std::size_t index) const;
  // The place of `row` among the shown rows; none when it is hidden.
  std::optional<std::size_t> ShownIndex(std::size_t row) const;

  // The records whose texts contain `filterText`, compared as SearchFolded
  // gives them: case and accents aside (the empty text: every row). When the text extends the one last applied, only
  // the rows it matched are searched. Only reads; returns none when `stop` was
  // raised meanwhile.
  std::optional<JournalMatches> FindMatches(std::string_view filterText,
                                            const std::atomic<bool>* stop = nullptr) const;
  // Hides every row outside `matches` and shows the others. Refused (false)
  // when the rows changed since they were found.
  bool ApplyMatches(JournalMatches matches);

 private:
  enum Flag : std::uint8_t {
    kDead = 2,
    kOwnAmount = 8,  // the amount text is not the number's list form
    kOwnId = 16,     // the ID text is not the number in decimal
    kWideId = 32,      // the ID does not fit `id`: it is in m_wideIds
    kWideAmount = 64,  // the amount is no whole number of cents that fits: in m_wideAmounts
  };
  // 28 bytes a row: a million rows are most of the program's memory, and
  // nearly every ID and amount fits in 32 bits.
  struct Record {
    std::uint32_t id = 0;
    std::int32_t cents = 0;
    std::uint32_t remark = 0;  // in m_remarks
    std::uint32_t date = 0;    // in m_dates
    std::uint32_t from = 0;    // name entries
    std::uint32_t to = 0;
    std::uint8_t flags = 0;
    std::uint8_t rightAligned = 0;  // bit c: column c
  };
  // The texts of a record that its numbers do not give.
  struct OwnTexts {
    std::string amount, id;
  };

  std::uint32_t NewRecord();
  std::uint32_t AppendRecord(const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry);
  Record& RecordAt(std::size_t row) { return m_records[m_order[row]]; }
  const Record& RecordAt(std::size_t row) const { return m_records[m_order[row]]; }
  void Fill(std::uint32_t record, const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry);
  void FillTexts(std::uint32_t record, std::span<const std::string> texts, std::int64_t fromId, std::int64_t toId);
  std::int64_t IdOfRecord(std::uint32_t record) const;
  Numbers NumbersOfRecord(std::uint32_t record) const;
  double AmountOfRecord(std::uint32_t record) const;
  void SetId(std::uint32_t record, std::int64_t id);
  void SetAmount(std::uint32_t record, double amount);
  // Whether the record's ID is the number `id` (its ID text being that number).
  bool HasId(std::uint32_t record, std::int64_t id) const;
  // Forgets what the record kept outside its Record.
  void DropKept(std::uint32_t record);
  void SetDate(std::uint32_t record, std::string_view date);
  void SetAmountText(std::uint32_t record, std::string_view text);
  void SetIdText(std::uint32_t record, std::string_view text);
  void SetRemark(std::uint32_t record, std::string_view remark);
  std::string_view RecordText(std::uint32_t record, int column, std::string& scratch) const;
  // Rebuilds the record's search text and keeps the last matches right for it.
  void Changed(std::uint32_t record);
  bool RecordMatches(std::uint32_t record, std::string_view upperNeedle) const;
  // Whether the ID text its number gives contains `needle`; false for an ID
  // text of the record's own (searched with its amount).
  bool IdContains(std::uint32_t record, std::string_view needle) const;
  // Sets found[r] for every record r whose ID IdContains `needle`, on several
  // threads; false when `stop` was raised meanwhile.
  bool MarkIds(std::string_view needle, std::vector<std::uint8_t>& found, const std::atomic<bool>* stop) const;
  void Touch() {
    ++m_generation;
    m_shownStale = true;
  }
  void RebuildShown() const;

  NumberSeparators m_separators;
  std::vector<Record> m_records;
  std::vector<std::uint32_t> m_order;  // list order: record numbers
  // Per record, 1 while the filter hides it: apart from the records, so that a
  // pass over a million of them stays in the cache.
  std::vector<std::uint8_t> m_hidden;
  std::unordered_map<std::uint32_t, OwnTexts> m_ownTexts;
  std::unordered_map<std::uint32_t, std::int64_t> m_wideIds;
  std::unordered_map<std::uint32_t, double> m_wideAmounts;
  TextPool m_remarks;
  TextPool m_dates;
  // Per date number, YYYYMMDD marked kStoredForm, or 0 for a text in any
  // other form; number 0 is the empty text.
  static constexpr std::uint32_t kStoredForm = 0x80000000u;
  std::vector<std::uint32_t> m_datePacked{0};
  // Date numbers by a hash of the packed day (0: none yet), made at the first date.
  static constexpr unsigned kDateMemoBits = 14;
  static constexpr std::size_t kDateMemoSize = std::size_t{1} << kDateMemoBits;
  std::vector<std::uint32_t> m_dateMemo;
  JournalNames m_names;
  JournalSearchText m_search;
  // The matches last applied, kept right through later changes, so that the
  // next text can narrow them.
  std::optional<JournalMatches> m_lastMatches;
  std::uint64_t m_generation = 0;  // counts every change of the rows

  // Rows shown, rebuilt when asked after a change; empty with m_allShown.
  mutable std::vector<std::uint32_t> m_shown;
  mutable bool m_allShown = true;
  mutable bool m_shownStale = false;
};
