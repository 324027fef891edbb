// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "planning/budget_report.h"

class CAccountCache;

// The Presupuesto grid's rows: one per account and month of a budget report,
// Mes, Cuenta (indented by depth), Presupuesto, Real, Diferencia, % usado, the
// percentage red above 100. The Presupuesto cell of an account with a budget
// of its own can be edited: the model only says what was typed (budgetEdited),
// the tab stores it and shows the new report.
class CBudgetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kMonth, kAccount, kBudget, kReal, kDifference, kPercent, kColumns };

  explicit CBudgetModel(QObject* parent = nullptr);

  // `editable`: the accounts whose own budget can be typed in (the folders above them sum theirs).
  void SetReport(const BudgetReport& report, const CAccountCache& accounts, std::vector<std::int64_t> editable);
  const BudgetLine* LineAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The user typed a budget for `account` in `month` (in the report's
  // currency); none when the cell was emptied.
  void budgetEdited(std::int64_t account, const QString& month, std::optional<double> amount);

 private:
  struct Shown {
    BudgetLine line;
    QString account;  // indented name
    bool editable = false;
  };
  std::vector<Shown> m_rows;
};
