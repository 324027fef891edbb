// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

// Where the Transacciones page puts its controls for a client size, in pixels.
struct PageRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PageRect&) const = default;
};

struct JournalLayout {
  // "Importar…" and "Programadas…" come after the three buttons of the page, in their row.
  PageRect label, filter, grid, buttonNew, buttonModify, buttonDelete, buttonImport, buttonScheduled;
};

// Returns the positions for a page of cx by cy pixels, or none when either is
// not above 1 (the page keeps its positions then).
std::optional<JournalLayout> LayoutJournalPage(int cx, int cy);

// Widths of the six list columns for a page cx pixels wide: 70 for the date,
// 80 for the amount, 30 %, 30 % and 40 % of cx - 190 for the names and the
// remark, cut toward zero. -1 means keep the current width: the hidden ID column
// always, and the three shares when they would be negative.
std::array<int, 6> JournalColumnWidths(int cx);

// True when `row` designates a data row of a grid with `rowCount` rows
// (header included): the rows "Modificar" and "Eliminar" accept.
inline bool IsDataRow(int row, int rowCount) { return row >= 1 && row < rowCount; }
