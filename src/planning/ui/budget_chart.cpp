// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/budget_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>
#include <map>

#include "accounts/account_cache.h"
#include "widgets/ui/qt_text.h"

// Draws budget and real amounts as paired bars. Show rebuilds the chart from nothing at each call:
// it filters the report's lines, sums them under a label (an account name, or a month when one
// account is asked for), then makes one bar set for each of the two amounts and scales the axes to
// them. The sums live only during the call; what stays is the group count.
CBudgetChart::CBudgetChart(QWidget* parent) : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setAlignment(Qt::AlignBottom);
  setMinimumSize(260, 200);
}

void CBudgetChart::Show(const BudgetReport& report, const CAccountCache& accounts,
                        const std::vector<std::int64_t>& drawn, std::optional<std::int64_t> one) {
  QChart* chart = this->chart();
  chart->removeAllSeries();
  // removeAllSeries leaves the axes in place, and removeAxis hands ownership back to the caller,
  // so each is deleted here; otherwise they would pile up with every call.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  // Group label -> budget and real, in the order first met.
  std::vector<QString> labels;
  // The map sorts by label, so `labels` keeps the report's order beside it.
  std::map<QString, std::pair<double, double>> sums;
  for (const BudgetLine& line : report.lines) {
    QString label;
    if (one) {
      if (line.account != *one) continue;
      // Month "2024-03" becomes "03/24".
      label = FromUtf8(line.month.substr(5, 2) + "/" + line.month.substr(2, 2));
    } else {
      // Leaves out lines of accounts not in `drawn`, such as the folders that only sum others.
      if (std::find(drawn.begin(), drawn.end(), line.account) == drawn.end()) continue;
      const Citemkey* account = accounts.Find(line.account);
      label = FromUtf8(account ? account->NAME : std::string());
    }
    if (!sums.count(label)) labels.push_back(label);
    sums[label].first += line.budget;
    sums[label].second += line.real;
  }
  // Set before the early return, so an empty chart reports 0 groups.
  m_groups = static_cast<int>(labels.size());
  if (labels.empty()) {
    chart->setTitle(QStringLiteral("Sin presupuesto en estos meses"));
    return;
  }
  auto* budget = new QBarSet(QStringLiteral("Presupuesto"));
  auto* real = new QBarSet(QStringLiteral("Real"));
  double highest = 0.0;
  double lowest = 0.0;  // a month of refunds spends below zero
  for (const QString& label : labels) {
    *budget << sums[label].first;
    *real << sums[label].second;
    highest = std::max({highest, sums[label].first, sums[label].second});
    lowest = std::min({lowest, sums[label].first, sums[label].second});
  }
  auto* series = new QBarSeries;
  series->append(budget);
  series->append(real);
  chart->addSeries(series);
  auto* categories = new QBarCategoryAxis;
  categories->append(QStringList(labels.begin(), labels.end()));
  auto* values = new QValueAxis;
  // Leaves a tenth of room beyond the extremes: 200 and -50 give an axis from -55 to 220. With
  // nothing above zero the top is 1, so the range keeps a height even when all sums are 0.
  values->setRange(lowest * 1.1, highest > 0 ? highest * 1.1 : 1.0);
  values->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(categories, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  // Attaching works only once the series and the axes are both in the chart, hence after addSeries
  // and addAxis.
  series->attachAxis(categories);
  series->attachAxis(values);
  const Citemkey* account = one ? accounts.Find(*one) : nullptr;
  chart->setTitle(account ? QStringLiteral("Presupuesto de %1 por mes").arg(FromUtf8(account->NAME))
                          : QStringLiteral("Presupuesto y real por cuenta"));
}
