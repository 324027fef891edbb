// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/duplicate_match.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <tuple>

namespace {

// Pairs statement rows with transactions of the same signed cents by comparing dates as whole days
// since 1970-01-01. Transactions go in through AddTransaction, grouped by amount, and Match then
// marks the rows in two passes over those groups. The used flag it sets on a transaction is shared
// by both passes and is not cleared afterwards, so a second Match on the same object no longer
// offers the transactions already paired.
std::optional<int> DayNumber(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::pair<size_t, size_t> spans[] = {{0, 4}, {5, 2}, {8, 2}};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = spans[p].first; i < spans[p].first + spans[p].second; ++i) {
      if (date[i] < '0' || date[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (date[i] - '0');
    }
  }
  const std::chrono::year_month_day ymd{std::chrono::year(parts[0]), std::chrono::month(static_cast<unsigned>(parts[1])),
                                        std::chrono::day(static_cast<unsigned>(parts[2]))};
  // Digits in the right places are not enough: 2024-02-30 gets this far and is turned away here.
  if (!ymd.ok()) return std::nullopt;
  return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

std::string DateOfDay(int day) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(day))};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

// A window end for a date that is no calendar day: the date itself, so that
// at least the same-day rule still applies.
std::string Shifted(std::string_view date, int days) {
  const auto day = DayNumber(date);
  // The shift runs on day counts, so month ends and leap years come out right: 2024-03-01 less 3
  // days is 2024-02-27.
  return day ? DateOfDay(*day + days) : std::string(date);
}

}  // namespace

std::string DuplicateMatcher::WindowStart(std::string_view first) { return Shifted(first, -kPossibleDuplicateDays); }

std::string DuplicateMatcher::WindowEnd(std::string_view last) { return Shifted(last, kPossibleDuplicateDays); }

void DuplicateMatcher::AddTransaction(std::string_view date, std::int64_t signedCents) {
  const auto day = DayNumber(date);
  if (day) m_byAmount[signedCents].push_back({*day, std::string(date), false});
}

std::vector<DuplicateMark> DuplicateMatcher::Match(const std::vector<StatementRow>& rows) {
  std::vector<DuplicateMark> marks(rows.size());
  for (auto& [cents, booked] : m_byAmount)
    std::sort(booked.begin(), booked.end(), [](const Booked& a, const Booked& b) { return a.day < b.day; });

  // The same day first, so that a possible match never takes a transaction
  // that is plainly another row's.
  std::vector<std::optional<int>> days(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    days[i] = DayNumber(rows[i].date);
    const auto found = m_byAmount.find(rows[i].cents);
    if (!days[i] || found == m_byAmount.end()) continue;
    for (Booked& booked : found->second) {
      if (booked.used || booked.day != *days[i]) continue;
      booked.used = true;
      marks[i] = {DuplicateKind::Same, booked.date};
      break;
    }
  }

  // Then every pair still free, nearest first.
  struct Pair {
    int distance;
    size_t row;
    Booked* booked;
  };
  std::vector<Pair> pairs;
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row without a day number stays None, and one marked Same takes no further part.
    if (marks[i].kind != DuplicateKind::None || !days[i]) continue;
    const auto found = m_byAmount.find(rows[i].cents);
    if (found == m_byAmount.end()) continue;
    for (Booked& booked : found->second) {
      const int distance = std::abs(booked.day - *days[i]);
      // The distance is 1 to 3 here: a row still unmarked found no free transaction on its own day
      // in the first pass.
      if (!booked.used && distance <= kPossibleDuplicateDays) pairs.push_back({distance, i, &booked});
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    return std::tie(a.distance, a.row, a.booked->day) < std::tie(b.distance, b.row, b.booked->day);
  });
  // Greedy over the sorted pairs, skipping one whose row or transaction is gone. With equal
  // amounts, rows on the 10th and 12th and transactions on the 11th and 14th, the first row takes
  // the 11th and the second the 14th.
  for (const Pair& pair : pairs) {
    if (pair.booked->used || marks[pair.row].kind != DuplicateKind::None) continue;
    pair.booked->used = true;
    marks[pair.row] = {DuplicateKind::Possible, pair.booked->date};
  }
  return marks;
}

std::string DayAndMonth(std::string_view date) {
  // Only the length is checked; text of another length comes back whole.
  if (date.size() != 10) return std::string(date);
  std::string text(date.substr(8, 2));
  text += '/';
  text += date.substr(5, 2);
  return text;
}
