// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/table_text.h"

class QSaveFile;
class QTableView;

// What the user reads when a file could not be saved: "No se pudo guardar el
// archivo «…»: no hay permiso para escribir ahí.", in Spanish whatever Qt says.
QString SaveFailureText(const QSaveFile& file);

// Told every few thousand rows how many of the shown rows are done; false stops.
using GridTextProgress = std::function<bool(size_t done, size_t total)>;

// A view's rows as its user sees them, for copying and export: the model's
// display texts, the columns and rows in the order shown (after a sort), hidden
// rows (a filter) and hidden columns (IDs) left out. Works on any model.
class GridText {
 public:
  explicit GridText(const QTableView& view);

  // Model rows in the order shown, hidden ones left out.
  const std::vector<int>& Rows() const { return m_rows; }

  std::vector<std::string> HeaderCells() const;
  std::vector<std::string> RowCells(int modelRow) const;

  // The header and every shown row as text for `kind`; none when `progress` stopped it.
  std::optional<std::string> AllText(TableTextKind kind, const NumberSeparators& shown,
                                     const GridTextProgress& progress = {}) const;
  // Only `modelRow`, as text for `kind`.
  std::string RowText(int modelRow, TableTextKind kind, const NumberSeparators& shown) const;

  // Writes the header and every shown row as CSV to `path`, replacing it whole
  // or, when it fails or `progress` stops it, not at all. Returns the empty
  // text, or a Spanish message saying why it failed.
  QString WriteCsv(const QString& path, const NumberSeparators& shown, const GridTextProgress& progress = {}) const;

 private:
  bool GoOn(const GridTextProgress& progress, size_t done) const;

  const QTableView& m_view;
  std::vector<int> m_columns;
  std::vector<int> m_rows;
};
