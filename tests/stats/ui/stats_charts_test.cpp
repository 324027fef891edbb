// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QMenu>
#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QSignalSpy>
#include <cstdio>
#include <cstdlib>

#include "data/number_separators.h"
#include "stats/ui/chart_image.h"
#include "stats/ui/stats_charts.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"

namespace {

class StatsChartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before the next line overwrites it, as TearDown has only this copy to give
    // back.
    m_previous = CurrentSeparators();
    // Decimal comma and thousands point: the texts expected below, such as "1.000,00", depend on
    // it.
    SetCurrentSeparators({",", "."});
    charts.resize(700, 400);
    charts.show();
  }
  void TearDown() override { SetCurrentSeparators(m_previous); }

  template <typename Series>
  Series* Find(QChartView* view) {
    // Gives the first series of the asked type, or null when the chart holds none. Horizontal and
    // upright bars are sibling classes in Qt Charts, so asking for one never yields the other.
    for (QAbstractSeries* series : view->chart()->series())
      if (auto* found = qobject_cast<Series*>(series)) return found;
    return nullptr;
  }

  // 240 months from 2005-01, the totals swinging below zero every third month.
  static std::vector<StatsRow> Months() {
    std::vector<StatsRow> rows;
    // Row 0 is 2005-01 and row 239 is 2005 + 239 / 12 = 2024, month 1 + 239 % 12 = 12.
    for (int i = 0; i < 240; ++i) {
      // "2005-01" takes seven characters, and the eighth is for the terminating null.
      char period[8];
      std::snprintf(period, sizeof period, "%04d-%02d", 2005 + i / 12, 1 + i % 12);
      const double outgoing = 1000 + 10 * i;
      // These sums fix the value axis: the highest bar is the outgoing 3390 of row 239, and the
      // lowest total is 500 - 3370 = -2870 in row 237, so steps of 2000 have to run from -4000 to
      // 4000.
      const double incoming = i % 3 == 0 ? 500 : 2500;
      rows.push_back({period, outgoing, incoming, incoming - outgoing});
    }
    return rows;
  }

  // Declared before `charts`, so it is already the current prompt when the widget is built and is
  // still there when the widget is destroyed.
  RecordingPrompt prompt;
  CStatsCharts charts;

 private:
  NumberSeparators m_previous;
};

TEST_F(StatsChartsTest, BarsForBothSumsAndALineForTheTotalPerPeriod) {
  const std::vector<StatsRow> rows = Months();
  charts.ShowPeriods(rows, "Euro");
  QBarSeries* bars = Find<QBarSeries>(charts.PeriodsView());
  QLineSeries* line = Find<QLineSeries>(charts.PeriodsView());
  ASSERT_NE(bars, nullptr);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(bars->count(), 2);
  EXPECT_EQ(bars->barSets()[0]->label(), "Desde");
  EXPECT_EQ(bars->barSets()[1]->label(), "Hacia");
  EXPECT_EQ(line->name(), "Total");
  ASSERT_EQ(bars->barSets()[0]->count(), 240);
  ASSERT_EQ(line->count(), 240);
  EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(239), rows[239].outgoing);
  EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(1), rows[1].incoming);
  // The x of a point is the index of its row, not a date. Row 3 gives 500 - 1030 = -530.
  EXPECT_EQ(line->at(3), QPointF(3, rows[3].total));

  // Eight labels at most, one every thirty months, from the first.
  const QStringList periods = charts.PeriodAxisLabels();
  // 240 rows over 8 labels make a step of 30, so label 1 is row 30: 2005 + 30 / 12 = 2007, month 1
  // + 30 % 12 = 7.
  ASSERT_EQ(periods.size(), 8);
  EXPECT_EQ(periods.front(), "2005-01");
  EXPECT_EQ(periods[1], "2007-07");
  // Round values in the locale's format, from the lowest total to the highest bar.
  EXPECT_EQ(charts.ValueAxisLabels(), (QStringList{"-4.000", "-2.000", "0", "2.000", "4.000"}));
  EXPECT_EQ(charts.PeriodTip(0), "2005-01\nDesde: 1.000,00\nHacia: 500,00\nTotal: -500,00");
  // 240 is one past the last row; the answer is an empty text.
  EXPECT_EQ(charts.PeriodTip(240), "");
}

// A line of one point draws nothing: one period shows its Total as a point.
TEST_F(StatsChartsTest, ASinglePeriodDrawsItsTotalAsAPoint) {
  charts.ShowPeriods({{"Total", 100.0, 250.0, 150.0}}, "Euro");
  QLineSeries* line = Find<QLineSeries>(charts.PeriodsView());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->count(), 1);
  EXPECT_TRUE(line->pointsVisible());
  charts.ShowPeriods(Months(), "Euro");
  EXPECT_FALSE(Find<QLineSeries>(charts.PeriodsView())->pointsVisible());
}

TEST_F(StatsChartsTest, RepeatedLabelsOfOneRowPerTransactionAreShownOnce) {
  // Two of the three rows share a date. The axis names it once, while the line keeps one point for
  // each row.
  charts.ShowPeriods({{"2024-01-05", 1, 0, -1}, {"2024-01-05", 0, 2, 2}, {"2024-01-06", 3, 0, -3}}, "Euro");
  EXPECT_EQ(charts.PeriodAxisLabels(), (QStringList{"2024-01-05", "2024-01-06"}));
  EXPECT_EQ(Find<QLineSeries>(charts.PeriodsView())->count(), 3);
  // An empty list after a drawn one has to clear the old series, and the title then carries the
  // message.
  charts.ShowPeriods({}, "Euro");
  EXPECT_TRUE(charts.PeriodsView()->chart()->series().isEmpty());
  EXPECT_EQ(charts.PeriodsView()->chart()->title(), "No hay transacciones en estas fechas.");
}

// Pixels of the picture within a few steps of `colour`.
int PixelsOf(const QImage& picture, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      // Each channel may be off by 15 at most, so a red of 205 accepts 190 to 220. A bar that has
      // faded towards the background falls outside and is not counted.
      if (std::abs(pixel.red() - colour.red()) < 16 && std::abs(pixel.green() - colour.green()) < 16 &&
          std::abs(pixel.blue() - colour.blue()) < 16)
        ++count;
    }
  return count;
}

TEST_F(StatsChartsTest, BarsOfTwentyYearsByMonthShowAndARowPerTransactionOfALifetimeIsNotDrawn) {
  // Bars a pixel or two wide: their outline once covered them, leaving a pale haze.
  charts.ShowPeriods(Months(), "Euro");
  // Lets the pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  const QImage picture = charts.PeriodsView()->grab().toImage();
  // 2000 pixels over 240 bars is about eight for each bar, which pale bars would not reach.
  EXPECT_GT(PixelsOf(picture, QColor(205, 80, 65)), 2000);
  EXPECT_GT(PixelsOf(picture, QColor(75, 155, 85)), 2000);

  // Each bar is an item of the chart's scene: a million of them took gigabytes
  // and half a minute with the window frozen.
  const std::vector<StatsRow> lifetime(10001, {"2024-01-05", 1, 0, -1});
  // The count in the message follows the separators current at the time of the call: 10001 is
  // grouped as "10.001" under the first pair and stays "10001" under the second, which has no
  // thousands separator.
  const struct {
    NumberSeparators separators;
    const char* count;
  } locales[] = {{{",", "."}, "10.001"}, {{".", ""}, "10001"}};
  for (const auto& locale : locales) {
    SCOPED_TRACE(locale.count);
    SetCurrentSeparators(locale.separators);
    charts.ShowPeriods(lifetime, "Euro");
    EXPECT_TRUE(charts.PeriodsView()->chart()->series().isEmpty());
    EXPECT_EQ(charts.PeriodsView()->chart()->title(),
              QStringLiteral("Demasiados períodos para dibujarlos (%1): elija Día, Mes o Año.").arg(locale.count));
  }
  // The other side of the limit: 10000 rows are still drawn, as one bar series and one line, where
  // 10001 were refused.
  const std::vector<StatsRow> daily(10000, {"2024-01-05", 1, 0, -1});
  charts.ShowPeriods(daily, "Euro");
  EXPECT_EQ(charts.PeriodsView()->chart()->series().size(), 2);
}

TEST_F(StatsChartsTest, TheExpensesAreAskedForWhenTheirTabIsShownAndOnlyWithoutAnAccount) {
  // Attached before the first call, since a spy records only what is emitted after it is made. Its
  // count adds up over the whole test: 0, 1, 2 and still 2 at the end.
  QSignalSpy wanted(&charts, &CStatsCharts::expensesWanted);
  charts.SetExpensesAvailable(true);
  EXPECT_EQ(wanted.count(), 0);  // the periods are on show
  charts.setCurrentIndex(CStatsCharts::kExpensesTab);
  EXPECT_EQ(wanted.count(), 1);
  ExpenseBreakdown breakdown;
  breakdown.slices = {{3, "Comida", 3000}, {5, "Casa", 1000}};
  breakdown.total = 4000;
  charts.ShowExpenses(breakdown);
  // One bar per account across, the largest at the top (the axis counts upwards).
  QHorizontalBarSeries* bars = Find<QHorizontalBarSeries>(charts.ExpensesView());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->barSets()[0]->count(), 2);
  // Bar 0 is the lowest, so the slices appear in reverse: "Comida", slice 0 of the breakdown, is
  // bar 1.
  EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(1), 3000);
  QStringList names;
  for (QAbstractAxis* axis : charts.ExpensesView()->chart()->axes(Qt::Vertical))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) names = categories->categories();
  EXPECT_EQ(names, (QStringList{"Casa (25,0 %)", "Comida (75,0 %)"}));
  // The tip is asked for by slice, not by bar: slice 1 is "Casa", although its bar has index 0.
  // Its share is 1000 / 4000.
  EXPECT_EQ(charts.SliceTip(1).toStdString(), "Casa: 1.000,00 (25,0 %)");

  // The next run is asked for at once while its tab stays on show.
  charts.SetExpensesAvailable(true);
  EXPECT_EQ(wanted.count(), 2);

  // Withdrawn while its own tab is on show: the widget has to fall back to the periods and drop
  // the drawn bars, without asking for expenses again.
  charts.SetExpensesAvailable(false);
  EXPECT_FALSE(charts.isTabEnabled(CStatsCharts::kExpensesTab));
  EXPECT_EQ(charts.currentIndex(), CStatsCharts::kPeriodsTab);
  EXPECT_TRUE(charts.ExpensesView()->chart()->series().isEmpty());
  EXPECT_EQ(wanted.count(), 2);
}

// The names on the expenses' axis, and how many of them the chart shows.
struct ShownNames {
  QStringList names;
  int visible = 0;
};
// Brings the chart to rest and then compares two sources: the names the category axis holds and
// the text items that are visible in the scene. Callers expect both counts to agree, which shows
// that no name was hidden for want of room.
ShownNames NamesOnTheAxis(QChartView& view) {
  // Settled: laid out, redrawn for its room, the items of axes removed gone.
  for (int i = 0; i < 5; ++i) {
    // One round may post work for the next, such as a redraw after a resize, hence the repetition.
    QApplication::processEvents();
    // processEvents() leaves deferred deletions pending here, so they are sent by hand. Without
    // this the labels of a removed axis could still be counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ShownNames shown;
  for (QAbstractAxis* axis : view.chart()->axes(Qt::Vertical))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) shown.names = categories->categories();
  // The match is on the whole text, so a label cut short would not count as shown.
  for (QGraphicsItem* item : view.scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
      if (shown.names.contains(text->toPlainText()) && text->isVisible()) ++shown.visible;
  return shown;
}

TEST_F(StatsChartsTest, EveryExpenseBarIsNamedTheSmallestJoiningOtrosWhenRoomIsShort) {
  charts.SetExpensesAvailable(true);
  charts.setCurrentIndex(CStatsCharts::kExpensesTab);
  ExpenseBreakdown breakdown;
  // Ten accounts from 2000 down to 1100 add up to 15500; with the 500 of "Otros" that makes the
  // total of 16000.
  for (int i = 0; i < 10; ++i) breakdown.slices.push_back({i + 1, "Cuenta " + std::to_string(i + 1), 2000.0 - 100 * i});
  breakdown.slices.push_back({0, "Otros", 500});
  breakdown.total = 16000;
  // The page's share of the main window at its first size: every other name was hidden.
  const struct {
    int height;
    // Whether all eleven slices, the ten accounts and "Otros", get a bar of their own.
    bool allParts;
  } rooms[] = {{233, false}, {160, false}, {600, true}, {233, false}};
  // The last room repeats the first, so that a small chart is also drawn right after a tall one
  // has shown every part.
  for (const auto& room : rooms) {
    SCOPED_TRACE(room.height);
    charts.resize(700, room.height);
    charts.ShowExpenses(breakdown);
    const ShownNames shown = NamesOnTheAxis(*charts.ExpensesView());
    ASSERT_GE(shown.names.size(), 2);
    EXPECT_EQ(shown.visible, shown.names.size());
    // Holds both ways: eleven names where there is room for them, and a different number where
    // there is not.
    EXPECT_EQ(shown.names.size() == 11, room.allParts);
    // The largest at the top, "Otros" at the bottom, nothing lost.
    EXPECT_TRUE(shown.names.front().startsWith("Otros (")) << shown.names.front().toStdString();
    EXPECT_TRUE(shown.names.back().startsWith("Cuenta 1 (")) << shown.names.back().toStdString();
    double sum = 0;
    const QBarSet* bars = Find<QHorizontalBarSeries>(charts.ExpensesView())->barSets()[0];
    // Joining slices may change the number of bars but not their sum, which stays 16000.
    for (int i = 0; i < bars->count(); ++i) sum += bars->at(i);
    EXPECT_DOUBLE_EQ(sum, breakdown.total);
    // Slices count from the largest, so the last one is "Otros", whose bar is the first from the
    // bottom.
    EXPECT_TRUE(charts.SliceTip(shown.names.size() - 1).startsWith("Otros: ")) << charts.SliceTip(10).toStdString();
  }
  // A room that grows or shrinks after drawing is followed.
  charts.resize(700, 600);
  EXPECT_EQ(NamesOnTheAxis(*charts.ExpensesView()).names.size(), 11);
  charts.resize(700, 233);
  const ShownNames shrunk = NamesOnTheAxis(*charts.ExpensesView());
  EXPECT_LT(shrunk.names.size(), 11);
  EXPECT_EQ(shrunk.visible, shrunk.names.size());
}

TEST_F(StatsChartsTest, TheAmountsBelowTheExpensesNeverRunIntoEachOther) {
  charts.SetExpensesAvailable(true);
  charts.setCurrentIndex(CStatsCharts::kExpensesTab);
  ExpenseBreakdown breakdown;
  breakdown.slices = {{3, "Comida", 830000000}, {5, "Casa", 1000}};
  breakdown.total = 830001000;
  // The page at scale 2 on a small screen, and at its first size.
  for (const int width : {440, 585, 1200}) {
    SCOPED_TRACE(width);
    charts.resize(width, 300);
    charts.ShowExpenses(breakdown);
    // Called only for the events it runs; the names are not needed.
    NamesOnTheAxis(*charts.ExpensesView());  // settled
    QStringList amounts;
    for (QAbstractAxis* axis : charts.ExpensesView()->chart()->axes(Qt::Horizontal))
      if (auto* values = qobject_cast<QCategoryAxis*>(axis)) amounts = values->categoriesLabels();
    ASSERT_GE(amounts.size(), 2);
    std::vector<QRectF> shown;
    for (QGraphicsItem* item : charts.ExpensesView()->scene()->items())
      if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
        if (text->isVisible() && amounts.contains(text->toPlainText())) shown.push_back(text->sceneBoundingRect());
    // Guards the overlap check below, which hidden labels would pass: each amount on the axis must
    // be visible exactly once.
    EXPECT_EQ(shown.size(), static_cast<size_t>(amounts.size()));
    // Starting `j` after `i` compares each pair once and no label with itself.
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " " << j;
  }
}

TEST_F(StatsChartsTest, TheLastAmountOnTheExpensesAxisIsNotCut) {
  charts.SetExpensesAvailable(true);
  charts.setCurrentIndex(CStatsCharts::kExpensesTab);
  ExpenseBreakdown breakdown;
  breakdown.slices = {{3, "Comida", 830000000}, {5, "Casa", 1000}};
  breakdown.total = 830001000;
  charts.ShowExpenses(breakdown);
  // The plot area is read below, so the layout has to be done by then.
  QApplication::processEvents();
  QChart& chart = *charts.ExpensesView()->chart();
  QCategoryAxis* values = nullptr;
  for (QAbstractAxis* axis : chart.axes(Qt::Horizontal))
    if (auto* found = qobject_cast<QCategoryAxis*>(axis)) values = found;
  ASSERT_NE(values, nullptr);
  // The axis ends at a round value above the largest bar: 830000000 goes up to 1000000000.
  const QString last = values->categoriesLabels().back();
  EXPECT_EQ(last, "1.000.000.000");
  // Centred on the plot's right end, its right half must stay inside the chart.
  const qreal half = QFontMetricsF(values->labelsFont()).horizontalAdvance(last) / 2;
  EXPECT_LE(chart.plotArea().right() + half, chart.size().width());
}

TEST_F(StatsChartsTest, ARightClickSavesTheChartAsPngOrSvg) {
  TempDir dir;
  charts.ShowPeriods(Months(), "Euro");
  QMenu menu;
  AddChartSaveActions(menu, &charts, *charts.PeriodsView(), "estadisticas");
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text(), "Guardar como PNG…");
  EXPECT_EQ(menu.actions()[1]->text(), "Guardar como SVG…");

  // The prompt hands out one path for each chooser, so this order must match the four triggers
  // below. An empty path stands for a cancelled chooser, and the last one lies in a folder that
  // does not exist.
  for (const std::string& path : {dir.file("grafico.png"), dir.file("grafico.svg"), std::string(),
                                  dir.file("no/existe/grafico.png")})
    prompt.saveFiles.push_back(QString::fromStdString(path));
  menu.actions()[0]->trigger();
  menu.actions()[1]->trigger();
  menu.actions()[0]->trigger();  // cancelled
  menu.actions()[0]->trigger();  // a folder that is not there
  // The cancelled and the failed save opened a chooser too.
  ASSERT_EQ(prompt.saveChoosers.size(), 4u);
  EXPECT_EQ(prompt.saveChoosers[0].suggestedName, "estadisticas.png");
  EXPECT_EQ(prompt.saveChoosers[1].defaultSuffix, "svg");

  const QImage image(dir.file("grafico.png").c_str());
  EXPECT_EQ(image.size(), charts.PeriodsView()->size());
  QFile svg(QString::fromStdString(dir.file("grafico.svg")));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray drawing = svg.readAll();
  EXPECT_TRUE(drawing.contains("<svg")) << drawing.left(200).toStdString();
  // Drawn, not a picture pasted in: a rectangle for each of the 480 bars at least.
  EXPECT_GE(drawing.count("<rect"), 480);
  // Only the failed save tells the user something; the two that worked and the cancelled one stay
  // silent.
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].startsWith("No se ha podido guardar el gráfico en")) << prompt.told[0].toStdString();
}

}  // namespace
