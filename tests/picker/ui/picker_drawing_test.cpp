// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/ui/picker_drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

struct ArrowPixels {
  QRect inked;      // bounding box of every pixel the arrow touches, in image pixels
  int partial = 0;  // pixels only partly covered (smoothed edges)
};

// The drop-down arrow of a 16-pixel-high button, drawn for a screen of `ratio`.
ArrowPixels DrawnArrow(qreal ratio) {
  const int side = qRound(16 * ratio);
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::white);
  image.setDevicePixelRatio(ratio);
  {
    QPainter painter(&image);
    DrawArrow(painter, 0, 0, 16);
  }
  ArrowPixels pixels;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int grey = qGray(image.pixel(x, y));
      if (grey == 255) continue;
      pixels.inked |= QRect(x, y, 1, 1);
      if (grey != 0) ++pixels.partial;
    }
  }
  return pixels;
}

TEST(PickerDrawingTest, TheArrowIsCrispAtScaleOneAndSmoothAtScaleTwoInTheSamePlace) {
  const ArrowPixels single = DrawnArrow(1.0);
  EXPECT_EQ(single.inked, QRect(4, 6, 7, 4));  // rows of 7, 5, 3 and 1 pixels
  EXPECT_EQ(single.partial, 0);

  const ArrowPixels doubled = DrawnArrow(2.0);
  EXPECT_GT(doubled.partial, 0);
  EXPECT_LE(std::abs(doubled.inked.left() - 2 * single.inked.left()), 1);
  EXPECT_LE(std::abs(doubled.inked.top() - 2 * single.inked.top()), 1);
  EXPECT_LE(std::abs(doubled.inked.width() - 2 * single.inked.width()), 2);
  EXPECT_LE(std::abs(doubled.inked.height() - 2 * single.inked.height()), 2);
}

}  // namespace
