// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_sort.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>

#include "transactions/journal_store.h"

namespace {

// The first 12 bytes of a text as two numbers that order like the bytes (a
// date, an amount and an ID fit); a longer text is marked in the row's top
// bit, and only texts equal in those bytes are compared whole. 16 bytes a row:
// the keys of a million rows are the sort's memory.
struct SortKey {
  static constexpr std::uint32_t kLonger = 0x80000000u;
  std::uint64_t high = 0;
  std::uint32_t low = 0;
  std::uint32_t rowAndLonger = 0;

  std::uint32_t Row() const { return rowAndLonger & ~kLonger; }
  bool Longer() const { return (rowAndLonger & kLonger) != 0; }
};

template <typename Number>
Number BigEndian(std::string_view bytes) {
  Number value = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i)
    value = static_cast<Number>((value << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U));
  return value;
}

SortKey KeyOf(std::string_view text, std::uint32_t row) {
  SortKey key;
  key.high = BigEndian<std::uint64_t>(text);
  key.low = BigEndian<std::uint32_t>(text.size() > 8 ? text.substr(8) : std::string_view());
  key.rowAndLonger = row | (text.size() > 12 ? SortKey::kLonger : 0);
  return key;
}

// Keys of many rows are formed on several threads: an amount's text costs a
// formatting, and a million of them are most of a sort's time.
std::vector<SortKey> TextKeys(const JournalStore& store, int column) {
  const std::size_t rows = store.size();
  std::vector<SortKey> keys(rows);
  const auto fill = [&](std::size_t from, std::size_t to) {
    std::string scratch;
    for (std::size_t row = from; row < to; ++row)
      keys[row] = KeyOf(store.TextView(row, column, scratch), static_cast<std::uint32_t>(row));
  };
  const std::size_t threads = rows < 200000 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> helpers;
  const std::size_t share = rows / threads + 1;
  for (std::size_t t = 1; t < threads; ++t)
    helpers.emplace_back(fill, std::min(rows, t * share), std::min(rows, (t + 1) * share));
  fill(0, std::min(rows, share));
  for (std::thread& helper : helpers) helper.join();
  return keys;
}

// Names, dates and remarks are kept once each: each row's place follows from
// the rank of its text among them, in one pass, with no key per row.
template <typename EntryOf>
std::vector<std::uint32_t> SortedByRank(const JournalStore& store, const std::vector<std::uint32_t>& ranks,
                                        EntryOf entryOf, bool ascending) {
  const std::uint32_t places = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
  std::vector<std::uint32_t> start(places + 1, 0);
  for (std::size_t row = 0; row < store.size(); ++row) {
    const std::uint32_t rank = ranks[entryOf(row)];
    ++start[(ascending ? rank : places - 1 - rank) + 1];
  }
  for (std::uint32_t place = 0; place < places; ++place) start[place + 1] += start[place];
  std::vector<std::uint32_t> order(store.size());
  for (std::size_t row = 0; row < store.size(); ++row) {
    const std::uint32_t rank = ranks[entryOf(row)];
    order[start[ascending ? rank : places - 1 - rank]++] = static_cast<std::uint32_t>(row);
  }
  return order;
}

}  // namespace

std::size_t SortedPlace(const JournalStore& store, std::size_t row, int column, bool ascending) {
  const std::size_t others = store.size() - 1;
  if (row >= store.size() || others == 0) return 0;
  std::string own;
  std::string scratch;
  const std::string_view text = store.TextView(row, column, own);
  // The i-th of the other rows, as the list stands once `row` is out of it.
  const auto other = [&](std::size_t i) { return i < row ? i : i + 1; };
  // The first of the others that must come after the row: ascending, the first
  // with a greater text; descending, the first with a smaller one.
  std::size_t low = 0;
  std::size_t high = others;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = store.TextView(other(middle), column, scratch).compare(text);
    if (ascending ? order > 0 : order < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

std::vector<std::uint32_t> SortedRows(const JournalStore& store, int column, bool ascending) {
  if (column == kJournalFrom || column == kJournalTo)
    return SortedByRank(
        store, store.Names().Ranks(), [&](std::size_t row) { return store.NameEntry(row, column); }, ascending);
  if (column == kJournalDate)
    return SortedByRank(
        store, store.Dates().Ranks(), [&](std::size_t row) { return store.DateNumber(row); }, ascending);
  if (column == kJournalRemark)
    return SortedByRank(
        store, store.Remarks().Ranks(), [&](std::size_t row) { return store.RemarkNumber(row); }, ascending);
  std::vector<SortKey> keys = TextKeys(store, column);
  std::string left;
  std::string right;
  // Whole texts, when the first 16 bytes could not tell: negative, 0 or positive.
  const auto compareWhole = [&](const SortKey& a, const SortKey& b) {
    if (!a.Longer() && !b.Longer()) return 0;
    return store.TextView(a.Row(), column, left).compare(store.TextView(b.Row(), column, right));
  };
  // Equal texts fall back on the row, which makes the order total and keeps it
  // stable both ways.
  std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.high != b.high) return ascending ? a.high < b.high : a.high > b.high;
    if (a.low != b.low) return ascending ? a.low < b.low : a.low > b.low;
    if (const int whole = compareWhole(a, b); whole != 0) return ascending ? whole < 0 : whole > 0;
    return a.Row() < b.Row();
  });
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const SortKey& key : keys) order.push_back(key.Row());
  return order;
}
