// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ui/stats_charts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineSeries>
#include <QMenu>
#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QSet>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "data/number_separators.h"
#include "data/number_text.h"
#include "stats/chart_axis.h"
#include "stats/ui/chart_image.h"
#include "widgets/ui/qt_text.h"

namespace {

// Labels of ten characters stay level and apart on a narrow chart.
constexpr int kMaxPeriodLabels = 8;
constexpr int kMaxValueTicks = 7;
// Each bar is an item of its own in the chart's scene, some kilobytes each: a run
// "Todos" over a lifetime journal would take gigabytes and minutes to draw.
constexpr size_t kMaxChartPeriods = 10000;
// From this many periods on, a bar is a pixel or two wide: its outline would hide it.
constexpr size_t kNarrowBarPeriods = 100;
// Room on the right for half a period label, which stands centred on its tick.
constexpr int kRightMargin = 24;
// The height of a bar of the expenses per line of its name: with less, the
// axis hides every other name.
constexpr double kExpenseBarLines = 1.25;

// The amount as the locale writes it, negative ones grouped too (the grid keeps its own text).
QString Amount(double value) { return FromUtf8(FormatGroupedAmount(value, CurrentSeparators())); }

void Clear(QChart& chart) {
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) {
    chart.removeAxis(axis);
    delete axis;
  }
  chart.setTitle(QString());
}

// The last label of the bottom axis stands centred on the plot's right end:
// the margin must hold its right half, or a long amount is cut.
void MakeRoomForLastLabel(QChart& chart, QCategoryAxis& bottom) {
  const QStringList labels = bottom.categoriesLabels();
  if (labels.isEmpty()) return;
  const int half = QFontMetrics(bottom.labelsFont()).horizontalAdvance(labels.back()) / 2 + 4;
  QMargins margins = chart.margins();
  margins.setRight(std::max(kRightMargin, half));
  chart.setMargins(margins);
}

// An axis of amounts from `lowest` to `highest` at round steps, each labelled
// with the separators in force, titled with the currency.
QCategoryAxis* ValueAxis(double lowest, double highest, const QString& currency, int maxTicks = kMaxValueTicks) {
  const AxisTicks ticks = NiceTicks(lowest, highest, maxTicks);
  auto* values = new QCategoryAxis;
  values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  values->setRange(ticks.low, ticks.high);
  // Just below the first tick, so that it gets its label too.
  values->setStartValue(ticks.low - ticks.step / 1000);
  for (const double tick : ticks.values)
    values->append(FromUtf8(AxisNumber(tick, ticks.decimals, CurrentSeparators())), tick);
  values->setTitleText(currency);
  values->setTruncateLabels(false);
  return values;
}

QStringList LabelsOf(const QChart& chart, Qt::Orientation orientation) {
  for (QAbstractAxis* axis : chart.axes(orientation))
    if (auto* categories = qobject_cast<QCategoryAxis*>(axis)) return categories->categoriesLabels();
  return {};
}

}  // namespace

CStatsCharts::CStatsCharts(QWidget* parent) : QTabWidget(parent) {
  m_periodsView = NewView(QStringLiteral("estadisticas"));
  m_expensesView = NewView(QStringLiteral("gastos"));
  // Queued: the bars are redrawn after the chart's layout, not inside it.
  connect(m_expensesView->chart(), &QChart::plotAreaChanged, this, &CStatsCharts::FitExpensesToRoom,
          Qt::QueuedConnection);
  addTab(m_periodsView, QStringLiteral("Por período"));
  addTab(m_expensesView, QStringLiteral("Gastos por cuenta"));
  setTabEnabled(kExpensesTab, false);
  connect(this, &QTabWidget::currentChanged, this, [this] { AskExpensesWhenShown(); });
}

QChartView* CStatsCharts::NewView(const QString& baseName) {
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, kRightMargin, 4));
  auto* view = new QChartView(chart, this);
  view->setRenderHint(QPainter::Antialiasing);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  view->viewport()->installEventFilter(this);
  connect(view, &QWidget::customContextMenuRequested, view, [this, view, baseName](const QPoint& at) {
    QMenu menu(view);
    AddChartSaveActions(menu, this, *view, baseName);
    menu.exec(view->mapToGlobal(at));
  });
  return view;
}

void CStatsCharts::ShowPeriods(const std::vector<StatsRow>& rows, const QString& currencyName) {
  m_rows = rows;
  m_expensesCurrency = currencyName;
  QChart& chart = *m_periodsView->chart();
  Clear(chart);
  if (m_rows.empty()) {
    chart.setTitle(QStringLiteral("No hay transacciones en estas fechas."));
    return;
  }
  if (m_rows.size() > kMaxChartPeriods) {
    chart.setTitle(QStringLiteral("Demasiados períodos para dibujarlos (%1): elija Día, Mes o Año.")
                       .arg(FromUtf8(AxisNumber(static_cast<double>(m_rows.size()), 0, CurrentSeparators()))));
    return;
  }
  AddPeriodSeries(chart);
  AddAxes(chart, currencyName);
}

void CStatsCharts::AddPeriodSeries(QChart& chart) {
  auto* outgoing = new QBarSet(QStringLiteral("Desde"));
  auto* incoming = new QBarSet(QStringLiteral("Hacia"));
  outgoing->setColor(QColor(205, 80, 65));
  incoming->setColor(QColor(75, 155, 85));
  auto* total = new QLineSeries;
  total->setName(QStringLiteral("Total"));
  total->setPen(QPen(QColor(40, 85, 200), 2));
  QList<qreal> outgoingValues, incomingValues;
  QList<QPointF> totalPoints;
  outgoingValues.reserve(static_cast<qsizetype>(m_rows.size()));
  incomingValues.reserve(static_cast<qsizetype>(m_rows.size()));
  totalPoints.reserve(static_cast<qsizetype>(m_rows.size()));
  for (size_t i = 0; i < m_rows.size(); ++i) {
    outgoingValues.append(m_rows[i].outgoing);
    incomingValues.append(m_rows[i].incoming);
    totalPoints.append(QPointF(static_cast<qreal>(i), m_rows[i].total));
  }
  outgoing->append(outgoingValues);
  incoming->append(incomingValues);
  total->replace(totalPoints);
  // A line of one point draws nothing: a single period shows its Total as a point.
  total->setPointsVisible(m_rows.size() == 1);
  auto* bars = new QBarSeries;
  if (m_rows.size() >= kNarrowBarPeriods) {
    for (QBarSet* set : {outgoing, incoming}) set->setPen(Qt::NoPen);
    bars->setBarWidth(1.0);
  }
  bars->append(outgoing);
  bars->append(incoming);
  chart.addSeries(bars);
  chart.addSeries(total);  // after the bars, so the line stays on top

  for (QBarSet* set : {outgoing, incoming})
    connect(set, &QBarSet::hovered, this,
            [this](bool on, int index) { ShowTip(on, PeriodTip(index), m_periodsView); });
  connect(total, &QLineSeries::hovered, this, [this](const QPointF& point, bool on) {
    ShowTip(on, PeriodTip(static_cast<int>(std::lround(point.x()))), m_periodsView);
  });
}

// Category axes on both sides: they put the labels where this code says, in
// the program's own number format, which value axes cannot.
void CStatsCharts::AddAxes(QChart& chart, const QString& currencyName) {
  const int count = static_cast<int>(m_rows.size());
  auto* periods = new QCategoryAxis;
  periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  periods->setRange(-0.5, count - 0.5);
  periods->setStartValue(-0.5);
  periods->setGridLineVisible(false);
  const int stride = LabelStride(count, kMaxPeriodLabels);
  QSet<QString> labelled;  // "Todos" repeats a date; a label can stand once only
  for (int i = 0; i < count; i += stride) {
    const QString label = FromUtf8(m_rows[static_cast<size_t>(i)].period);
    if (labelled.contains(label)) continue;
    labelled.insert(label);
    periods->append(label, i);
  }
  periods->setTruncateLabels(false);

  double lowest = 0.0, highest = 0.0;
  for (const StatsRow& row : m_rows) {
    lowest = std::min({lowest, row.outgoing, row.incoming, row.total});
    highest = std::max({highest, row.outgoing, row.incoming, row.total});
  }
  QCategoryAxis* values = ValueAxis(lowest, highest, currencyName);

  chart.addAxis(periods, Qt::AlignBottom);
  chart.addAxis(values, Qt::AlignLeft);
  MakeRoomForLastLabel(chart, *periods);
  for (QAbstractSeries* series : chart.series()) {
    series->attachAxis(periods);
    series->attachAxis(values);
  }
}

void CStatsCharts::ShowTip(bool hovered, const QString& text, QWidget* over) {
  m_hoverTip = hovered ? text : QString();
  if (hovered) QToolTip::showText(QCursor::pos(), text, over);
  else QToolTip::hideText();
}

// The view hands the tooltip moment to its scene, whose items carry no
// tooltips of their own, and the scene would hide the one shown on hovering.
bool CStatsCharts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && !m_hoverTip.isEmpty()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_hoverTip, qobject_cast<QWidget*>(watched));
    return true;
  }
  return QTabWidget::eventFilter(watched, event);
}

QString CStatsCharts::PeriodTip(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return {};
  const StatsRow& row = m_rows[static_cast<size_t>(index)];
  return QStringLiteral("%1\nDesde: %2\nHacia: %3\nTotal: %4")
      .arg(FromUtf8(row.period), Amount(row.outgoing), Amount(row.incoming), Amount(row.total));
}

void CStatsCharts::SetExpensesAvailable(bool available) {
  m_expensesAvailable = available;
  m_expensesStale = available;
  setTabEnabled(kExpensesTab, available);
  if (available) {
    AskExpensesWhenShown();
    return;
  }
  if (currentIndex() == kExpensesTab) setCurrentIndex(kPeriodsTab);
  m_allExpenses = m_expenses = {};
  Clear(*m_expensesView->chart());
}

void CStatsCharts::AskExpensesWhenShown() {
  if (!m_expensesStale || currentIndex() != kExpensesTab) return;
  m_expensesStale = false;
  emit expensesWanted();
}

void CStatsCharts::ShowExpenses(const ExpenseBreakdown& breakdown) {
  m_allExpenses = breakdown;
  DrawExpenses();
}

// How many bars the plot's height can name. Before the bars' first layout the
// plot is the whole chart: too many, put right once the layout shrinks it.
size_t CStatsCharts::ExpensePartsWithRoom() const {
  const QChart& chart = *m_expensesView->chart();
  QFont font = chart.font();
  for (QAbstractAxis* axis : chart.axes(Qt::Vertical)) font = axis->labelsFont();
  const double bar = QFontMetricsF(font).height() * kExpenseBarLines;
  return static_cast<size_t>(std::max(1.0, std::floor(chart.plotArea().height() / bar)));
}

// How many amounts the plot's width can label along the bottom without their
// running into each other, from the widest.
int CStatsCharts::ExpenseTicksWithRoom(double largest) const {
  const QChart& chart = *m_expensesView->chart();
  QFont font = chart.font();
  for (QAbstractAxis* axis : chart.axes(Qt::Horizontal)) font = axis->labelsFont();
  const QFontMetricsF metrics(font);
  const AxisTicks widest = NiceTicks(0.0, largest, kMaxValueTicks);
  const double label = metrics.horizontalAdvance(FromUtf8(AxisNumber(widest.high, widest.decimals, CurrentSeparators())));
  const double gaps = std::floor(chart.plotArea().width() / (label + metrics.height()));
  return std::clamp(static_cast<int>(gaps) + 1, 2, kMaxValueTicks);
}

double CStatsCharts::LargestExpense() const {
  double largest = 0.0;
  for (const ExpenseSlice& part : m_expenses.slices) largest = std::max(largest, part.amount);
  return largest;
}

void CStatsCharts::FitExpensesToRoom() {
  if (m_allExpenses.slices.empty()) return;
  const size_t parts = std::min(m_allExpenses.slices.size(), ExpensePartsWithRoom());
  if (parts != m_expenses.slices.size() || ExpenseTicksWithRoom(LargestExpense()) != m_expenseTicks) DrawExpenses();
}

void CStatsCharts::DrawExpenses() {
  const ExpenseBreakdown& all = m_allExpenses;
  m_expenses = all.Refused() ? all : WithAtMostParts(all, ExpensePartsWithRoom());
  const ExpenseBreakdown& breakdown = m_expenses;
  QChart& chart = *m_expensesView->chart();
  Clear(chart);
  if (breakdown.Refused()) {
    chart.setTitle(FromUtf8(breakdown.message));
    return;
  }
  if (breakdown.slices.empty()) {
    chart.setTitle(QStringLiteral("No hay gastos en estas fechas."));
    return;
  }
  // Bars across, the largest at the top.
  auto* amounts = new QBarSet(QStringLiteral("Gastos"));
  amounts->setColor(QColor(205, 80, 65));
  QStringList names;
  for (size_t i = breakdown.slices.size(); i-- > 0;) {
    const ExpenseSlice& part = breakdown.slices[i];
    const double share = breakdown.total != 0.0 ? part.amount / breakdown.total * 100.0 : 0.0;
    names.append(QStringLiteral("%1 (%2 %)").arg(FromUtf8(part.name), FromUtf8(AxisNumber(share, 1, CurrentSeparators()))));
    amounts->append(part.amount);
  }
  const int count = static_cast<int>(breakdown.slices.size());
  connect(amounts, &QBarSet::hovered, this,
          [this, count](bool on, int index) { ShowTip(on, SliceTip(count - 1 - index), m_expensesView); });
  auto* bars = new QHorizontalBarSeries;
  bars->append(amounts);
  chart.addSeries(bars);
  chart.legend()->hide();

  auto* accounts = new QBarCategoryAxis;
  accounts->append(names);
  accounts->setTruncateLabels(false);
  m_expenseTicks = ExpenseTicksWithRoom(LargestExpense());
  QCategoryAxis* values = ValueAxis(0.0, LargestExpense(), m_expensesCurrency, m_expenseTicks);
  chart.addAxis(accounts, Qt::AlignLeft);
  chart.addAxis(values, Qt::AlignBottom);
  MakeRoomForLastLabel(chart, *values);
  bars->attachAxis(accounts);
  bars->attachAxis(values);
}

QString CStatsCharts::SliceTip(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_expenses.slices.size()) return {};
  const ExpenseSlice& part = m_expenses.slices[static_cast<size_t>(index)];
  const double share = m_expenses.total != 0.0 ? part.amount / m_expenses.total * 100.0 : 0.0;
  return QStringLiteral("%1: %2 (%3 %)")
      .arg(FromUtf8(part.name), Amount(part.amount), FromUtf8(AxisNumber(share, 1, CurrentSeparators())));
}

QStringList CStatsCharts::PeriodAxisLabels() const { return LabelsOf(*m_periodsView->chart(), Qt::Horizontal); }
QStringList CStatsCharts::ValueAxisLabels() const { return LabelsOf(*m_periodsView->chart(), Qt::Vertical); }
