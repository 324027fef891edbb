// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// One DUNRO row as the list read it: what a later write compares against to
// know the row is still the one the user saw.
struct JournalEntry {
  std::int64_t id = 0;
  std::string date;        // ID_DATE as stored, normally YYYY-MM-DD
  std::int64_t from = 0;   // ACCOUNT_FROM
  std::int64_t to = 0;     // ACCOUNT_TO
  double amount = 0.0;     // AMOUNT; NULL reads as 0
  std::string remark;      // OBS

  bool operator==(const JournalEntry&) const = default;
};

// The columns of the journal list, in the order shown.
enum JournalColumn {
  kJournalDate = 0,
  kJournalFrom,
  kJournalTo,
  kJournalAmount,
  kJournalRemark,
  kJournalId,
  kJournalColumnCount
};
