// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "accounts/account_cache.h"
#include "data/change_hub.h"
#include "planning/planned_occurrence.h"
#include "register/account_register.h"
#include "register/coming_rows.h"
#include "transactions/ui/dlg_info_add.h"

class CppSQLite3DB;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class CTransactionEditorHost;
class ReconcileDialog;
class RegisterModel;

// The "Extracto" window of one account: its register with the running balance
// and each row's state, the balance and the cleared balance above it, a picker
// that changes the account, the journal's filter, and "Conciliar…". Space or a
// click on the Estado cell marks a row cleared or takes the mark off; a
// reconciled row asks first. After the real rows come, greyed, the scheduled
// transactions due within a month, which the balance above leaves out (a
// double click registers one now). "Nuevo", "Modificar" and "Eliminar" work with the
// transaction editor, as on the Transacciones page (Enter or a double click
// modifies, Supr deletes). A write of transactions moves only their rows; the
// file is read again after any other change the hub tells of its rows (an
// undo, another program's).
class RegisterWindow : public QWidget, private ChangeListener, private CDlgInfoAdd::RemarkSource {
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
  // The buttons' actions, on the selected row; each guarded against database
  // errors. A reconciled transaction asks first.
  void OnNew();
  void OnModify();
  void OnDelete();
  // Selects the shown row of transaction `id` and scrolls to it; false when it
  // is not shown.
  bool SelectTransaction(std::int64_t id);
  // Where the editor finds the remarks used before; none offers none. Must
  // outlive the window.
  void SetRemarkSource(CDlgInfoAdd::RemarkSource* source) { m_remarkSource = source; }
  // What the editor's "Programar…" does; none hides it.
  void SetScheduleAction(std::function<void(const TransactionForm&, QWidget*)> action);

  const AccountRegister& Register() const { return m_register; }
  QComboBox* AccountPicker() const { return m_picker; }
  QLabel* Summary() const { return m_summary; }
  QLineEdit* Filter() const { return m_filter; }
  QTableView* View() const { return m_view; }
  QPushButton* ReconcileButton() const { return m_reconcile; }
  QPushButton* NewButton() const { return m_new; }
  QPushButton* ModifyButton() const { return m_modify; }
  QPushButton* DeleteButton() const { return m_delete; }
  // The editor, or nullptr before its first opening.
  CDlgInfoAdd* Editor() const;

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
  // Runs `change` on the register keeping the selected row (by ID), the filter
  // and the scroll position.
  template <typename Change>
  void KeepingView(Change&& change);
  // The selected row's index in the register, or none (nothing selected).
  std::optional<std::size_t> SelectedIndex() const;
  // Reads the account's register, the rows to come and the picker; an empty
  // register when the file cannot be read (the user has been told).
  void Read(std::int64_t account);
  void ReadComing();
  // True (and told) when the selected row is one to come.
  bool ComingSelected();
  // A double click on shown row `row`, one to come: registers it now, once
  // the user agreed.
  void RegisterComing(int row);
  // Tells a stale-row refusal and reads the register again.
  void ReportStaleRow(const std::string& text);
  // Moves the rows of the transactions a write changed; false when the
  // register must be read again instead.
  bool ApplyWrite(const FileChange& change);

  void FileChanged(const FileChange& change) override;
  std::vector<std::string> SuggestRemarks(std::string_view typed, std::size_t limit) override;
  std::optional<JournalRow> LatestUseOfRemark(std::string_view remark) override;

  CppSQLite3DB& m_db;
  CAccountCache m_accounts;
  AccountRegister m_register;
  // The scheduled occurrences still to come, and those of the register's account as its rows.
  std::vector<PlannedOccurrence> m_planned;
  ComingRows m_coming;
  bool m_stale = false;    // the file changed since the last read
  bool m_writing = false;  // a write of this window, which shows its own outcome
  std::unique_ptr<ChangeSubscription> m_listening;
  QComboBox* m_picker = nullptr;
  QLabel* m_summary = nullptr;
  QLineEdit* m_filter = nullptr;
  QTableView* m_view = nullptr;
  RegisterModel* m_model = nullptr;
  QPushButton* m_reconcile = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_delete = nullptr;
  CTransactionEditorHost* m_editor = nullptr;  // a child of the window
  CDlgInfoAdd::RemarkSource* m_remarkSource = nullptr;
};
