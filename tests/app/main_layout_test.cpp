// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_layout.h"

#include <gtest/gtest.h>

namespace {

// Pins ComputeMainLayout at its edges: no layout until the width passes 400 and the height passes
// 200, then one rectangle for the list and one for the pages, with margins of 10.
constexpr int kListWidth = 129;

TEST(MainLayoutTest, NothingUpToTheThresholds) {
  const struct {
    int cx, cy;
  } cases[] = {{400, 300}, {800, 200}, {400, 200}, {0, 0}, {-5, 900}, {401, 200}, {400, 201}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
    EXPECT_EQ(ComputeMainLayout(c.cx, c.cy, kListWidth), std::nullopt);
  }
}

TEST(MainLayoutTest, ListAtTheLeftAndPagesFillingTheRest) {
  const struct {
    int cx, cy, listWidth;
    // Rectangles read x, y, width, height. For 401 x 201 the pages start at 10 + 129 + 10 = 149
    // and are 401 - 149 - 10 = 242 wide and 201 - 20 = 181 high.
    MainLayout expected;
  } cases[] = {
      {401, 201, kListWidth, {{10, 10, 129, 181}, {149, 10, 242, 181}}},
      {771, 520, kListWidth, {{10, 10, 129, 500}, {149, 10, 612, 500}}},
      // The list keeps whatever width it has, even one wider than the window.
      {500, 300, 480, {{10, 10, 480, 280}, {500, 10, -10, 280}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy << " list " << c.listWidth);
    const std::optional<MainLayout> layout = ComputeMainLayout(c.cx, c.cy, c.listWidth);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(*layout, c.expected);
  }
}

}  // namespace
