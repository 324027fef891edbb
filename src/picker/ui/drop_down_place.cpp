// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/ui/drop_down_place.h"

#include <algorithm>

// Measures the free rows on both sides of the control, starts from a place below it, changes that
// only when the height does not fit, and corrects the sides last.
QRect DropDownPlace(const QRect& control, int height, const QRect& room) {
  const int below = room.bottom() - control.bottom();
  const int above = control.top() - room.top();
  QRect place(control.left(), control.bottom() + 1, control.width(), height);
  if (below < height && above >= height) {
    place.moveBottom(control.top() - 1);
  } else if (below < height) {
    if (above > below) {
      place.setHeight(above);
      place.moveBottom(control.top() - 1);
    } else {
      place.setHeight(std::max(below, 0));
    }
  }
  if (place.right() > room.right()) place.moveRight(room.right());
  // Checked after the right side, so the left edge wins when the list is wider than the room.
  if (place.left() < room.left()) place.moveLeft(room.left());
  return place;
}
