// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_layout.h"

namespace {

// Places the list and the page side by side, one margin apart.
constexpr int kMargin = 10;

}  // namespace

std::optional<MainLayout> ComputeMainLayout(int cx, int cy, int listWidth) {
  if (cx <= kLayoutMinWidth || cy <= kLayoutMinHeight) return std::nullopt;
  MainLayout layout;
  layout.pageList = {kMargin, kMargin, listWidth, cy - 2 * kMargin};
  // Three margins across: with cx 777 and listWidth 129, x is 149 and width 618.
  layout.page = {listWidth + 2 * kMargin, kMargin, cx - listWidth - 3 * kMargin, cy - 2 * kMargin};
  return layout;
}
