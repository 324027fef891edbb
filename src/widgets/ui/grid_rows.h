// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// What a CGrid shows: its column titles and its data rows, each with its texts,
// the alignment of its cells and a hidden flag, as a Qt table model. CGridModel keeps the texts it is
// given; a page with a long list puts its own compact rows behind the grid.
//
// Data rows count from 0 (grid row r + 1) and keep their numbers while hidden.
// A model either keeps hidden rows among the view's rows, where the grid hides
// them, or leaves them out of the view, which then maps its rows through
// ViewRowOf and DataRowOf.
//
// While deferred (the grid's redraw is off) changes are stored but not
// announced; leaving deferred mode announces them at once.
class CGridRows : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : ColumnCount();
  }
  // The column titles across, left-aligned, and the row numbers from 1 down the side.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Cells are shown and selected, never edited nor dragged.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The stored rows, announced or not, hidden ones included.
  virtual int StoredRowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual void SetColumnCount(int columns) = 0;
  void SetHeaderText(int column, const QString& text);
  QString HeaderText(int column) const { return m_headers.value(column); }

  // Cuts or pads the data rows to `rows`.
  virtual void SetStoredRowCount(int rows) = 0;
  // Appends one row (texts cut or padded to the column count); returns its data row.
  virtual int AppendRow(std::vector<std::string> texts) = 0;
  virtual void SetText(int row, int column, std::string text) = 0;
  // The cell's text in UTF-8; empty outside the rows.
  virtual std::string Text(int row, int column) const = 0;
  virtual void SetRightAligned(int row, int column, bool right) = 0;
  virtual bool IsRightAligned(int row, int column) const = 0;
  virtual void RemoveRow(int row) = 0;

  // The hidden flag travels with its row when sorting.
  virtual void SetHiddenFlag(int row, bool hidden) = 0;
  virtual bool HiddenFlag(int row) const = 0;

  // Stable sort of the rows by the bytes of one column's texts. Returns the
  // data row that data row `follow` has become (-1 for none), so the grid's
  // selection stays on the same row whatever the rows are.
  virtual int SortRows(int column, bool ascending, int follow) = 0;

  virtual void SetDeferred(bool deferred) = 0;
  virtual bool IsDeferred() const = 0;
  // True when leaving deferred mode will announce changes.
  virtual bool HasPendingChanges() const = 0;

  // True when hidden rows stay among the view's rows (the grid hides them);
  // false when the model leaves them out of the view.
  virtual bool KeepsHiddenRowsInView() const { return true; }
  // The view row that shows data row `row`, or -1 when it is left out.
  virtual int ViewRowOf(int row) const { return row; }
  // The data row that view row `viewRow` shows.
  virtual int DataRowOf(int viewRow) const { return viewRow; }
  // Announces changed hidden flags (models that leave hidden rows out).
  virtual void AnnounceHiddenFlags() {}

 protected:
  // One title per column, empty for the new ones; SetColumnCount calls it.
  void ResizeHeaders(int columns);

 private:
  QStringList m_headers;
};
