// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_currency.h"

#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "transactions/journal_load.h"
#include "transactions/journal_store.h"

namespace {

// Past this many changed rows a check would cost more than reading the file.
constexpr std::size_t kMostRowsChecked = 50000;

}  // namespace

JournalCurrency::JournalCurrency(CppSQLite3DB& db) : m_db(db), m_listening(db.hub(), *this) {}

// The slate is wiped at the start of a read, not at its end: a change that arrives while rows are
// being read stays in m_changed and is compared afterwards, whether or not the read caught it.
void JournalCurrency::ReadStarted() {
  m_read = false;
  m_unknownChange = false;
  m_changed.clear();
  m_fileRows.reset();
}

void JournalCurrency::FileChanged(const FileChange& change) {
  if (!change.Touches(Table::Dunro)) return;
  const std::vector<std::int64_t> ids = change.Ids(Table::Dunro);
  // Another program's change names no rows.
  if (change.FromOutside() || ids.empty()) {
    // Stays set until the next ReadStarted; no comparison of rows can clear it.
    m_unknownChange = true;
    return;
  }
  m_changed.insert(ids.begin(), ids.end());
  if (!m_fileRows) return;
  // An added row has only `after` and counts +1, a deleted one only `before` and counts -1, an
  // edited one has both and counts 0.
  for (const RowState& row : change.rows)
    if (row.table == Table::Dunro) *m_fileRows += (row.after ? 1 : 0) - (row.before ? 1 : 0);
}

bool JournalCurrency::Current(const JournalStore& store) {
  if (!m_read || m_unknownChange) return false;
  if (m_changed.empty()) return true;
  if (m_changed.size() > kMostRowsChecked || !ChangedRowsMatch(store)) return false;
  // Reached only on a full match; after a failed check the IDs stay, so the next call compares
  // them again.
  m_changed.clear();
  return true;
}

bool JournalCurrency::ChangedRowsMatch(const JournalStore& store) {
  // A row listed twice or not at all would be summed so.
  if (!m_fileRows) m_fileRows = m_db.execQuery(dunro_sql::kCount).getInt64Field(0);
  // Comparing by ID looks only at changed rows; the totals also catch a surplus or missing row
  // elsewhere, such as 101 in the store against 100 in the file.
  if (*m_fileRows != static_cast<std::int64_t>(store.size())) return false;
  const std::vector<std::int64_t> ids(m_changed.begin(), m_changed.end());
  const std::vector<std::optional<std::size_t>> rows = store.RowsOfIds(ids);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::optional<JournalEntry> inFile = LoadJournalEntry(m_db, ids[i]);
    if (inFile.has_value() != rows[i].has_value()) return false;
    if (inFile && store.Entry(*rows[i]) != *inFile) return false;
  }
  return true;
}
