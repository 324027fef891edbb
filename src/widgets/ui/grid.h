// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGridRows;
class QMenu;

// The list grid of the pages: one header row, whole-row single selection, cells
// not editable, sorting by a click on a header (byte-wise text comparison,
// ascending first, reversed on each further click of the same column; hidden
// columns and the selection move with their rows; the arrow points up for
// ascending). Model/view, so it stays fast at 100,000 rows.
//
// Ctrl+C copies the selected row; the context menu copies it, copies every shown
// row, or exports them to a CSV file, in the order and filter shown, from the
// model's display texts (whatever model the grid shows).
//
// Rows are numbered as the pages count them: the header is row 0, data rows are
// 1 to GetRowCount() - 1. A hidden row keeps its index.
//
// The rows live in a CGridRows model: by default the texts as they are put
// (CGridModel); a page with a long list hands the grid its own.
class CGrid : public QTableView {
  Q_OBJECT

 public:
  explicit CGrid(QWidget* parent = nullptr);
  CGrid(std::unique_ptr<CGridRows> rows, QWidget* parent = nullptr);
  ~CGrid() override;

  void SetColumnCount(int columns);
  int GetColumnCount() const;
  // Rows including the header: SetRowCount(1) leaves only the header.
  void SetRowCount(int rows);
  int GetRowCount() const;

  void SetHeaderText(int column, const QString& text);
  QString GetHeaderText(int column) const;
  // Width in pixels; 0 hides the column (its texts still move with the rows).
  void SetColumnWidth(int column, int pixels);
  int GetColumnWidth(int column) const;

  // Appends one data row and returns its row index. Missing texts are empty.
  int AppendRow(const QStringList& texts);
  int AppendRow(std::vector<std::string> utf8Texts);
  // Row >= 1.
  void SetItemText(int row, int column, const QString& text);
  QString GetItemText(int row, int column) const;
  std::string GetItemTextUtf8(int row, int column) const;
  // Right alignment of one cell (the pages right-align amounts).
  void SetItemRightAligned(int row, int column, bool right);
  bool IsItemRightAligned(int row, int column) const;
  void DeleteRow(int row);

  // Height 0 in the pages' terms: the row is not shown but keeps its index.
  void SetRowHidden(int row, bool hidden);
  bool IsRowHidden(int row) const;
  // Hides or shows all data rows at once; hidden[i] is for row i + 1.
  void SetRowsHidden(const std::vector<bool>& hidden);

  // Off: changes are collected without repainting. On: one repaint.
  void SetRedraw(bool on);

  // Sorts the data rows by a column as a header click does. The selection
  // stays on its row; when that row moves, the notification says where to.
  void SortByColumn(int column, bool ascending);

  // Runs a change the caller makes to the model directly, as the grid's own
  // changes run: the selection stays on the same row number, unannounced.
  void ChangeRows(const std::function<void()>& change);

  // The selected data row, or 0 for none.
  int GetSelectedRow() const;
  // Selects a data row as a click does (the notification is sent).
  void SelectRow(int row);

  // The file name the CSV export suggests ("transacciones.csv").
  void SetExportName(const QString& fileName) { m_exportName = fileName; }
  // The selected row, tab-separated, to the clipboard; nothing without a selection.
  void CopySelectedRow();
  // The header and every shown row, tab-separated, to the clipboard.
  void CopyAll();
  // Asks for a file and writes the header and every shown row to it as CSV; a
  // failed write is told to the user.
  void ExportCsv();
  // The context menu: "Copiar", "Copiar todo", "Exportar a CSV…". The caller owns it.
  QMenu* CreateContextMenu();

 signals:
  // The row of the new focus cell; the header counts as row 0.
  void selectionRowChanged(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Runs a change of the rows; the selection stays on the same row number (the
  // pages keep that number), and no notification is sent for it.
  template <typename Change>
  void KeepSelection(Change&& change);
  // Puts the selection on `row` (0: none) without a notification; a row the
  // model leaves out of the view stays selected unseen until it is shown.
  void RestoreSelection(int row);
  void OnCurrentRowChanged(const QModelIndex& current);
  void OnHeaderClicked(int column);
  // Makes the view's hidden rows match the rows' own flags.
  void ApplyHiddenFlags();
  void ApplyColumnWidths();
  void StyleHeader();

  std::unique_ptr<CGridRows> m_model;
  // The selected row while the model leaves it out of the view; 0 for none.
  int m_unseenSelection = 0;
  // Where a sort while deferred moved the selected row; put back on publishing.
  int m_rowAfterPublish = 0;
  std::vector<int> m_columnWidths;  // -1: the default width
  int m_sortColumn = -1;
  bool m_sortAscending = true;
  int m_silent = 0;
  QString m_exportName = QStringLiteral("lista.csv");
};
