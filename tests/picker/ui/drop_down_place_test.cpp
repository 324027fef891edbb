// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/ui/drop_down_place.h"

#include <gtest/gtest.h>

namespace {

// A picker 200 x 24 on a 1280 x 860 free area (a maximised window's bottom row).
TEST(DropDownPlaceTest, TheListOpensInsideTheScreen) {
  const QRect room(0, 0, 1280, 860);
  struct Case {
    const char* what;
    QRect control;
    QRect place;
  };
  const Case cases[] = {
      {"room below", QRect(100, 100, 200, 24), QRect(100, 124, 200, 220)},
      {"at the bottom: above", QRect(100, 800, 200, 24), QRect(100, 580, 200, 220)},
      {"just fits below", QRect(100, 616, 200, 24), QRect(100, 640, 200, 220)},
      {"off the right edge", QRect(1200, 100, 200, 24), QRect(1080, 124, 200, 220)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DropDownPlace(c.control, 220, room), c.place);
  }
  // A screen too low for either side: the larger one, shortened.
  EXPECT_EQ(DropDownPlace(QRect(0, 100, 200, 24), 220, QRect(0, 0, 800, 300)), QRect(0, 124, 200, 176));
  EXPECT_EQ(DropDownPlace(QRect(0, 180, 200, 24), 220, QRect(0, 0, 800, 300)), QRect(0, 0, 200, 180));
}

}  // namespace
