// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/screen_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

// Shrinks a window that is too large for a given area, allowing for its frame. FitWindowToScreen
// finds the screen's free area and the frame, and this function does the sums, so it can also be
// used with an area that is no real screen.
void FitWindowInto(QWidget* window, const QRect& room, const QMargins& frame) {
  const QRect inside = room.marginsRemoved(frame);
  if (window->width() <= inside.width() && window->height() <= inside.height()) return;
  // Neither side is ever enlarged, and the window's minimum wins over the room: a width of 900
  // with 500 inside and a minimum of 600 becomes 600.
  window->resize(std::min(window->width(), std::max(inside.width(), window->minimumWidth())),
                 std::min(window->height(), std::max(inside.height(), window->minimumHeight())));
  // Moving a top-level window places its frame, so the corner is the room's and not that of the
  // inner area.
  window->move(room.topLeft());
}

void FitWindowToScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return;
  QMargins frame = window->windowHandle() != nullptr ? window->windowHandle()->frameMargins() : QMargins();
  // Before it is shown the window manager has not framed it yet.
  if (frame.isNull()) {
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    // The order is left, top, right, bottom; only the top has the title bar added to the border.
    frame = QMargins(border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
  }
  FitWindowInto(window, screen->availableGeometry(), frame);
}
