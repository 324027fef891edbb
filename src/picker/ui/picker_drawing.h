// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;
class QPalette;

// The hand-drawn surface of an account picker, laid out as the classic Windows
// drop-down list box so that it matches the other fields of the dialogs.

// Width of the arrow button at the right of the inside.
inline constexpr int kArrowButtonWidth = 16;

// Draws the sunken 2-pixel edge round `outer`; returns the inside left over.
QRect DrawSunkenEdge(QPainter& painter, const QRect& outer, const QPalette& palette);

// Returns the arrow button: the rightmost 16 pixels of `inside`, or all of it
// when it is narrower.
QRect ArrowButtonRect(const QRect& inside);

// Draws the arrow button raised, or flat (pressed while its tree is open) with
// the arrow moved 1 pixel right and 1 pixel down.
void DrawArrowButton(QPainter& painter, const QRect& button, const QPalette& palette, bool flat);

// Draws the black down-pointing triangle (rows of 7, 5, 3 and 1 pixels) in a
// button whose top is `top`, left `x` and height `height`.
void DrawArrow(QPainter& painter, int x, int top, int height);
