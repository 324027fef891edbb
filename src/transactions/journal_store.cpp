// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_store.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <thread>

#include "data/number_text.h"
#include "transactions/search_fold.h"

namespace {

// Holds the journal's rows in compact form and answers for their texts, numbers, order, visibility
// and filter matches. A row is a place in m_order, which gives a record number; records keep their
// number while rows move, and a removed one is just marked dead. Repeated texts are interned, and
// amounts and IDs are kept as 32-bit numbers with side maps for what does not fit. Edits raise
// m_generation and bring the search text and last matches up to date through Changed. FindMatches
// works on one generation, and ApplyMatches takes its result just while that generation still
// holds.
constexpr std::size_t kDateLength = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The stored form YYYY-MM-DD packed as the number YYYYMMDD, whose order is the
// text's; none for any other text.
std::optional<std::uint32_t> PackDate(std::string_view date) {
  // Only the shape is checked, not the calendar: "2024-03-01" gives 20240301, while "2024-3-1" has
  // the wrong length and gives none.
  if (date.size() != kDateLength || date[4] != '-' || date[7] != '-') return std::nullopt;
  std::uint32_t packed = 0;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsDigit(date[i])) return std::nullopt;
    packed = packed * 10 + static_cast<std::uint32_t>(date[i] - '0');
  }
  return packed;
}

// The number an amount text of the list shows, when the text is exactly its list form.
std::optional<double> ParseAmountText(std::string_view text, const NumberSeparators& separators) {
  std::string plain;
  plain.reserve(text.size());
  // Turns the text into what from_chars reads: thousands separators and blanks go, the decimal
  // separator becomes a point. With '.' and ',' as separators, "  1.234,50" becomes "1234.50".
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (!separators.thousands.empty() && rest.starts_with(separators.thousands)) {
      i += separators.thousands.size();
    } else if (!separators.decimal.empty() && rest.starts_with(separators.decimal)) {
      plain.push_back('.');
      i += separators.decimal.size();
    } else {
      if (text[i] != ' ') plain.push_back(text[i]);
      ++i;
    }
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  // The number replaces the text, so it must format back to the very same text, blanks included;
  // otherwise the caller has to keep the text itself.
  if (FormatAmount(value, separators) != text) return std::nullopt;
  return value;
}

// The amount as a whole number of cents, when that gives back exactly the same
// double (its sign of zero included) and fits in 32 bits.
std::optional<std::int32_t> CentsOf(double amount) {
  const double scaled = amount * 100.0;
  // Written as a negated test so that NaN, which fails both comparisons, is turned away too. The
  // limits also keep the conversion below from overflowing.
  if (!(scaled >= std::numeric_limits<std::int32_t>::min() && scaled <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  // Rounded, not cut: 0.29 * 100.0 falls just below 29 in a double and would otherwise give 28
  // cents.
  const auto cents = static_cast<std::int32_t>(std::llround(scaled));
  // Comparing bits rejects what cents cannot give back: 0.125 scales to 12.5, rounds to 13 and
  // returns as 0.13. Minus zero fails as well, since 0 cents gives plus zero.
  if (std::bit_cast<std::uint64_t>(cents / 100.0) != std::bit_cast<std::uint64_t>(amount)) return std::nullopt;
  return cents;
}

std::optional<std::int64_t> ParseIdText(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: an empty text, trailing characters or a value beyond 64
  // bits give none.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (std::to_string(value) != text) return std::nullopt;  // "+5", "007"
  return value;
}

}  // namespace

JournalStore::JournalStore(NumberSeparators separators) : m_separators(std::move(separators)) {}

void JournalStore::Reserve(std::size_t rows) {
  m_records.reserve(rows);
  m_order.reserve(rows);
  m_hidden.reserve(rows);
  m_search.Reserve(rows);
}

// Records and hidden flags are indexed by the same number and must grow together. Numbers of dead
// records are not used again, so a new record always has the highest one.
std::uint32_t JournalStore::NewRecord() {
  m_records.emplace_back();
  m_hidden.push_back(0);
  return static_cast<std::uint32_t>(m_records.size() - 1);
}

void JournalStore::Fill(std::uint32_t record, const JournalEntry& entry, std::uint32_t fromEntry,
                        std::uint32_t toEntry) {
  Record& r = m_records[record];
  SetId(record, entry.id);
  SetAmount(record, entry.amount);
  r.from = fromEntry;
  r.to = toEntry;
  r.flags &= static_cast<std::uint8_t>(~(kOwnAmount | kOwnId));
  // The flags already say that the numbers count; the kept texts are emptied here, but their map
  // entry stays until DropKept.
  if (auto own = m_ownTexts.find(record); own != m_ownTexts.end()) {
    own->second.amount.clear();
    own->second.id.clear();
  }
  SetDate(record, entry.date);
  SetRemark(record, entry.remark);
}

std::int64_t JournalStore::IdOfRecord(std::uint32_t record) const {
  const Record& r = m_records[record];
  // The flag and the map must agree: at() throws when the flag is set without an entry.
  return (r.flags & kWideId) ? m_wideIds.at(record) : static_cast<std::int64_t>(r.id);
}

double JournalStore::AmountOfRecord(std::uint32_t record) const {
  const Record& r = m_records[record];
  return (r.flags & kWideAmount) ? m_wideAmounts.at(record) : r.cents / 100.0;
}

// IDs from 0 to 4294967295 fit in the record; others, such as -5 or 5000000000, go to m_wideIds
// with kWideId set. The old flag is read before it is cleared, so that an entry no longer needed
// leaves the map.
void JournalStore::SetId(std::uint32_t record, std::int64_t id) {
  Record& r = m_records[record];
  if (id >= 0 && id <= std::numeric_limits<std::uint32_t>::max()) {
    r.id = static_cast<std::uint32_t>(id);
    if (r.flags & kWideId) m_wideIds.erase(record);
    r.flags &= static_cast<std::uint8_t>(~kWideId);
    return;
  }
  r.id = 0;
  r.flags |= kWideId;
  m_wideIds[record] = id;
}

// Same scheme as SetId: 12.34 is kept as 1234 cents, while 0.125 goes to m_wideAmounts with the
// flag set.
void JournalStore::SetAmount(std::uint32_t record, double amount) {
  Record& r = m_records[record];
  if (const std::optional<std::int32_t> cents = CentsOf(amount)) {
    r.cents = *cents;
    if (r.flags & kWideAmount) m_wideAmounts.erase(record);
    r.flags &= static_cast<std::uint8_t>(~kWideAmount);
    return;
  }
  r.cents = 0;
  r.flags |= kWideAmount;
  m_wideAmounts[record] = amount;
}

bool JournalStore::HasId(std::uint32_t record, std::int64_t id) const {
  const Record& r = m_records[record];
  // A record with an ID text of its own holds 0 as its number, which must not answer to a search
  // for ID 0.
  if (r.flags & kOwnId) return false;
  if (r.flags & kWideId) return m_wideIds.at(record) == id;
  return static_cast<std::int64_t>(r.id) == id;
}

// The wide flags stay set on a dead record while their map entries go, so code that walks all
// records must test kDead before it asks for an ID or amount.
void JournalStore::DropKept(std::uint32_t record) {
  m_ownTexts.erase(record);
  m_wideIds.erase(record);
  m_wideAmounts.erase(record);
}

void JournalStore::SetDate(std::uint32_t record, std::string_view date) {
  const std::optional<std::uint32_t> packed = PackDate(date);
  // A load sets a million dates: most find their number by the packed day,
  // without hashing and comparing the text.
  std::uint32_t* memo = nullptr;
  if (packed) {
    if (m_dateMemo.empty()) m_dateMemo.assign(kDateMemoSize, 0);
    // The product wraps at 32 bits and its top kDateMemoBits bits choose the place. Two days may
    // share one, so the packed day is compared before the number is used.
    memo = &m_dateMemo[(*packed * 2654435761u) >> (32 - kDateMemoBits)];
    // 0 marks an unused place, so a date whose number happens to be 0 goes through Intern each
    // time.
    if (*memo != 0 && m_datePacked[*memo] == (*packed | kStoredForm)) {
      m_records[record].date = *memo;
      return;
    }
  }
  const std::uint32_t number = m_dates.Intern(date);
  // m_datePacked runs parallel to the date numbers: a number equal to its size is a new text.
  // Texts not in the stored form get 0, without kStoredForm.
  if (number == m_datePacked.size()) m_datePacked.push_back(packed ? *packed | kStoredForm : 0);
  // The latest day takes the place over from another that shares it; that one is then found
  // through Intern again.
  if (memo != nullptr) *memo = number;
  m_records[record].date = number;
}

void JournalStore::SetAmountText(std::uint32_t record, std::string_view text) {
  Record& r = m_records[record];
  if (const std::optional<double> value = ParseAmountText(text, m_separators)) {
    SetAmount(record, *value);
    if (r.flags & kOwnAmount) m_ownTexts[record].amount.clear();
    r.flags &= static_cast<std::uint8_t>(~kOwnAmount);
    return;
  }
  // The number becomes 0, which also removes an earlier wide amount; the flag makes RecordText
  // show the kept text instead.
  SetAmount(record, 0.0);
  r.flags |= kOwnAmount;
  m_ownTexts[record].amount.assign(text);
}

void JournalStore::SetIdText(std::uint32_t record, std::string_view text) {
  Record& r = m_records[record];
  if (const std::optional<std::int64_t> id = ParseIdText(text)) {
    SetId(record, *id);
    if (r.flags & kOwnId) m_ownTexts[record].id.clear();
    r.flags &= static_cast<std::uint8_t>(~kOwnId);
    return;
  }
  // As with amounts, the number is 0 and the text is kept; kOwnId keeps this 0 from being taken
  // for a real ID.
  SetId(record, 0);
  r.flags |= kOwnId;
  m_ownTexts[record].id.assign(text);
}

void JournalStore::SetRemark(std::uint32_t record, std::string_view remark) {
  m_records[record].remark = m_remarks.Intern(remark);
}

void JournalStore::Append(const JournalEntry& entry, std::string_view fromName, std::string_view toName) {
  const std::uint32_t from = m_names.Intern(entry.from, fromName);
  Append(entry, from, m_names.Intern(entry.to, toName));
}

void JournalStore::Append(const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry) {
  Changed(AppendRecord(entry, fromEntry, toEntry));
}

// Leaves out Changed, so the record has no search segment until IndexRecord sets one, and the last
// matches are not updated for it.
void JournalStore::AppendUnindexed(const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry) {
  AppendRecord(entry, fromEntry, toEntry);
}

std::uint32_t JournalStore::AppendRecord(const JournalEntry& entry, std::uint32_t fromEntry, std::uint32_t toEntry) {
  const std::uint32_t record = NewRecord();
  Fill(record, entry, fromEntry, toEntry);
  m_records[record].rightAligned = 1U << kJournalAmount;
  m_order.push_back(record);
  ++m_generation;
  // A new record is not hidden and its row is the highest, so adding it at the end keeps m_shown
  // ascending. While all rows are shown, or the list is stale, there is nothing to add to.
  if (!m_shownStale && !m_allShown) m_shown.push_back(static_cast<std::uint32_t>(m_order.size() - 1));
  return record;
}

void JournalStore::IndexRecord(std::uint32_t record, const JournalEntry& entry) {
  std::string formed;
  FormSearchText(entry, formed);
  m_search.SetFormed(record, formed);
}

// Must give the same segment as Changed does for a record without an ID text of its own; otherwise
// rows loaded this way would match differently from edited ones.
void JournalStore::FormSearchText(const JournalEntry& entry, std::string& out) const {
  // The text RecordText forms for a row appended from an entry.
  JournalSearchText::FormSegment({FormatAmount(entry.amount, m_separators)}, out);
}

// Columns beyond the end of `texts` count as empty. An empty amount or ID is no number, so it is
// kept as an empty text of the record's own.
void JournalStore::FillTexts(std::uint32_t record, std::span<const std::string> texts, std::int64_t fromId,
                             std::int64_t toId) {
  const auto text = [&](int column) {
    return static_cast<std::size_t>(column) < texts.size() ? std::string_view(texts[static_cast<std::size_t>(column)])
                                                            : std::string_view();
  };
  Record& r = m_records[record];
  r.from = m_names.Intern(fromId, text(kJournalFrom));
  r.to = m_names.Intern(toId, text(kJournalTo));
  SetDate(record, text(kJournalDate));
  SetAmountText(record, text(kJournalAmount));
  SetRemark(record, text(kJournalRemark));
  SetIdText(record, text(kJournalId));
}

void JournalStore::AppendTexts(std::span<const std::string> texts, std::int64_t fromId, std::int64_t toId) {
  const std::uint32_t record = NewRecord();
  m_order.push_back(record);
  FillTexts(record, texts, fromId, toId);
  // Raised before Changed, which copies the new generation into the last matches.
  ++m_generation;
  Changed(record);
  if (!m_shownStale && !m_allShown) m_shown.push_back(static_cast<std::uint32_t>(m_order.size() - 1));
}

void JournalStore::ReplaceTexts(std::size_t row, std::span<const std::string> texts, std::int64_t fromId,
                                std::int64_t toId) {
  const std::uint32_t record = m_order[row];
  FillTexts(record, texts, fromId, toId);
  ++m_generation;
  Changed(record);
}

void JournalStore::Replace(std::size_t row, const JournalEntry& entry, std::string_view fromName,
                           std::string_view toName) {
  const std::uint32_t record = m_order[row];
  const std::uint32_t from = m_names.Intern(entry.from, fromName);
  Fill(record, entry, from, m_names.Intern(entry.to, toName));
  ++m_generation;
  Changed(record);
}

void JournalStore::SetText(std::size_t row, int column, std::string_view text) {
  const std::uint32_t record = m_order[row];
  Record& r = m_records[record];
  switch (column) {
    case kJournalDate: SetDate(record, text); break;
    // The account ID stays and just the name differs, so this row moves to another entry while
    // other rows with the old entry keep their name.
    case kJournalFrom: r.from = m_names.Intern(m_names.Id(r.from), text); break;
    case kJournalTo: r.to = m_names.Intern(m_names.Id(r.to), text); break;
    case kJournalAmount: SetAmountText(record, text); break;
    case kJournalRemark: SetRemark(record, text); break;
    case kJournalId: SetIdText(record, text); break;
    // An unknown column leaves before the generation is raised, so matches found earlier stay
    // usable.
    default: return;
  }
  ++m_generation;
  Changed(record);
}

void JournalStore::Remove(std::size_t row) {
  const std::uint32_t record = m_order[row];
  m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(row));
  m_records[record].flags |= kDead;
  DropKept(record);
  m_search.Drop(record);
  Touch();
  if (m_lastMatches) {
    std::vector<std::uint32_t>& records = m_lastMatches->records;
    // The matches are kept in ascending record order, whatever the order of the rows, so the
    // record is found by halving.
    const auto at = std::lower_bound(records.begin(), records.end(), record);
    if (at != records.end() && *at == record) records.erase(at);
    m_lastMatches->generation = m_generation;
  }
}

void JournalStore::RemoveRows(std::vector<std::size_t> rows) {
  // Sorted and without duplicates, the rows can be followed by one iterator during the pass below;
  // numbers past the last row are never reached and have no effect.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.empty()) return;
  std::vector<std::uint32_t> gone;
  gone.reserve(rows.size());
  std::size_t kept = 0;
  auto next = rows.begin();
  for (std::size_t row = 0; row < m_order.size(); ++row) {
    if (next != rows.end() && *next == row) {
      gone.push_back(m_order[row]);
      ++next;
      continue;
    }
    // Closes the gaps in one pass: with rows 1 and 3 of five removed, rows 0, 2 and 4 move to 0, 1
    // and 2. Erasing row by row would shift the tail each time.
    m_order[kept++] = m_order[row];
  }
  m_order.resize(kept);
  for (const std::uint32_t record : gone) {
    m_records[record].flags |= kDead;
    DropKept(record);
    m_search.Drop(record);
  }
  Touch();
  if (m_lastMatches) {
    // `gone` was filled in row order; binary_search needs it in record order.
    std::sort(gone.begin(), gone.end());
    std::vector<std::uint32_t>& records = m_lastMatches->records;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](std::uint32_t record) { return std::binary_search(gone.begin(), gone.end(), record); }),
                  records.end());
    m_lastMatches->generation = m_generation;
  }
}

void JournalStore::Resize(std::size_t rows) {
  if (rows == 0) {
    // Emptied for a reload: everything goes at once, memory included.
    const std::uint64_t generation = m_generation + 1;
    *this = JournalStore(m_separators);
    // The fresh store would start its count anew, and matches found before the reload could then
    // seem current. Going on from the old count makes ApplyMatches refuse them.
    m_generation = generation;
    return;
  }
  while (m_order.size() > rows) Remove(m_order.size() - 1);
  // Added rows start with empty texts in all columns, and with account ID defaults from
  // AppendTexts.
  const std::vector<std::string> empty(kJournalColumnCount);
  while (m_order.size() < rows) AppendTexts(empty);
}

void JournalStore::Reorder(std::vector<std::uint32_t> order) {
  // Turns old row numbers into records while m_order still has the old order: {7, 3, 9} with order
  // {2, 0, 1} becomes {9, 7, 3}. `order` must name each row once, or records would be lost or
  // shown twice.
  for (std::uint32_t& row : order) row = m_order[row];
  m_order = std::move(order);
  Touch();
  // The same records match in any order.
  if (m_lastMatches) m_lastMatches->generation = m_generation;
}

// `to` is the row's place after the move. Of A B C D, moving 0 to 2 gives B C A D, and moving 3 to
// 1 gives A D B C; rows outside that span stay put.
void JournalStore::MoveRow(std::size_t from, std::size_t to) {
  if (from == to || from >= m_order.size() || to >= m_order.size()) return;
  const auto first = m_order.begin();
  if (from < to)
    std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                first + static_cast<std::ptrdiff_t>(to) + 1);
  else
    std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                first + static_cast<std::ptrdiff_t>(from) + 1);
  Touch();
  if (m_lastMatches) m_lastMatches->generation = m_generation;
}

// A formatted amount or ID is returned as a view into `scratch`, which must outlive the view and
// not be reused before it is read. The other texts are views of stored ones and leave `scratch`
// alone.
std::string_view JournalStore::RecordText(std::uint32_t record, int column, std::string& scratch) const {
  const Record& r = m_records[record];
  const auto own = [&]() -> const OwnTexts& { return m_ownTexts.at(record); };
  switch (column) {
    case kJournalDate: return m_dates.View(r.date);
    case kJournalFrom: return m_names.Name(r.from);
    case kJournalTo: return m_names.Name(r.to);
    case kJournalAmount:
      if (r.flags & kOwnAmount) return own().amount;
      scratch = FormatAmount(AmountOfRecord(record), m_separators);
      return scratch;
    case kJournalRemark: return m_remarks.View(r.remark);
    case kJournalId:
      if (r.flags & kOwnId) return own().id;
      scratch = std::to_string(IdOfRecord(record));
      return scratch;
    default: return {};
  }
}

std::string_view JournalStore::TextView(std::size_t row, int column, std::string& scratch) const {
  if (row >= m_order.size()) return {};
  return RecordText(m_order[row], column, scratch);
}

std::string JournalStore::Text(std::size_t row, int column) const {
  std::string scratch;
  return std::string(TextView(row, column, scratch));
}

JournalStore::Numbers JournalStore::NumbersOf(std::size_t row) const { return NumbersOfRecord(m_order[row]); }

JournalStore::Numbers JournalStore::NumbersOfRecord(std::uint32_t record) const {
  const Record& r = m_records[record];
  const std::uint32_t date = m_datePacked[r.date];
  // The last value tells whether the numbers say all that the texts do. It is false for a date not
  // in the stored form, whose number is 0, and for an amount or ID kept as text.
  return {IdOfRecord(record), date & ~kStoredForm, m_names.Id(r.from), m_names.Id(r.to), AmountOfRecord(record),
          (date & kStoredForm) != 0 && (r.flags & (kOwnAmount | kOwnId)) == 0};
}

JournalEntry JournalStore::Entry(std::size_t row) const {
  const std::uint32_t record = m_order[row];
  const Record& r = m_records[record];
  JournalEntry entry;
  entry.id = IdOfRecord(record);
  entry.date = Text(row, kJournalDate);
  entry.from = m_names.Id(r.from);
  entry.to = m_names.Id(r.to);
  entry.amount = AmountOfRecord(record);
  entry.remark = m_remarks.View(r.remark);
  return entry;
}

std::optional<std::int64_t> JournalStore::IdOf(std::size_t row) const {
  if (row >= m_order.size() || (RecordAt(row).flags & kOwnId)) return std::nullopt;
  return IdOfRecord(m_order[row]);
}

// Goes through the rows in list order, so the first one wins when several share the ID. For many
// IDs RowsOfIds needs one search in all.
std::optional<std::size_t> JournalStore::RowOfId(std::int64_t id) const {
  for (std::size_t row = 0; row < m_order.size(); ++row)
    if (HasId(m_order[row], id)) return row;
  return std::nullopt;
}

std::vector<std::optional<std::size_t>> JournalStore::RowsOfIds(const std::vector<std::int64_t>& ids) const {
  // Keeps all places of an ID that was asked for twice: {5, 9, 5} gives 5 the places 0 and 2, and
  // both receive the same row.
  std::unordered_map<std::int64_t, std::vector<std::size_t>> wanted;
  for (std::size_t i = 0; i < ids.size(); ++i) wanted[ids[i]].push_back(i);
  std::vector<std::int64_t> distinct;
  for (const auto& [id, at] : wanted) distinct.push_back(id);
  std::sort(distinct.begin(), distinct.end());
  // The records with those IDs first, then their rows: two passes straight
  // through memory, where one pass over the rows jumps to a record per row.
  std::vector<std::pair<std::uint32_t, std::int64_t>> found;  // record, ID; in record order
  for (std::uint32_t record = 0; record < m_records.size(); ++record) {
    // Tested before IdOfRecord: a dead record may have lost its wide ID, and an ID kept as text
    // has no number to compare.
    if (m_records[record].flags & (kOwnId | kDead)) continue;
    const std::int64_t id = IdOfRecord(record);
    if (std::binary_search(distinct.begin(), distinct.end(), id)) found.emplace_back(record, id);
  }
  std::vector<std::optional<std::size_t>> rows(ids.size());
  std::size_t left = wanted.size();
  for (std::size_t row = 0; row < m_order.size() && left > 0 && !found.empty(); ++row) {
    // The comparison looks at the record alone, so the 0 beside it plays no part.
    const auto record = std::lower_bound(found.begin(), found.end(), std::make_pair(m_order[row], std::int64_t{0}),
                                         [](const auto& a, const auto& b) { return a.first < b.first; });
    if (record == found.end() || record->first != m_order[row]) continue;
    std::vector<std::size_t>& at = wanted[record->second];
    // An emptied list means that an earlier row already answered for this ID, so the first row in
    // list order wins, as in RowOfId.
    if (at.empty()) continue;
    for (const std::size_t i : at) rows[i] = row;
    at.clear();
    // Counts distinct IDs still without a row; at 0 the pass over the rows ends early. IDs not
    // found keep an empty optional.
    --left;
  }
  return rows;
}

std::uint32_t JournalStore::NameEntry(std::size_t row, int column) const {
  return column == kJournalTo ? RecordAt(row).to : RecordAt(row).from;
}

bool JournalStore::RightAligned(std::size_t row, int column) const {
  if (row >= m_order.size() || column < 0 || column >= kJournalColumnCount) return false;
  return (RecordAt(row).rightAligned >> column) & 1U;
}

void JournalStore::SetRightAligned(std::size_t row, int column, bool right) {
  if (row >= m_order.size() || column < 0 || column >= kJournalColumnCount) return;
  std::uint8_t& bits = RecordAt(row).rightAligned;
  const auto bit = static_cast<std::uint8_t>(1U << column);
  bits = right ? static_cast<std::uint8_t>(bits | bit) : static_cast<std::uint8_t>(bits & ~bit);
}

void JournalStore::SetHidden(std::size_t row, bool hidden) {
  std::uint8_t& flag = m_hidden[m_order[row]];
  if ((flag != 0) == hidden) return;
  flag = hidden ? 1 : 0;
  // The list of shown rows is rebuilt when next asked for, so hiding many rows in a loop costs one
  // rebuild.
  m_shownStale = true;
}

// Called from const methods, it still writes m_shown and its flags, so those methods must not run
// on several threads while the list is stale.
void JournalStore::RebuildShown() const {
  m_shownStale = false;
  m_shown.clear();
  std::size_t hidden = 0;
  // Counted over m_order, not over m_hidden, because dead records still have a flag there.
  for (const std::uint32_t record : m_order) hidden += m_hidden[record];
  m_allShown = hidden == 0;
  // With nothing hidden, an index is its own row, so no list is needed and its memory is given
  // back.
  if (m_allShown) {
    m_shown.shrink_to_fit();
    return;
  }
  m_shown.reserve(m_order.size() - hidden);
  for (std::size_t row = 0; row < m_order.size(); ++row)
    if (m_hidden[m_order[row]] == 0) m_shown.push_back(static_cast<std::uint32_t>(row));
}

std::size_t JournalStore::ShownCount() const {
  if (m_shownStale) RebuildShown();
  return m_allShown ? m_order.size() : m_shown.size();
}

std::size_t JournalStore::ShownRow(std::size_t index) const {
  if (m_shownStale) RebuildShown();
  return m_allShown ? index : m_shown[index];
}

std::optional<std::size_t> JournalStore::ShownIndex(std::size_t row) const {
  if (m_shownStale) RebuildShown();
  if (row >= m_order.size()) return std::nullopt;
  if (m_allShown) return row;
  // m_shown is ascending: with {0, 2, 5}, row 5 has index 2, while row 3 lands on 5, differs from
  // it and is reported as hidden.
  const auto at = std::lower_bound(m_shown.begin(), m_shown.end(), static_cast<std::uint32_t>(row));
  if (at == m_shown.end() || *at != row) return std::nullopt;
  return static_cast<std::size_t>(at - m_shown.begin());
}

// To be called once the record's texts are set and the generation is raised. It renews the search
// segment and the record's place in the last matches but not its hidden flag, so a row that stops
// matching stays visible until matches are applied again.
void JournalStore::Changed(std::uint32_t record) {
  std::string amount;
  const std::string_view amountText = RecordText(record, kJournalAmount, amount);
  if (m_records[record].flags & kOwnId)
    m_search.Set(record, {amountText, m_ownTexts.at(record).id});
  else
    m_search.Set(record, {amountText});
  if (!m_lastMatches) return;
  m_lastMatches->generation = m_generation;
  // An empty filter matches every row and keeps no list of records, so there is nothing to
  // correct.
  if (m_lastMatches->all) return;
  std::vector<std::uint32_t>& records = m_lastMatches->records;
  const auto at = std::lower_bound(records.begin(), records.end(), record);
  const bool listed = at != records.end() && *at == record;
  // Segments hold '\0' as an end mark, so a needle with one could be found there; it must match
  // nothing, as in FindMatches.
  const bool matches = m_lastMatches->needle.find('\0') == std::string::npos &&
                       RecordMatches(record, m_lastMatches->needle);
  if (matches && !listed) records.insert(at, record);
  if (!matches && listed) records.erase(at);
}

// Tests one record by the same rules as FindMatches; the two must stay alike, or an edited row
// would be listed differently from a searched one.
bool JournalStore::RecordMatches(std::uint32_t record, std::string_view upperNeedle) const {
  const Record& r = m_records[record];
  if (r.flags & kDead) return false;
  return m_names.UpperName(r.from).find(upperNeedle) != std::string::npos ||
         m_names.UpperName(r.to).find(upperNeedle) != std::string::npos || m_remarks.Contains(r.remark, upperNeedle) ||
         m_dates.Contains(r.date, upperNeedle) ||
         m_search.Contains(record, upperNeedle) || IdContains(record, upperNeedle);
}

bool JournalStore::IdContains(std::uint32_t record, std::string_view needle) const {
  // An ID kept as text is part of the search segment already. The dead are left out before
  // IdOfRecord, whose map entry may be gone.
  if (m_records[record].flags & (kOwnId | kDead)) return false;
  // The longest 64-bit number takes 20 characters with its minus sign, so to_chars cannot run out
  // of room.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, IdOfRecord(record)).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits)).find(needle) != std::string_view::npos;
}

bool JournalStore::MarkIds(std::string_view needle, std::vector<std::uint8_t>& found,
                           const std::atomic<bool>* stop) const {
  const auto records = static_cast<std::uint32_t>(m_records.size());
  const std::uint32_t threads = records < 100000 ? 1 : std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
  // The added 1 covers the remainder of the division, and the ends are cut to the record count:
  // 250000 records on 4 threads give shares of 62501, the last one ending at 250000. Shares do not
  // overlap, so each thread writes its own bytes of `found`.
  const std::uint32_t share = records / threads + 1;
  std::atomic<bool> stopped{false};
  const auto mark = [&](std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t record = from; record < to; ++record) {
      if ((record & 0xFFFFu) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed)) {
        stopped = true;
        return;
      }
      if (IdContains(record, needle)) found[record] = 1;
    }
  };
  std::vector<std::thread> helpers;
  for (std::uint32_t t = 1; t < threads; ++t)
    helpers.emplace_back(mark, std::min(records, t * share), std::min(records, (t + 1) * share));
  mark(0, std::min(records, share));
  for (std::thread& helper : helpers) helper.join();
  return !stopped;
}

std::optional<JournalMatches> JournalStore::FindMatches(std::string_view filterText,
                                                        const std::atomic<bool>* stop) const {
  JournalMatches matches;
  // Ties the result to the store as searched; ApplyMatches refuses it after a later change.
  matches.generation = m_generation;
  if (filterText.empty()) {
    matches.all = true;
    return matches;
  }
  matches.needle = SearchFolded(filterText);
  // No text holds '\0', so nothing contains a filter that does.
  if (matches.needle.find('\0') != std::string::npos) return matches;
  const std::string_view needle = matches.needle;
  const std::vector<std::uint8_t> names = m_names.Containing(needle);
  std::vector<std::uint8_t> remarks;
  std::vector<std::uint8_t> dates;
  if (!m_remarks.MarkContaining(needle, remarks, stop) || !m_dates.MarkContaining(needle, dates, stop))
    return std::nullopt;
  // Only digits and a minus sign can be in an ID's text.
  const bool mayBeId = needle.find_first_not_of("-0123456789") == std::string_view::npos;
  // The texts kept once, searched once: names, remarks and dates.
  const auto byKeptText = [&](const Record& r) {
    return names[r.from] != 0 || names[r.to] != 0 || remarks[r.remark] != 0 || dates[r.date] != 0;
  };

  // Every row the longer text matches, the shorter one matched too. When most
  // rows matched it, one search over the whole arena is quicker than one per row.
  const bool narrows = m_lastMatches && !m_lastMatches->all && m_lastMatches->generation == m_generation &&
                       needle.find(m_lastMatches->needle) != std::string_view::npos;
  // With 1000000 records, fewer than 125000 earlier matches are tested one by one; from there on
  // the arena is searched as a whole.
  if (narrows && m_lastMatches->records.size() < m_records.size() / 8) {
    std::size_t tested = 0;
    // Remove and RemoveRows take their records out of this list, so no test for dead ones is
    // needed. Its ascending order carries over to the new matches.
    for (const std::uint32_t record : m_lastMatches->records) {
      if ((++tested & 0xFFFFu) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed)) return std::nullopt;
      if (byKeptText(m_records[record]) || m_search.Contains(record, needle) ||
          (mayBeId && IdContains(record, needle)))
        matches.records.push_back(record);
    }
    return matches;
  }

  // Indexed by record, not by row, so it has places for dead records too.
  std::vector<std::uint8_t> found(m_records.size(), 0);
  if (!m_search.MarkAll(needle, found, stop)) return std::nullopt;
  if (mayBeId && !MarkIds(needle, found, stop)) return std::nullopt;
  if (narrows) {
    for (const std::uint32_t record : m_lastMatches->records)
      if (found[record] != 0 || byKeptText(m_records[record])) matches.records.push_back(record);
    return matches;
  }
  for (std::uint32_t record = 0; record < m_records.size(); ++record) {
    const Record& r = m_records[record];
    // The dead must be tested here: a removed record keeps its name, remark and date numbers, so
    // byKeptText could still match it.
    if (!(r.flags & kDead) && (found[record] != 0 || byKeptText(r))) matches.records.push_back(record);
  }
  return matches;
}

bool JournalStore::ApplyMatches(JournalMatches matches) {
  // Records added or edited since the search may be missing or wrong in the list, so nothing is
  // changed and the caller has to search again.
  if (matches.generation != m_generation) return false;
  if (matches.all) {
    std::fill(m_hidden.begin(), m_hidden.end(), 0);
  } else {
    // All are hidden first and the matches then shown, which also overrides flags set through
    // SetHidden.
    std::fill(m_hidden.begin(), m_hidden.end(), 1);
    for (const std::uint32_t record : matches.records) m_hidden[record] = 0;
  }
  // Kept so that Changed can correct the list after an edit and FindMatches can narrow it when the
  // filter text grows.
  m_lastMatches = std::move(matches);
  m_shownStale = true;
  return true;
}

JournalStoreBytes JournalStore::Bytes() const {
  JournalStoreBytes bytes;
  bytes.records = m_records.capacity() * sizeof(Record) + m_order.capacity() * sizeof(std::uint32_t) +
                  m_hidden.capacity();
  bytes.texts = m_remarks.Bytes() + m_dates.Bytes() + m_datePacked.capacity() * sizeof(std::uint32_t);
  bytes.search = m_search.Bytes();
  // An estimate for the three maps: each entry counts as an OwnTexts, a key and two pointers,
  // whichever map it is in; characters that its strings hold elsewhere are not counted.
  bytes.other = m_names.Bytes() + m_shown.capacity() * sizeof(std::uint32_t) +
                (m_ownTexts.size() + m_wideIds.size() + m_wideAmounts.size()) *
                    (sizeof(OwnTexts) + sizeof(std::uint32_t) + 2 * sizeof(void*));
  if (m_lastMatches) bytes.other += m_lastMatches->records.capacity() * sizeof(std::uint32_t);
  return bytes;
}
