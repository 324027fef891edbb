#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/number_separators.h"
#include "transactions/account_cache.h"

class CppSQLite3DB;

// One transaction as the journal lists it: the six texts of a list row.
struct JournalRow {
  std::string date;    // ID_DATE as stored, YYYY-MM-DD
  std::string from;    // source account's name
  std::string to;      // destination account's name
  std::string amount;  // FormatAmount of AMOUNT
  std::string remark;  // OBS
  std::string id;      // ID in decimal

  bool operator==(const JournalRow&) const = default;
};

// Returns the name the list shows for an account ID: its cache entry's NAME,
// or "#" and the ID when the cache has no such account, so that the row of a
// transaction whose account is gone is still listed and can be told apart.
std::string AccountListName(const CAccountCache& cache, std::int64_t accountId);

// Returns every transaction as a list row, in "SELECT * FROM DUNRO ORDER BY
// ID_DATE" order. Throws CppSQLite3Exception.
std::vector<JournalRow> LoadJournal(CppSQLite3DB& db, const CAccountCache& cache,
                                    const NumberSeparators& separators);

// The list row of transaction `id`, or none when there is no such row.
// Throws CppSQLite3Exception.
std::optional<JournalRow> LoadJournalRow(CppSQLite3DB& db, const CAccountCache& cache,
                                         const NumberSeparators& separators, std::int64_t id);
