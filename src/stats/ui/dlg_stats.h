// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "stats/stats_engine.h"
#include "stats/stats_grouping.h"

class CAccountCache;
class CurrentJournal;
class CDateField;
class CGrid;
class CStatsCharts;
class CTreeComboBox;
class CppSQLite3DB;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The Estadísticas page: a date range, an account from the tree, a currency and a
// grouping; "Procesar Stats" runs the statistics, lists one row per period and
// draws them in a chart beside the grid (below it on a narrow page).
// Transactions that could not be counted are named in a line below both.
class CDlgStats : public QWidget {
  Q_OBJECT

 public:
  // Fills the picker and the currency list and sets the grid up. Throws
  // CppSQLite3Exception when the database cannot be read.
  CDlgStats(CppSQLite3DB& db, const CAccountCache& accounts, QWidget* parent = nullptr);

  // Where the transactions the window already holds can be read: while they
  // are the file's, the statistics are summed from them instead of read again.
  void SetCurrentJournal(CurrentJournal* journal) { m_journal = journal; }

  // Refills the account picker from a fresh account-tree text; the chosen
  // account stays chosen, under its present name, while it exists, else the
  // picker is emptied. Throws CppSQLite3Exception.
  void RebuildAccountPicker();

  // Refills the currency list after currencies changed, keeping the chosen
  // currency when it still exists (else the first, the default). Throws
  // CppSQLite3Exception.
  void RefreshCurrencyList();

  // "Procesar Stats": checks the dates and the currency, then replaces the grid's
  // rows with the result. A refused run shows its message, focuses the field it
  // names and leaves the grid as it was; a refused currency also refills the
  // currency list. Never closes the page.
  void OnProcessStats();

  // The grouping of the checked button: the first of Total, Día, Mes, Año that is
  // checked, else Todos.
  StatsGrouping CheckedGrouping() const;

  CTreeComboBox* AccountPicker() const { return m_account; }
  CDateField* FromField() const { return m_from; }
  CDateField* ToField() const { return m_to; }
  QComboBox* CurrencyList() const { return m_currency; }
  QRadioButton* GroupingButton(StatsGrouping grouping) const;
  QPushButton* ProcessButton() const { return m_process; }
  CGrid* Grid() const { return m_grid; }
  CStatsCharts* Charts() const { return m_charts; }
  QLabel* LeftOutLabel() const { return m_leftOut; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Escape would reach the main window and close it; on this page it does
  // nothing. Enter in a date field runs the statistics.
  void keyPressEvent(QKeyEvent* event) override;
  // "Todos": a row's tooltip is its transaction's remark.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  // Notes the ID of the account a picker text names.
  void OnAccountChosen(const QString& name);
  void PlaceAtResourcePositions();
  void SetUpGrid();
  void FillCurrencyList();
  void ShowLeftOut(const QString& note);
  // The run over the rows the window holds; none when they cannot stand for the file.
  std::optional<StatsResult> FromWindowRows(const StatsInputs& inputs);
  void ShowExpenses();
  void FreshenAccountCache();
  void LayOut(int cx, int cy);
  // The settings as the controls hold them now.
  StatsInputs CurrentInputs() const;
  // Results shown for other settings than the current ones, or counted before
  // the file changed, are greyed until the next run.
  void MarkResultsCurrent();

  CppSQLite3DB& m_db;
  const CAccountCache& m_accounts;
  CurrentJournal* m_journal = nullptr;
  QGroupBox* m_groupBox = nullptr;
  QLabel* m_fromLabel = nullptr;
  QLabel* m_toLabel = nullptr;
  QLabel* m_accountLabel = nullptr;
  QLabel* m_currencyLabel = nullptr;
  CDateField* m_from = nullptr;
  CDateField* m_to = nullptr;
  CTreeComboBox* m_account = nullptr;
  // The ID of the account the picker shows, so a rename does not lose it.
  std::optional<std::int64_t> m_chosenAccount;
  QComboBox* m_currency = nullptr;
  // In the order Total, Día, Mes, Año, Todos, as StatsGrouping counts them.
  std::array<QRadioButton*, 5> m_grouping{};
  QPushButton* m_process = nullptr;
  CGrid* m_grid = nullptr;
  CStatsCharts* m_charts = nullptr;
  QLabel* m_leftOut = nullptr;
  StatsInputs m_lastRun;  // the inputs of the rows on show
  bool m_hasRun = false;  // rows of a run are on show
  bool m_changedSinceRun = false;  // transactions, accounts or factors changed since that run
  bool m_resultsStale = false;
};
