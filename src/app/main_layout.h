// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// A rectangle in client coordinates of the main window, in pixels.
struct LayoutRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const LayoutRect&) const = default;
};

// Where the page list and the pages go.
struct MainLayout {
  LayoutRect pageList;
  LayoutRect page;  // the same for each of the four pages
  bool operator==(const MainLayout&) const = default;
};

// Smallest client area that is laid out is one pixel more than this.
inline constexpr int kLayoutMinWidth = 400;
inline constexpr int kLayoutMinHeight = 200;

// Returns the layout for a client area of cx x cy pixels and a page list of
// `listWidth` pixels (the list keeps its width): nothing unless cx > 400 and
// cy > 200.
std::optional<MainLayout> ComputeMainLayout(int cx, int cy, int listWidth);
