// SPDX-License-Identifier: GPL-3.0-or-later
#include "currencies/ui/dialog_units.h"

#include <QFontMetricsF>
#include <cmath>

// Measures the font once, when built, and scales dialog units to whole pixels from those two
// stored figures, so another font needs another object.
DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  // The average over both alphabets, the way the platform measures a dialog font.
  m_charWidth = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  m_charHeight = metrics.height();
}

// Halves round away from zero: at an average width of 7, 306 units are 535.5 and give 536 pixels.
int DialogUnits::X(int units) const { return static_cast<int>(std::lround(units * m_charWidth / 4.0)); }
int DialogUnits::Y(int units) const { return static_cast<int>(std::lround(units * m_charHeight / 8.0)); }

// Position and size round separately, so the right edge can differ by a pixel from X(x + width).
QRect DialogUnits::Rect(int x, int y, int width, int height) const {
  return QRect(X(x), Y(y), X(width), Y(height));
}

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }
