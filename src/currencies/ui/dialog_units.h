// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// The dialogs were drawn in dialog units, which scale with the dialog's font:
// a horizontal unit is a quarter of the average character width, a vertical
// one an eighth of the character height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // Returns the pixel rectangle of a rectangle given in dialog units.
  QRect Rect(int x, int y, int width, int height) const;
  // Returns the pixel size of a size given in dialog units.
  QSize Size(int width, int height) const;

 private:
  int X(int units) const;
  int Y(int units) const;

  double m_charWidth;
  double m_charHeight;
};
