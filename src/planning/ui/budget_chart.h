// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <cstdint>
#include <optional>

#include "planning/budget_report.h"

class CAccountCache;

// Budget against what really moved, as bars side by side: per account over
// the whole range, or for one account per month.
class CBudgetChart : public QChartView {
  Q_OBJECT

 public:
  explicit CBudgetChart(QWidget* parent = nullptr);

  // `accounts` of the report to draw, in its order; with `one`, only that
  // account, month by month.
  void Show(const BudgetReport& report, const CAccountCache& accounts, const std::vector<std::int64_t>& drawn,
            std::optional<std::int64_t> one);
  // How many groups of bars are drawn (accounts, or months for one account).
  int GroupCount() const { return m_groups; }

 private:
  int m_groups = 0;
};
