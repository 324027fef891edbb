// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "accounts/account_cache.h"
#include "planning/budget_plan.h"
#include "planning/budget_report.h"

class CBudgetChart;
class CBudgetModel;
class CppSQLite3DB;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

// The "Presupuesto" tab of Estadísticas: for a range of months and a currency,
// each account with a budget (and the folders above it): presupuesto, real,
// diferencia and % usado, and a chart of budget against real, per account or,
// with a row chosen, per month for its account. A budget is typed in its cell
// (for that month, or for every month); "Añadir cuenta…" gives an R− or R+
// account its first budget.
class CBudgetTab : public QWidget {
  Q_OBJECT

 public:
  explicit CBudgetTab(CppSQLite3DB& db, QWidget* parent = nullptr);

  // "Calcular": reads the budget and the journal again and shows the report.
  void OnCalculate();
  // Stores what was typed in a Presupuesto cell and shows the new report.
  void OnBudgetEdited(std::int64_t account, const QString& month, std::optional<double> amount);
  // Asks for an account and an every-month amount.
  void OnAddAccount();

  QDateEdit* FirstMonth() const { return m_first; }
  QDateEdit* LastMonth() const { return m_last; }
  QComboBox* CurrencyList() const { return m_currency; }
  QRadioButton* EveryMonthChoice() const { return m_everyMonth; }
  QTableView* Grid() const { return m_grid; }
  CBudgetModel* Model() const { return m_model; }
  CBudgetChart* Chart() const { return m_chart; }
  const BudgetReport& Report() const { return m_report; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillCurrencies();
  void ShowChart();
  std::string Month(const QDateEdit* field) const;

  CppSQLite3DB& m_db;
  CAccountCache m_accounts;
  BudgetPlan m_plan;
  BudgetReport m_report;
  double m_factor = 1.0;  // the shown currency's factor, to store what is typed in the account's own
  QDateEdit* m_first = nullptr;
  QDateEdit* m_last = nullptr;
  QComboBox* m_currency = nullptr;
  QRadioButton* m_thisMonth = nullptr;
  QRadioButton* m_everyMonth = nullptr;
  QTableView* m_grid = nullptr;
  CBudgetModel* m_model = nullptr;
  CBudgetChart* m_chart = nullptr;
  QLabel* m_note = nullptr;
  bool m_shownOnce = false;
  bool m_storing = false;  // the tab's own write, after which it calculates itself
};
