// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/journal_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ui/grid.h"

namespace {

// The journal's grid over its own model, the model checked by Qt's tester
// through every change.
class JournalModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<CJournalModel>();
    model = owned.get();
    grid = std::make_unique<CGrid>(std::move(owned));
    grid->resize(600, 400);
    grid->SetColumnCount(6);
    grid->SetColumnWidth(5, 0);
    tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid->show();
    for (int i = 1; i <= 6; ++i)
      grid->AppendRow(std::vector<std::string>{"2024-01-0" + std::to_string(i), i % 2 ? "Caja" : "Banco", "Súper",
                                               "    " + std::to_string(i) + ",00", i % 3 ? "pan" : "vino",
                                               std::to_string(i)});
  }

  void Filter(const char* text) {
    std::optional<JournalMatches> matches = model->Store().FindMatches(text);
    ASSERT_TRUE(matches);
    grid->ChangeRows([&] { model->ApplyMatches(std::move(*matches)); });
  }
  std::vector<std::string> ViewIds() const {
    std::vector<std::string> ids;
    for (int row = 0; row < model->rowCount(); ++row)
      ids.push_back(model->index(row, 5).data().toString().toStdString());
    return ids;
  }
  void ClickViewRow(int viewRow) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(viewRow, 0)).center());
  }

  CJournalModel* model = nullptr;
  std::unique_ptr<CGrid> grid;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(JournalModelTest, TheModelHoldsUpThroughEveryKindOfChange) {
  grid->SetRedraw(false);
  for (int i = 7; i <= 40; ++i) grid->AppendRow(QStringList{"2024-02-01", "Caja", "Banco", "    1,00", "té", QString::number(i)});
  grid->SetItemText(2, 4, "vino tinto");
  grid->SetRedraw(true);
  EXPECT_EQ(model->rowCount(), 40);
  Filter("vino");
  EXPECT_EQ(ViewIds(), (std::vector<std::string>{"2", "3", "6"}));
  grid->SortByColumn(5, false);  // by the ID texts, descending: "6" "3" "2"
  EXPECT_EQ(ViewIds(), (std::vector<std::string>{"6", "3", "2"}));
  grid->DeleteRow(1);  // a hidden row: the view keeps its rows
  EXPECT_EQ(model->rowCount(), 3);
  grid->DeleteRow(grid->GetRowCount() - 1);
  model->AppendEntry({50, "2024-03-01", 1, 2, 2.5, "agua"}, "Caja", "Banco");
  EXPECT_EQ(ViewIds().back(), "50");  // shown whatever the filter
  model->ReplaceEntry(grid->GetRowCount() - 2, {51, "2024-03-02", 1, 2, 3.0, "vino"}, "Caja", "Banco");
  grid->SetRowsHidden(std::vector<bool>(static_cast<size_t>(grid->GetRowCount() - 1), false));
  EXPECT_EQ(model->rowCount(), grid->GetRowCount() - 1);
  model->SetStore(model->TakeStore());
  grid->SetRowCount(1);
  EXPECT_EQ(model->rowCount(), 0);
  grid->SetRowCount(3);
  EXPECT_EQ(model->rowCount(), 2);
}

// Hidden rows are not view rows, but the pages count and address them as before.
TEST_F(JournalModelTest, HiddenRowsKeepTheirNumbersOutsideTheView) {
  Filter("vino");
  EXPECT_EQ(grid->GetRowCount(), 7);
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_TRUE(grid->IsRowHidden(1));
  EXPECT_FALSE(grid->IsRowHidden(3));
  EXPECT_EQ(grid->GetItemText(1, 5), "1");  // a hidden row's text
  QSignalSpy spy(grid.get(), &CGrid::selectionRowChanged);
  ClickViewRow(1);  // the second shown row is grid row 6
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 6);
  EXPECT_EQ(grid->GetSelectedRow(), 6);
  grid->SelectRow(3);
  EXPECT_EQ(grid->selectionModel()->currentIndex().row(), 0);
}

// The selection stays on its row number through a change, without a
// notification, also while the filter hides that row.
TEST_F(JournalModelTest, ASelectionHiddenByTheFilterComesBackWithIt) {
  grid->SelectRow(2);
  QSignalSpy spy(grid.get(), &CGrid::selectionRowChanged);
  Filter("vino");
  EXPECT_EQ(grid->GetSelectedRow(), 2);
  EXPECT_FALSE(grid->selectionModel()->hasSelection());
  Filter("");
  EXPECT_EQ(grid->GetSelectedRow(), 2);
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, QModelIndex()));
  grid->SortByColumn(4, true);
  EXPECT_EQ(grid->GetSelectedRow(), 2);
  EXPECT_EQ(spy.count(), 0);
}

}  // namespace
