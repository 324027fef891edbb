// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QWidget;

// The frame of the editors: a caption with only a close box. Without the close
// box some window managers read "no buttons" as "all buttons" and offer
// minimise and maximise on a window of fixed size.
Qt::WindowFlags EditorWindowFlags();

// Moves `editor` so that it stands centred on the window `over` belongs to,
// kept within that window's screen.
void CenterOnWindow(QWidget* editor, const QWidget* over);
