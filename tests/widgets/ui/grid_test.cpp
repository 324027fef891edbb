// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ui/grid_header.h"
#include "widgets/ui/grid_model.h"

namespace {

// A shown grid of three columns, the last one hidden as the pages hide their IDs.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(400, 300);
    grid.SetColumnCount(3);
    grid.SetHeaderText(0, "Nombre");
    grid.SetHeaderText(1, "Monto");
    grid.SetHeaderText(2, "ID");
    grid.SetColumnWidth(2, 0);
    // From here on each change the model signals is checked against Qt's rules for models, and a
    // breach ends the program at once. It is attached after the columns are set up and before any
    // row is added.
    tester = std::make_unique<QAbstractItemModelTester>(
        grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.show();
  }

  void Fill(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) grid.AppendRow(row);
  }

  // Reads from row 1, since row 0 is the header. Hidden rows are included, because hiding does not
  // take a row out of the count.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 1; row < grid.GetRowCount(); ++row) texts.push_back(grid.GetItemTextUtf8(row, column));
    return texts;
  }

  // The section's position is asked of the header, so scrolling and changed widths are allowed
  // for; the click lands 5 px inside its left edge.
  void ClickHeader(int column) {
    QHeaderView* header = grid.horizontalHeader();
    const QPoint inside(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
  }

  // Takes a grid row; the model does not hold the header, so grid row 1 is model row 0.
  void ClickRow(int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  }

  CGrid grid;
  // Declared after the grid so that it is destroyed first, while the model it watches still
  // exists.
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(GridTest, HeaderClicksSortByBytesAscendingThenReverse) {
  // UTF-8 bytes: upper case before lower case, accented letters after both.
  Fill({{"a", "2", "1"}, {"\xC3\xA1", "5", "2"}, {"B", "1", "3"}, {"", "4", "4"}, {"ab", "3", "5"}});
  struct Step {
    int column;
    std::vector<std::string> names;
  };
  // Each step starts from the order the one before left. The last one goes back to the first
  // column and must be ascending: the direction used there earlier is not remembered.
  const std::vector<Step> steps = {
      {0, {"", "B", "a", "ab", "\xC3\xA1"}},
      {0, {"\xC3\xA1", "ab", "a", "B", ""}},
      {0, {"", "B", "a", "ab", "\xC3\xA1"}},
      {1, {"B", "a", "ab", "", "\xC3\xA1"}},  // another column starts ascending again
      {0, {"", "B", "a", "ab", "\xC3\xA1"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("click " + std::to_string(i));
    ClickHeader(steps[i].column);
    EXPECT_EQ(Column(0), steps[i].names);
  }
}

TEST_F(GridTest, EmptyingForAReloadDropsTheSortArrowAndStartsAscendingAgain) {
  Fill({{"b", "", "1"}, {"a", "", "2"}});
  ClickHeader(0);
  ASSERT_TRUE(grid.horizontalHeader()->isSortIndicatorShown());
  grid.SetRowCount(1);
  EXPECT_FALSE(grid.horizontalHeader()->isSortIndicatorShown());
  Fill({{"b", "", "1"}, {"a", "", "2"}, {"c", "", "3"}});
  // Had the grid remembered the earlier sort, this would count as a second click on the same
  // column and give c, b, a.
  ClickHeader(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GridTest, SortingMovesHiddenTextAlignmentAndHiddenStateWithTheRow) {
  Fill({{"c", " 3,00", "30"}, {"a", " 1,00", "10"}, {"b", " 2,00", "20"}});
  grid.SetItemRightAligned(1, 1, true);  // the row of "c"
  grid.SetRowHidden(3, true);            // the row of "b"
  // "c" goes from row 1 to 3, "a" from 2 to 1 and "b" from 3 to 2, so the alignment must turn up
  // at row 3 and the hidden state at row 2.
  grid.SortByColumn(0, true);

  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{" 1,00", " 2,00", " 3,00"}));
  EXPECT_TRUE(grid.IsItemRightAligned(3, 1));
  EXPECT_FALSE(grid.IsItemRightAligned(1, 1));
  EXPECT_TRUE(grid.IsRowHidden(2));
  EXPECT_TRUE(grid.isRowHidden(1));  // the view row of grid row 2
  EXPECT_FALSE(grid.isRowHidden(2));
  EXPECT_EQ(grid.GetColumnWidth(2), 0);
}

TEST_F(GridTest, EqualTextsKeepTheirOrderInBothDirections) {
  Fill({{"x", "", "1"}, {"y", "", "2"}, {"x", "", "3"}, {"y", "", "4"}});
  grid.SortByColumn(0, true);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"1", "3", "2", "4"}));
  // Descending is not the ascending list read backwards, which would give 4, 2, 3, 1. Rows with
  // equal texts stay in the order they had, so 2 comes before 4 and 1 before 3.
  grid.SortByColumn(0, false);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"2", "4", "1", "3"}));
}

TEST_F(GridTest, HiddenRowsKeepTheirIndices) {
  Fill({{"a", "", "1"}, {"b", "", "2"}, {"c", "", "3"}});
  // The flags leave the header out: the first one is for grid row 1, so the second hides "b" in
  // row 2.
  grid.SetRowsHidden({false, true, false});
  EXPECT_EQ(grid.GetRowCount(), 4);
  EXPECT_TRUE(grid.IsRowHidden(2));
  EXPECT_EQ(grid.GetItemText(2, 0), "b");
  EXPECT_EQ(grid.GetItemText(3, 0), "c");
  EXPECT_TRUE(grid.isRowHidden(1));

  // A hidden row can still be deleted by its index; the rows below move up.
  grid.DeleteRow(2);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "c"}));
  // The hidden state went away with "b"; "c", now in row 2, must not inherit it, neither in the
  // grid nor in the view.
  EXPECT_FALSE(grid.IsRowHidden(2));
  EXPECT_FALSE(grid.isRowHidden(1));

  grid.SetRowsHidden({true, true});
  grid.SetRowsHidden({false, false});
  EXPECT_FALSE(grid.isRowHidden(0));
  EXPECT_FALSE(grid.isRowHidden(1));
}

TEST_F(GridTest, SelectionNotificationCountsTheHeaderAsRowZero) {
  Fill({{"a", "", "1"}, {"b", "", "2"}, {"c", "", "3"}});
  QSignalSpy spy(&grid, &CGrid::selectionRowChanged);
  ClickRow(1);
  ClickRow(3);
  // Selecting from code notifies just as a click does.
  grid.SelectRow(2);
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
  EXPECT_EQ(spy.at(1).at(0).toInt(), 3);
  EXPECT_EQ(spy.at(2).at(0).toInt(), 2);
  EXPECT_EQ(grid.GetSelectedRow(), 2);
  EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
}

TEST_F(GridTest, RowChangesKeepTheSelectedRowNumberWithoutNotifying) {
  Fill({{"a", "", "1"}, {"b", "", "2"}, {"c", "", "3"}});
  grid.SelectRow(2);
  QSignalSpy spy(&grid, &CGrid::selectionRowChanged);

  grid.DeleteRow(2);  // "c" moves up into the selected place
  EXPECT_EQ(grid.GetSelectedRow(), 2);
  grid.AppendRow(std::vector<std::string>{"d", "", "4"});
  EXPECT_EQ(grid.GetSelectedRow(), 2);
  // The rows are a, c, d here. This leaves a, d with row 2 still selected; the next deletion
  // leaves only a, so row 2 no longer exists and the selection falls to 0, again without a signal.
  grid.DeleteRow(2);
  grid.DeleteRow(2);  // the selected number is past the end now
  EXPECT_EQ(grid.GetSelectedRow(), 0);
  EXPECT_EQ(spy.count(), 0);
}

// A header sort moves the rows; the selection must keep marking the same row
// (the same transaction), and the page is told its new number.
TEST_F(GridTest, SortKeepsTheSelectionOnItsRowAndSaysWhereItWent) {
  Fill({{"c", "", "1"}, {"a", "", "2"}, {"b", "", "3"}, {"a", "", "4"}});
  struct Step {
    int column;
    bool ascending;
    int selected;  // the row that holds ID 3 afterwards
    bool moved;
  };
  grid.SelectRow(3);  // "b", ID 3
  // Made after SelectRow, whose own notification would otherwise be counted.
  QSignalSpy spy(&grid, &CGrid::selectionRowChanged);
  // a2 a4 b3 c1; c1 b3 a2 a4; c1 a2 b3 a4; a4 b3 a2 c1
  const Step steps[] = {{0, true, 3, false}, {0, false, 2, true}, {2, true, 3, true}, {2, false, 2, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.column) + (step.ascending ? " up" : " down"));
    spy.clear();
    grid.SortByColumn(step.column, step.ascending);
    EXPECT_EQ(grid.GetSelectedRow(), step.selected);
    // The number alone could be right by chance; the ID shows that it is still the same row.
    EXPECT_EQ(grid.GetItemTextUtf8(grid.GetSelectedRow(), 2), "3");
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    // Told only when the row moved.
    ASSERT_EQ(spy.count(), step.moved ? 1 : 0);
    if (step.moved) {
      EXPECT_EQ(spy.last().at(0).toInt(), step.selected);
    }
  }

  // Nothing selected: nothing is selected afterwards.
  grid.SelectRow(0);
  grid.SortByColumn(0, true);
  EXPECT_EQ(grid.GetSelectedRow(), 0);
}

TEST_F(GridTest, ASortWhileRedrawIsOffStillFollowsTheSelectedRow) {
  Fill({{"c", "", "1"}, {"a", "", "2"}, {"b", "", "3"}});
  grid.SelectRow(1);
  // The sort happens while the view has not been told of it, so the new place of "c", row 3
  // instead of 1, has to reach the view's selection when redraw comes back.
  grid.SetRedraw(false);
  grid.SortByColumn(0, true);
  grid.SetRedraw(true);
  EXPECT_EQ(grid.GetSelectedRow(), 3);
  EXPECT_EQ(grid.GetItemTextUtf8(3, 0), "c");
}

TEST_F(GridTest, SortArrowPointsUpForAscending) {
  Fill({{"b", "", "1"}, {"a", "", "2"}});
  auto* header = qobject_cast<CGridHeader*>(grid.horizontalHeader());
  ASSERT_NE(header, nullptr);
  ClickHeader(0);
  EXPECT_EQ(header->ArrowOf(0), QStyleOptionHeader::SortUp);
  // Only the sorted column carries an arrow.
  EXPECT_EQ(header->ArrowOf(1), QStyleOptionHeader::None);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b"}));
  ClickHeader(0);
  EXPECT_EQ(header->ArrowOf(0), QStyleOptionHeader::SortDown);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
}

TEST_F(GridTest, SetRowCountOneLeavesOnlyTheHeader) {
  Fill({{"a", "", "1"}, {"b", "", "2"}});
  grid.SelectRow(2);
  grid.SetRowHidden(1, true);
  grid.SetRowCount(1);
  EXPECT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(grid.model()->rowCount(), 0);
  EXPECT_EQ(grid.GetSelectedRow(), 0);
  // Reading a row that is gone gives an empty text, not a failure.
  EXPECT_EQ(grid.GetItemText(1, 0), "");

  // Rows added later start shown, empty and left-aligned.
  grid.SetRowCount(3);
  EXPECT_EQ(grid.GetRowCount(), 3);
  // Row 1 was hidden before the grid was emptied; the new row in its place must not take that
  // over.
  EXPECT_FALSE(grid.IsRowHidden(1));
  EXPECT_FALSE(grid.isRowHidden(0));
  EXPECT_EQ(grid.GetItemText(1, 0), "");
}

TEST_F(GridTest, RedrawOffCollectsChangesIntoOneReset) {
  Fill({{"old", "", "0"}});
  grid.SelectRow(1);
  QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
  QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);

  grid.SetRedraw(false);
  for (int i = 0; i < 500; ++i) {
    // The returned number counts the header, so it can go straight to the other grid methods, even
    // while the view has not seen the row.
    const int row = grid.AppendRow(QStringList{QString::number(i), "x"});
    grid.SetItemRightAligned(row, 1, true);
  }
  grid.SetItemText(1, 0, "new");
  grid.SetRowHidden(2, true);
  // The header, "old" and the 500 new rows. The model goes on reporting the one row it had before
  // redraw was turned off.
  EXPECT_EQ(grid.GetRowCount(), 502);
  EXPECT_EQ(grid.model()->rowCount(), 1);  // the view has not been told yet
  grid.SetRedraw(true);

  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(grid.model()->rowCount(), 501);
  EXPECT_EQ(grid.GetItemText(1, 0), "new");
  EXPECT_TRUE(grid.isRowHidden(1));
  EXPECT_TRUE(grid.IsItemRightAligned(501, 1));
  // A model reset clears the selection in Qt, so the grid has to restore it by row number.
  EXPECT_EQ(grid.GetSelectedRow(), 1);
  EXPECT_EQ(grid.GetColumnWidth(2), 0);  // the reset keeps the hidden ID column
  EXPECT_TRUE(grid.updatesEnabled());
}

TEST_F(GridTest, ModelShowsTextsAlignmentAndRefusesEditing) {
  // The literals are split because a hex escape takes every hex digit that follows, and the "a" of
  // "and" is one. The second row gives one text for three columns.
  Fill({{"\xC3\xB1" "and\xC3\xBA", " 1.234,50", "7"}, {"short"}});
  grid.SetItemRightAligned(1, 1, true);
  QAbstractItemModel* model = grid.model();
  EXPECT_EQ(model->data(model->index(0, 0)).toString(), QString::fromUtf8("\xC3\xB1" "and\xC3\xBA"));
  EXPECT_EQ(model->data(model->index(1, 2)).toString(), "");  // missing texts are empty
  // The role may hold a vertical part as well; the mask leaves only left or right to compare.
  const auto alignment = [&](int row, int column) {
    return model->data(model->index(row, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(0, 1), Qt::AlignRight);
  EXPECT_EQ(alignment(0, 0), Qt::AlignLeft);
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Monto");
  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(GridTest, HeaderIsBoldElevenPixelsOnTheListBlue) {
  QHeaderView* header = grid.horizontalHeader();
  EXPECT_TRUE(header->isVisible());
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
  EXPECT_EQ(header->font().pixelSize(), 11);
  EXPECT_TRUE(header->font().bold());
  // The header is painted into a picture, so the check covers the colour really drawn and not just
  // a setting.
  const QImage picture = header->grab().toImage();
  // A pixel near the top left corner of the first section, away from the text.
  EXPECT_EQ(picture.pixelColor(1, 1).rgb(), QColor(100, 130, 209).rgb());
}

}  // namespace
