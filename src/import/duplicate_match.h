// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/statement.h"

// Banks book a card payment one to three days after it was made, so a journal
// transaction this many days away from a row may be the same movement.
inline constexpr int kPossibleDuplicateDays = 3;

enum class DuplicateKind {
  None,
  Same,      // a journal transaction of the bank has the row's date and amount
  Possible,  // one has its amount within kPossibleDuplicateDays of its date
};

// What the journal says about one statement row.
struct DuplicateMark {
  DuplicateKind kind = DuplicateKind::None;
  std::string journalDate;  // YYYY-MM-DD of the matched transaction; empty for None

  bool operator==(const DuplicateMark&) const = default;
};

// Pairs the rows of a statement with the bank account's transactions, one for
// one: first those on the same day, then, among the transactions and rows left,
// those nearest in date (a tie goes to the earlier row, then the earlier
// transaction), up to kPossibleDuplicateDays apart. The amounts compared are
// signed: negative for money that left the bank account.
class DuplicateMatcher {
 public:
  // The first and last dates (YYYY-MM-DD) a transaction may have to match some
  // row dated from `first` to `last`.
  static std::string WindowStart(std::string_view first);
  static std::string WindowEnd(std::string_view last);

  // One transaction of the bank account. A date that is no calendar day is passed over.
  void AddTransaction(std::string_view date, std::int64_t signedCents);

  // The mark of every row, in order.
  std::vector<DuplicateMark> Match(const std::vector<StatementRow>& rows);

 private:
  struct Booked {
    int day = 0;
    std::string date;
    bool used = false;
  };
  std::unordered_map<std::int64_t, std::vector<Booked>> m_byAmount;
};

// "15/01" for "2024-01-15": the day and month a possible duplicate names.
std::string DayAndMonth(std::string_view date);
