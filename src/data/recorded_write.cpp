// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recorded_write.h"

#include <algorithm>
#include <utility>

#include "data/cppsqlite3_db.h"

namespace {

size_t Slot(Table table) { return static_cast<size_t>(table); }

}  // namespace

RecordedWrite::RecordedWrite(CppSQLite3DB& db, std::string label)
    : m_db(db), m_transaction(db), m_outerSink(db.changeSink()) {
  m_change.label = std::move(label);
  if (m_outerSink != nullptr) m_db.setChangeSink(this);
}

RecordedWrite::~RecordedWrite() {
  if (m_outerSink != nullptr && m_db.changeSink() == this) m_db.setChangeSink(m_outerSink);
}

ExactRows& RecordedWrite::Rows(Table table) {
  std::unique_ptr<ExactRows>& rows = m_rows[Slot(table)];
  if (!rows) rows = std::make_unique<ExactRows>(m_db, table);
  return *rows;
}

bool RecordedWrite::FirstTouch(Table table, std::int64_t id) { return m_touched[Slot(table)].insert(id).second; }

void RecordedWrite::Touch(Table table, std::int64_t id) {
  if (m_outerSink == nullptr || !FirstTouch(table, id)) return;
  m_change.rows.push_back({table, id, Rows(table).Read(id), std::nullopt});
}

void RecordedWrite::Touch(Table table, const std::vector<std::int64_t>& ids) {
  for (const std::int64_t id : ids) Touch(table, id);
}

void RecordedWrite::TouchWhere(Table table, std::string_view condition) {
  if (m_outerSink == nullptr) return;
  Touch(table, Rows(table).IdsWhere(condition));
}

// A nested write's rows as it found them; what they hold in the end is read at
// this write's own commit.
void RecordedWrite::Record(RowChange change) {
  for (RowState& row : change.rows)
    if (FirstTouch(row.table, row.id)) m_change.rows.push_back({row.table, row.id, std::move(row.before), std::nullopt});
}

void RecordedWrite::Commit() {
  if (m_outerSink != nullptr) {
    for (RowState& row : m_change.rows) row.after = Rows(row.table).Read(row.id);
    std::erase_if(m_change.rows, [](const RowState& row) { return row.before == row.after; });
    for (auto& rows : m_rows) rows.reset();
    m_db.setChangeSink(m_outerSink);
  }
  m_transaction.commit();
  if (m_outerSink != nullptr && !m_change.rows.empty()) m_outerSink->Record(std::move(m_change));
}
