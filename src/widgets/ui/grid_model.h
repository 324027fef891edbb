// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/ui/grid_rows.h"

// The cells of a CGrid as UTF-8 texts (a list of 100,000 rows must stay small),
// converted to QString only when the view asks. Model rows are the grid's data
// rows: model row r is grid row r + 1 (the header is the view's header). Hidden
// rows stay in the view, which hides them.
//
// While deferred (the grid's redraw is off) changes are stored but not announced;
// the view goes on seeing the rows it was last told about until Publish() sends
// one reset.
class CGridModel : public CGridRows {
  Q_OBJECT

 public:
  struct Row {
    std::vector<std::string> cells;
    uint64_t rightAligned = 0;  // bit c: column c is right-aligned
    bool hidden = false;
  };

  explicit CGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The stored rows, announced or not.
  int StoredRowCount() const override { return static_cast<int>(m_rows.size()); }
  int ColumnCount() const override { return m_columns; }

  // Changes the number of columns; every row is cut or padded. Always a reset.
  void SetColumnCount(int columns) override;

  // Cuts or pads the data rows to `rows`.
  void SetStoredRowCount(int rows) override;
  // Appends one row (texts cut or padded to the column count); returns its model row.
  int AppendRow(std::vector<std::string> texts) override;
  void SetText(int row, int column, std::string text) override;
  std::string Text(int row, int column) const override { return TextRef(row, column); }
  const std::string& TextRef(int row, int column) const;
  void SetRightAligned(int row, int column, bool right) override;
  bool IsRightAligned(int row, int column) const override;
  void RemoveRow(int row) override;

  // The hidden flag travels with the row when sorting; the view holds the shown state.
  void SetHiddenFlag(int row, bool hidden) override { m_rows[static_cast<size_t>(row)].hidden = hidden; }
  bool HiddenFlag(int row) const override { return m_rows[static_cast<size_t>(row)].hidden; }

  // Stable sort of the rows by the byte values of one column's texts.
  int SortRows(int column, bool ascending, int follow) override;

  // Deferred mode collects changes; leaving it announces them with one reset.
  void SetDeferred(bool deferred) override;
  bool IsDeferred() const override { return m_deferred; }
  // True when leaving deferred mode will reset the view.
  bool HasPendingChanges() const override { return m_pending; }

 private:
  bool ValidCell(int row, int column) const;
  void Publish();

  std::vector<Row> m_rows;
  int m_columns = 0;
  int m_announcedRows = 0;  // the row count the view was last told about
  bool m_deferred = false;
  bool m_pending = false;
};
