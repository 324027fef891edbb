// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/ui/picker_drawing.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// One ring of an edge: `topLeft` along the top and left, `bottomRight` along the
// bottom and right (corners included), each 1 pixel wide.
void DrawRing(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  // An inner ring can come out empty: a rectangle 2 pixels wide shrinks to 0 when 1 is taken from
  // each side.
  if (r.width() <= 0 || r.height() <= 0) return;
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

QRect DrawSunkenEdge(QPainter& painter, const QRect& outer, const QPalette& palette) {
  DrawRing(painter, outer, palette.color(QPalette::Dark), palette.color(QPalette::Light));
  DrawRing(painter, outer.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
  // Empty when `outer` is 4 pixels or less in either direction, as the edge takes 2 on each side.
  return outer.adjusted(2, 2, -2, -2);
}

QRect ArrowButtonRect(const QRect& inside) {
  const int width = std::min(kArrowButtonWidth, inside.width());
  // QRect's right() is the last pixel inside, hence the + 1: with an inside from 2 to 157 the
  // button starts at 142 and covers 142 to 157, 16 pixels.
  return QRect(inside.right() - width + 1, inside.top(), width, inside.height());
}

void DrawArrowButton(QPainter& painter, const QRect& button, const QPalette& palette, bool flat) {
  const QColor face = palette.color(QPalette::Button);
  if (flat) {
    painter.fillRect(button, face);
    const QColor shadow = palette.color(QPalette::Dark);
    DrawRing(painter, button, shadow, shadow);
    DrawArrow(painter, button.left() + 1, button.top() + 1, button.height());
    return;
  }
  painter.fillRect(button, face);
  // The outer ring has the face colour at the top and left, so the light line that makes the
  // button look raised lies one pixel further in.
  DrawRing(painter, button, face, palette.color(QPalette::Shadow));
  DrawRing(painter, button.adjusted(1, 1, -1, -1), palette.color(QPalette::Light), palette.color(QPalette::Dark));
  DrawArrow(painter, button.left(), button.top(), button.height());
}

void DrawArrow(QPainter& painter, int x, int top, int height) {
  // Whole-number division: a height of 17 gives top + 8, so the four rows of the triangle fall on
  // top + 6 to top + 9.
  const int middle = top + height / 2;
  const QPaintDevice* device = painter.device();
  if (device != nullptr && device->devicePixelRatioF() > 1.0) {
    // A high-density screen gets the same triangle drawn smooth, not in steps.
    const QPointF corners[] = {{x + 4.0, middle - 2.0}, {x + 11.0, middle - 2.0}, {x + 7.5, middle + 2.0}};
    // Saved and restored so that the smoothing, the missing pen and the black brush do not carry
    // over into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(corners, 3);
    painter.restore();
    return;
  }
  // Each row starts one pixel further right and is two shorter, which keeps all four centred on x
  // + 7: the first covers x + 4 to x + 10, the last only x + 7.
  for (int row = 0; row < 4; ++row) {
    // Rows m-2 .. m+1 run from x+4+row to x+10-row.
    painter.fillRect(QRect(x + 4 + row, middle - 2 + row, 7 - 2 * row, 1), Qt::black);
  }
}
