// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Shrinks the top-level `window` (not yet shown) so that it, with its frame,
// fits into `room`, and moves its frame to the room's top left corner when it
// had to shrink. A window that fits is left as it is. `frame` is what the
// window manager adds around it.
void FitWindowInto(QWidget* window, const QRect& room, const QMargins& frame);

// The same for the available area of the window's screen (without panels),
// with the frame the window has or, before its first showing, one as large as
// a usual title bar and border.
void FitWindowToScreen(QWidget* window);
