// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "transactions/journal_layout.h"

namespace {

// Checks the journal page's layout arithmetic with worked numbers: where the controls go, how wide
// the columns are and which grid rows can be selected.
TEST(JournalLayout, ControlsFollowTheClientSize) {
  const auto layout = LayoutJournalPage(800, 500);
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->label, (PageRect{5, 5, 30, 20}));
  EXPECT_EQ(layout->filter, (PageRect{35, 5, 760, 20}));
  // The grid ends at 30 + 428 = 458, 5 above the buttons, which end at 463 + 32 = 495, 5 above the
  // bottom edge.
  EXPECT_EQ(layout->grid, (PageRect{5, 30, 790, 428}));
  EXPECT_EQ(layout->buttonNew, (PageRect{5, 463, 100, 32}));
  EXPECT_EQ(layout->buttonModify, (PageRect{110, 463, 100, 32}));
  EXPECT_EQ(layout->buttonDelete, (PageRect{215, 463, 100, 32}));
  EXPECT_EQ(layout->buttonImport, (PageRect{320, 463, 100, 32}));

  // One side of 1 or less is enough to give no layout.
  for (auto [cx, cy] : {std::pair{1, 500}, {800, 1}, {0, 0}, {-5, 300}}) {
    SCOPED_TRACE(::testing::Message() << cx << "x" << cy);
    EXPECT_FALSE(LayoutJournalPage(cx, cy).has_value());
  }
  EXPECT_TRUE(LayoutJournalPage(2, 2).has_value());
}

TEST(JournalLayout, ColumnWidthsShareWhatIsLeftAndKeepNegativeOnes) {
  struct Case {
    int cx;
    std::array<int, 6> widths;
  };
  // The three shared columns get 30, 30 and 40 percent of cx - 190: 610 gives 183, 183 and 244.
  // However narrow the page, none goes below -1.
  const Case cases[] = {
      {800, {70, 183, 183, 80, 244, -1}},
      {191, {70, 0, 0, 80, 0, -1}},
      {200, {70, 3, 3, 80, 4, -1}},
      {190, {70, 0, 0, 80, 0, -1}},
      {188, {70, 0, 0, 80, 0, -1}},    // -0.6 and -0.8 cut toward zero are 0
      {187, {70, 0, 0, 80, -1, -1}},   // -1.2 stays negative: kept
      {186, {70, -1, -1, 80, -1, -1}},
      {10, {70, -1, -1, 80, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cx);
    EXPECT_EQ(JournalColumnWidths(c.cx), c.widths);
  }
}

TEST(JournalLayout, OnlyDataRowsAreSelections) {
  // Row 0 is not data but is in the count, so five rows leave 1 to 4.
  EXPECT_FALSE(IsDataRow(0, 5));
  EXPECT_FALSE(IsDataRow(-1, 5));
  EXPECT_TRUE(IsDataRow(1, 5));
  EXPECT_TRUE(IsDataRow(4, 5));
  EXPECT_FALSE(IsDataRow(5, 5));
  EXPECT_FALSE(IsDataRow(1, 1));
}

}  // namespace
