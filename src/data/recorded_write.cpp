// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recorded_write.h"

#include <algorithm>
#include <utility>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"

// Collects the rows one write changes: each touch stores a row's before-image once, and Commit
// adds the after-images and drops the rows that ended unchanged. The connection's open-write
// pointer decides nesting: the first write registers itself there, and a later one finds it and
// hands its rows over instead of publishing. Whether to record is settled once, at construction,
// so a listener that joins later hears nothing of this write.
RecordedWrite::RecordedWrite(CppSQLite3DB& db, std::string label, ChangeOrigin origin)
    : m_db(db), m_transaction(db), m_outer(db.openWrite()), m_recording(db.hub().Listening()) {
  m_change.origin = origin;
  m_change.label = std::move(label);
  if (m_outer == nullptr) m_db.setOpenWrite(this);
}

// Clears the pointer only when it is this write's own, so a nested write leaves the outer one
// registered.
RecordedWrite::~RecordedWrite() {
  if (m_db.openWrite() == this) m_db.setOpenWrite(nullptr);
}

RecordedWrite::TableRows& RecordedWrite::Of(TableRef table) {
  for (TableRows& rows : m_tables)
    if (rows.table == table) return rows;
  return m_tables.emplace_back(TableRows{table, {}, nullptr});
}

// Readers are held by pointer, so the reference returned stays good while m_tables grows;
// EnsureTable's reset ends it.
ExactRows& RecordedWrite::Rows(TableRef table) {
  std::unique_ptr<ExactRows>& rows = Of(table).rows;
  if (!rows) rows = std::make_unique<ExactRows>(m_db, table);
  return *rows;
}

bool RecordedWrite::FirstTouch(TableRef table, std::int64_t id) { return Of(table).touched.insert(id).second; }

// Only the first touch reads: a row holding 10, changed to 20 and touched again keeps 10 as its
// before-image.
void RecordedWrite::Touch(TableRef table, std::int64_t id) {
  if (!Recording() || !FirstTouch(table, id)) return;
  m_change.rows.push_back({table, id, Rows(table).Read(id), std::nullopt});
}

void RecordedWrite::Touch(TableRef table, const std::vector<std::int64_t>& ids) {
  for (const std::int64_t id : ids) Touch(table, id);
}

void RecordedWrite::TouchWhere(TableRef table, std::string_view condition) {
  if (!Recording()) return;
  Touch(table, Rows(table).IdsWhere(condition));
}

void RecordedWrite::TouchAdded(TableRef table, std::int64_t id) {
  if (!Recording() || !FirstTouch(table, id)) return;
  m_change.rows.push_back({table, id, std::nullopt, std::nullopt});
}

void RecordedWrite::AddKnown(std::vector<RowState> rows) {
  if (!Recording()) return;
  for (RowState& row : rows) {
    if (!FirstTouch(row.table, row.id)) continue;
    // The index is taken before the push, so it names the row about to be added.
    m_known.push_back(m_change.rows.size());
    m_change.rows.push_back(std::move(row));
  }
}

void RecordedWrite::EnsureTable(const TableDef& table) {
  if (TableExists(m_db, table)) return;
  m_db.execDML(table.create);
  // A reader made before the table existed knows it as missing.
  for (TableRows& rows : m_tables)
    if (rows.table == TableRef(table)) rows.rows.reset();
}

// A nested write's rows as it found them; what they hold in the end is read at
// this write's own commit.
void RecordedWrite::Absorb(std::vector<RowState> rows) {
  for (RowState& row : rows)
    if (FirstTouch(row.table, row.id)) m_change.rows.push_back({row.table, row.id, std::move(row.before), std::nullopt});
}

void RecordedWrite::Commit() {
  if (Recording()) {
    std::vector<bool> known(m_change.rows.size(), false);
    for (const size_t index : m_known) known[index] = true;
    for (size_t i = 0; i < m_change.rows.size(); ++i)
      if (!known[i] || m_outer != nullptr) {
        RowState& row = m_change.rows[i];
        row.after = Rows(row.table).Read(row.id);
      }
    // A row added and deleted within the write has no image on either side, so it drops out here.
    std::erase_if(m_change.rows, [](const RowState& row) { return row.before == row.after; });
    m_tables.clear();
  }
  m_transaction.commit();
  if (m_outer != nullptr) {
    if (!m_change.rows.empty()) m_outer->Absorb(std::move(m_change.rows));
    return;
  }
  // Cleared before publishing, so a write begun by a listener is not taken as nested in this
  // finished one.
  m_db.setOpenWrite(nullptr);
  if (!m_change.rows.empty()) m_db.hub().Publish(m_change);
}
