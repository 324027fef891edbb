// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo/row_swap.h"

#include <memory>
#include <utility>
#include <vector>

#include "data/cppsqlite3_transaction.h"
#include "data/exact_rows.h"

namespace {

const std::optional<RowValues>& Image(const RowState& row, RowSide side) {
  return side == RowSide::Before ? row.before : row.after;
}

// One reader and writer per table, made on first use.
class TableAccess {
 public:
  explicit TableAccess(CppSQLite3DB& db) : m_db(db) {}
  ExactRows& operator[](TableRef table) {
    for (auto& [known, rows] : m_rows)
      if (known == table) return *rows;
    return *m_rows.emplace_back(table, std::make_unique<ExactRows>(m_db, table)).second;
  }

 private:
  CppSQLite3DB& m_db;
  std::vector<std::pair<TableRef, std::unique_ptr<ExactRows>>> m_rows;
};

}  // namespace

bool SwapRows(CppSQLite3DB& db, const std::vector<RowState>& rows, RowSide from, RowSide to) {
  CppSQLite3Transaction transaction(db);
  {
    TableAccess tables(db);
    // Every row is checked before any is written, so a refusal leaves the file untouched.
    for (const RowState& row : rows)
      if (tables[row.table].Read(row.id) != Image(row, from)) return false;
    // All removals first: a row that moves back may take an ID another one frees.
    for (const RowState& row : rows)
      if (Image(row, from)) tables[row.table].Remove(row.id);
    for (const RowState& row : rows)
      if (const auto& image = Image(row, to)) tables[row.table].Insert(row.id, *image);
  }
  transaction.commit();
  return true;
}
