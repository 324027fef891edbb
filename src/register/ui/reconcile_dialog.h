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
class QTableView;
class ReconcileRowsModel;

// "Conciliar…": the statement's end date and ending balance (proposed from the
// last statement imported into the account, else from the last
// reconciliation: ProposeReconciliation), the rows not yet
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
  QTableView* Rows() const { return m_rows; }
  ReconcileRowsModel* RowsModel() const { return m_model; }
  // Says where the proposed date and balance come from.
  QLabel* ProposalNote() const { return m_proposalNote; }
  QLabel* Difference() const { return m_difference; }
  QComboBox* AdjustWith() const { return m_adjustWith; }
  QPushButton* FinishButton() const { return m_finish; }
  QPushButton* AdjustButton() const { return m_adjust; }
  // Ticks or unticks row `row` of the list, as a click on its box does.
  void Tick(int row, bool ticked);
  // Space on the list: ticks or unticks the current row.
  void ToggleCurrent();

 private:
  void BuildControls();
  void Propose();
  // A new session for the date and balance typed, keeping the ticks by ID.
  void Restart();
  void UpdateFigures();
  void OnFinish(bool adjust);

  CppSQLite3DB& m_db;
  const AccountRegister& m_register;
  std::string m_accountName;
  std::unique_ptr<ReconcileSession> m_session;
  bool m_finished = false;
  CDateField* m_date = nullptr;
  CAmountField* m_balance = nullptr;
  QTableView* m_rows = nullptr;
  ReconcileRowsModel* m_model = nullptr;
  QLabel* m_proposalNote = nullptr;
  QLabel* m_cleared = nullptr;
  QLabel* m_statement = nullptr;
  QLabel* m_difference = nullptr;
  QComboBox* m_adjustWith = nullptr;
  QPushButton* m_adjust = nullptr;
  QPushButton* m_finish = nullptr;
};
