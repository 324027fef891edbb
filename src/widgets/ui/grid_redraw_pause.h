// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ui/grid.h"

// Redrawing off for a bulk change of a grid, on again (one repaint) however the
// change ends, also when a read throws.
class CGridRedrawPause {
 public:
  explicit CGridRedrawPause(CGrid& grid) : m_grid(grid) { m_grid.SetRedraw(false); }
  ~CGridRedrawPause() { m_grid.SetRedraw(true); }
  CGridRedrawPause(const CGridRedrawPause&) = delete;
  CGridRedrawPause& operator=(const CGridRedrawPause&) = delete;

 private:
  CGrid& m_grid;
};
