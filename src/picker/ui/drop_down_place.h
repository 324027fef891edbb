// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// Where a drop-down list of `height` pixels opens for a control at `control`
// (both in screen coordinates) within the screen's free area `room`: below
// the control where it fits, else above it where it fits there, else on the
// side with more room, shortened to it; moved left as far as needed to stay
// on the screen.
QRect DropDownPlace(const QRect& control, int height, const QRect& room);
