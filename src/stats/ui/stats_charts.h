// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTabWidget>
#include <vector>

#include "stats/expense_breakdown.h"
#include "stats/stats_engine.h"

class QChart;
class QChartView;

// The charts of the Estadísticas page, in two tabs: "Por período" draws the
// result rows (bars "Desde" and "Hacia" per period, a line "Total"); "Gastos por
// cuenta" draws where the expenses went (a bar for each of the largest parts
// and "Otros"), offered only for a run without an account. Numbers on the axes and
// in the tooltips are in the locale's format. A right click on a chart offers
// to save it as PNG or SVG.
class CStatsCharts : public QTabWidget {
  Q_OBJECT

 public:
  static constexpr int kPeriodsTab = 0;
  static constexpr int kExpensesTab = 1;

  explicit CStatsCharts(QWidget* parent = nullptr);

  // Draws the rows of a run, the values in `currencyName` (the expenses' too).
  void ShowPeriods(const std::vector<StatsRow>& rows, const QString& currencyName);

  // Whether the last run can show its expenses (it had no account). When it
  // can, the breakdown is asked for (expensesWanted) once its tab is shown.
  void SetExpensesAvailable(bool available);
  // Draws the breakdown asked for, in as many bars as the chart has room to
  // name (the smaller parts then join "Otros") and with as many amounts below
  // as fit side by side, again whenever that room changes.
  void ShowExpenses(const ExpenseBreakdown& breakdown);

  QChartView* PeriodsView() const { return m_periodsView; }
  QChartView* ExpensesView() const { return m_expensesView; }
  // The tooltip of period `index` and of part `index` of the expenses.
  QString PeriodTip(int index) const;
  QString SliceTip(int index) const;
  // The labels the axes show: the periods that are labelled, and the values.
  QStringList PeriodAxisLabels() const;
  QStringList ValueAxisLabels() const;

 signals:
  void expensesWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QChartView* NewView(const QString& baseName);
  void AddPeriodSeries(QChart& chart);
  void AddAxes(QChart& chart, const QString& currencyName);
  void AskExpensesWhenShown();
  void DrawExpenses();
  size_t ExpensePartsWithRoom() const;
  int ExpenseTicksWithRoom(double largest) const;
  double LargestExpense() const;
  void FitExpensesToRoom();
  void ShowTip(bool hovered, const QString& text, QWidget* over);

  QChartView* m_periodsView = nullptr;
  QChartView* m_expensesView = nullptr;
  std::vector<StatsRow> m_rows;
  QString m_expensesCurrency;
  ExpenseBreakdown m_allExpenses;  // as asked for
  ExpenseBreakdown m_expenses;     // as drawn
  int m_expenseTicks = 0;          // at most, on its amounts axis
  bool m_expensesAvailable = false;
  bool m_expensesStale = false;
  QString m_hoverTip;  // the tooltip of the bar or point under the mouse
};
