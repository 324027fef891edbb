// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_layout.h"

// Works out control rectangles and list column widths from the page size alone, touching no
// window. Only the filter and grid stretch: at cy 600 the grid ends at 558 and the buttons span
// 563 to 595, leaving 5-pixel gaps.
std::optional<JournalLayout> LayoutJournalPage(int cx, int cy) {
  if (cx <= 1 || cy <= 1) return std::nullopt;
  const int buttonsY = cy - 37;
  JournalLayout layout;
  layout.label = {5, 5, 30, 20};
  layout.filter = {35, 5, cx - 40, 20};
  layout.grid = {5, 30, cx - 10, cy - 72};
  layout.buttonNew = {5, buttonsY, 100, 32};
  layout.buttonModify = {110, buttonsY, 100, 32};
  layout.buttonDelete = {215, buttonsY, 100, 32};
  layout.buttonImport = {320, buttonsY, 100, 32};
  layout.buttonScheduled = {425, buttonsY, 110, 32};
  return layout;
}

std::array<int, 6> JournalColumnWidths(int cx) {
  const int w = cx - 190;
  // The shares are computed in floating point and truncated, as the widths
  // have always been.
  const auto share = [w](double part) {
    const int width = static_cast<int>(part * w);
    // Tested after truncation: cx 188 gives w = -2, whose share -0.6 becomes 0, not -1.
    return width >= 0 ? width : -1;
  };
  return {70, share(0.3), share(0.3), 80, share(0.4), -1};
}
