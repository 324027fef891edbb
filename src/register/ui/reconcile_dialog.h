// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <unordered_set>

#include "register/account_register.h"
#include "register/reconcile_session.h"

class CAmountField;
class CDateField;
class CppSQLite3DB;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Conciliar…": the statement's end date and ending balance, the rows not yet
// reconciled up to that date to tick, the cleared balance, the statement's and
// their difference, live. "Terminar" is enabled at a difference of 0,00; a
// difference is settled by "Ajustar", with an adjustment transaction to the
// chosen account once the user agrees to its amount.
class ReconcileDialog : public QDialog {
  Q_OBJECT

 public:
  ReconcileDialog(CppSQLite3DB& db, const AccountRegister& accountRegister, std::string accountName,
                  QWidget* parent = nullptr);
  ~ReconcileDialog() override;

  // True once a reconciliation was written.
  bool Finished() const { return m_finished; }

  CDateField* EndDate() const { return m_date; }
  CAmountField* StatementBalance() const { return m_balance; }
  QTableWidget* Rows() const { return m_rows; }
  QLabel* Difference() const { return m_difference; }
  QComboBox* AdjustWith() const { return m_adjustWith; }
  QPushButton* FinishButton() const { return m_finish; }
  QPushButton* AdjustButton() const { return m_adjust; }
  // Ticks or unticks row `row` of the list, as a click on its box does.
  void Tick(int row, bool ticked);

 private:
  void BuildControls();
  void Propose();
  // A new session for the date and balance typed, keeping the ticks by ID.
  void Restart();
  void FillRows();
  void UpdateFigures();
  void OnFinish(bool adjust);

  CppSQLite3DB& m_db;
  const AccountRegister& m_register;
  std::string m_accountName;
  std::unique_ptr<ReconcileSession> m_session;
  bool m_filling = false;
  bool m_finished = false;
  CDateField* m_date = nullptr;
  CAmountField* m_balance = nullptr;
  QTableWidget* m_rows = nullptr;
  QLabel* m_cleared = nullptr;
  QLabel* m_statement = nullptr;
  QLabel* m_difference = nullptr;
  QComboBox* m_adjustWith = nullptr;
  QPushButton* m_adjust = nullptr;
  QPushButton* m_finish = nullptr;
};
