// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/dunro_to_amount_sql.h"
#include "data/schema.h"

class CppSQLite3DB;
class RecordedWrite;

// The amount that reached the destination of a transfer between two
// currencies, in the destination account's currency. DUNRO keeps only what
// left the source, so this lives in a table of its own, made the first time one
// is stored; a file without it (every file of the Windows program) has none.
// A row whose transaction is gone (deleted by another program) is ignored.
// The table, kReceivedTable, is described with its statements in dunro_to_amount_sql.h.

struct ReceivedAmount {
  std::int64_t id = 0;  // the DUNRO row's ID
  double amount = 0.0;  // a NULL AMOUNT reads as 0

  bool operator==(const ReceivedAmount&) const = default;
};

// True when the file holds the table. Throws CppSQLite3Exception.
bool HasReceivedTable(CppSQLite3DB& db);

// Every received amount whose transaction exists, in ascending ID; none when
// the file has no such table. Throws CppSQLite3Exception.
std::vector<ReceivedAmount> ReadReceivedAmounts(CppSQLite3DB& db);

// Every received amount the table holds, in ascending ID, those whose
// transaction is gone too: for a reader that looks one up only for a
// transaction it holds, which spares asking the journal for each. Throws
// CppSQLite3Exception.
std::vector<ReceivedAmount> ReadStoredReceivedAmounts(CppSQLite3DB& db);

// The same by transaction ID, for rows read in another order.
std::unordered_map<std::int64_t, double> ReceivedAmountsById(CppSQLite3DB& db);

// The received amount of transaction `id`; none when it has none or the
// transaction is gone. Throws CppSQLite3Exception.
std::optional<double> ReadReceivedAmount(CppSQLite3DB& db, std::int64_t id);

// Keeps `amount` as what reached the destination of transaction `id`, or with
// none forgets what was kept (a row left behind by a deleted transaction of
// that ID goes too), as part of `write`, the write of that transaction: undo,
// redo and the stale-row rule then cover it with its transaction. Creates the
// table the first time one is stored; forgetting in a file without the table
// writes nothing. Throws CppSQLite3Exception.
void WriteReceivedAmount(RecordedWrite& write, CppSQLite3DB& db, std::int64_t id, std::optional<double> amount);

// Forgets the received amounts of the DUNRO rows that meet `condition` (fixed
// SQL on DUNRO's columns, integers only, never user text): called before
// those rows are deleted, as part of `write`. Throws CppSQLite3Exception.
void ForgetReceivedAmountsWhere(RecordedWrite& write, CppSQLite3DB& db, std::string_view condition);

// The received amounts of rows read in ascending ID, looked up by walking
// along with them: a journal read in table order pays no search per row.
class ReceivedCursor {
 public:
  explicit ReceivedCursor(std::vector<ReceivedAmount> amounts) : m_amounts(std::move(amounts)) {}
  // The amount of `id`; the IDs asked must not go down from one call to the next.
  std::optional<double> At(std::int64_t id) {
    while (m_next < m_amounts.size() && m_amounts[m_next].id < id) ++m_next;
    if (m_next < m_amounts.size() && m_amounts[m_next].id == id) return m_amounts[m_next].amount;
    return std::nullopt;
  }

 private:
  std::vector<ReceivedAmount> m_amounts;
  size_t m_next = 0;
};
