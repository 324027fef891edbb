// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "accounts/account_cache.h"
#include "data/change_hub.h"
#include "register/account_register.h"

class CppSQLite3DB;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReconcileDialog;
class RegisterModel;

// The "Extracto" window of one account: its register with the running balance
// and each row's state, the balance and the cleared balance above it, a picker
// that changes the account, the journal's filter, and "Conciliar…". Space or a
// click on the Estado cell marks a row cleared or takes the mark off; a
// reconciled row asks first. Reads the file again after any change the hub
// tells of its rows (another window's write, an undo, another program's).
class RegisterWindow : public QWidget, private ChangeListener {
  Q_OBJECT

 public:
  RegisterWindow(CppSQLite3DB& db, std::int64_t account, QWidget* parent = nullptr);
  ~RegisterWindow() override;

  // Shows the register of `account`, scrolled to the newest row. A database
  // error is told; the window is then empty.
  void ShowAccount(std::int64_t account);
  // Reads the register again, keeping the selected row, the filter and the
  // scroll position.
  void Reload();
  // Space or a click on the Estado cell of shown row `row`.
  void ToggleState(int row);

  const AccountRegister& Register() const { return m_register; }
  QComboBox* AccountPicker() const { return m_picker; }
  QLabel* Summary() const { return m_summary; }
  QLineEdit* Filter() const { return m_filter; }
  QTableView* View() const { return m_view; }
  QPushButton* ReconcileButton() const { return m_reconcile; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Runs the reconciliation dialog modally; tests answer it in place of a user.
  virtual void RunReconcile(ReconcileDialog& dialog);

 private:
  void BuildControls();
  void FillPicker();
  void ApplyFilter();
  void UpdateSummary();
  void UpdateTitle();
  void OnReconcile();
  void ReloadWhenShown();

  void FileChanged(const FileChange& change) override;

  CppSQLite3DB& m_db;
  CAccountCache m_accounts;
  AccountRegister m_register;
  bool m_stale = false;    // the file changed since the last read
  bool m_writing = false;  // a write of this window, which shows its own outcome
  std::unique_ptr<ChangeSubscription> m_listening;
  QComboBox* m_picker = nullptr;
  QLabel* m_summary = nullptr;
  QLineEdit* m_filter = nullptr;
  QTableView* m_view = nullptr;
  RegisterModel* m_model = nullptr;
  QPushButton* m_reconcile = nullptr;
};
