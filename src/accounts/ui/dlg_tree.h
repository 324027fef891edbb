// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_store.h"
#include "transactions/ui/dlg_info_add.h"

class CAccountCache;
class CBalanceColumns;
class CDlgAccountAdd;
class CHotKeyField;
class CPageRefresh;
class CTreeExport;
class CurrentJournal;
class QMenu;
class CppSQLite3DB;
class StaleRowError;
class QCheckBox;
class QPushButton;
class CDateField;
class RegisterWindow;
class QTreeWidget;
class QTreeWidgetItem;

// The Cuentas page: the account tree, the shortcut of the selected account, and
// the buttons that add, change and delete accounts. The tree follows the
// change hub: whatever stores, moves, deletes or undoes an account, here or
// elsewhere, the tree is filled again, keeping the selected account, the
// folders closed and the scroll position.
class CDlgTree : public QWidget {
  Q_OBJECT

 public:
  // `accounts` is the program's account cache, kept fresh by the change hub.
  CDlgTree(CppSQLite3DB& db, const CAccountCache& accounts, QWidget* parent = nullptr);
  ~CDlgTree() override;

  // After a write refused because an account was stale: fills the tree again
  // from the file and selects the account of that ID, when it is still there.
  void ReloadAfterStaleRow(std::int64_t selectId);

  // Where the balances may take the journal's rows from instead of the file
  // (the Transacciones page); none counts the file. Not owned.
  void SetCurrentJournal(CurrentJournal* journal);

  // An item as the tree shows it, and its branch (the item first, then every
  // item below it).
  static ShownAccount ShownOf(const QTreeWidgetItem* item);
  static std::vector<ShownAccount> ShownBranch(const QTreeWidgetItem* item);

  // Fills the tree again from the file, keeping the selected account selected
  // while it exists, the folders the user closed closed and the scroll
  // position. Throws CppSQLite3Exception; the tree is then empty.
  void ReloadTree();
  // Selects the account and scrolls to it; nothing when the tree does not hold it.
  void SelectAccount(std::int64_t id);

  // The selected tree item, or nullptr.
  QTreeWidgetItem* SelectedItem() const;

  QTreeWidget* Tree() const { return m_tree; }
  CHotKeyField* HotKeyDisplay() const { return m_hotKey; }
  QCheckBox* ForecastChoice() const { return m_forecastOn; }
  CDateField* ForecastDay() const { return m_forecastDay; }
  // Shows the balances at the day of the "Saldo al" field while it is ticked
  // and holds a day, else today's.
  void ApplyForecast();
  // "Saldo al…" of the menus: asks for the day, then shows the balances at it.
  void AskForecastDay();
  // "Saldo al…", and "Saldo de hoy" while the balances of a coming day are shown.
  void AddForecastActions(QMenu& menu);
  QPushButton* NewButton() const { return m_new; }
  QPushButton* ModifyButton() const { return m_modify; }
  QPushButton* DeleteButton() const { return m_delete; }
  // The tree's context menu; the caller owns it.
  QMenu* CreateContextMenu();
  QPushButton* RegisterButton() const { return m_register; }
  // The register window Enter on an account opened, or nullptr.
  RegisterWindow* OpenedRegister() const;

  // Opens the register window of `account` (or shows it there when one is open).
  void OpenRegister(std::int64_t account);
  // Where the register's transaction editor finds the remarks used before,
  // and what its "Programar…" does (none hides it).
  void SetRegisterEditing(CDlgInfoAdd::RemarkSource* remarks,
                          std::function<void(const TransactionForm&, QWidget*)> schedule) {
    m_remarkSource = remarks;
    m_schedule = std::move(schedule);
  }
  // What each register window is given when it is made (the undo keys).
  void SetRegisterSetup(std::function<void(QWidget&)> setup) { m_registerSetup = std::move(setup); }
  // "Mover a…" and a drop: the account of `item` and its branch go below
  // `target` (nullptr: the top level). A move into its own branch is refused
  // with a message; one the file no longer allows reloads the tree. Undoable.
  void MoveAccountBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* target);
  // "Mover a…": asks for the new parent of the selected account and moves it.
  void OnMoveAccount();

  // True after "Modif. Cuenta" opened the editor, false after "Nueva Cuenta".
  bool Modifying() const { return m_modifying; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Ctrl+E on the tree presses "Extracto"; a drop on it moves an account.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Runs the editor modally; tests answer it in place of a user.
  virtual void RunEditor(CDlgAccountAdd& editor);
  // Asks where the account goes: none when cancelled, else the ID of the new
  // parent, 0 for the top level. Tests answer it in place of a user.
  virtual std::optional<std::int64_t> ChooseNewParent(const ShownAccount& account);

 private:
  void BuildControls();
  void LoadPictures();
  void FillTree();
  // Runs the editor on `selected` (new mode) or on `record` (modify mode).
  void Edit(const std::optional<ShownAccount>& selected, const std::optional<AccountRecord>& record);
  // The editor stored the account of that ID: the tree shows it selected.
  void ShowSaved(std::int64_t id);
  QTreeWidgetItem* NewLeafItem(std::int64_t id, const std::string& name) const;
  // The item of that account ID, or nullptr.
  QTreeWidgetItem* ItemOf(std::int64_t id) const;
  // Tells a stale-row refusal and fills the tree again.
  void ReportStaleRow(const StaleRowError& stale, std::int64_t selectId);
  void MakeFolder(QTreeWidgetItem* item) const;
  void PlaceControls(int width, int height);
  int HotKeyDisplayWidth() const;

  void OnSelectionChanged();
  void OnNewAccount();
  void OnModifyAccount();
  void OnDeleteAccount();

  CppSQLite3DB& m_db;
  const CAccountCache& m_accounts;
  bool m_modifying = false;
  QTreeWidget* m_tree = nullptr;
  CBalanceColumns* m_balances = nullptr;  // owned by the tree
  CPageRefresh* m_refresh = nullptr;      // owned by the page
  CTreeExport* m_treeExport = nullptr;    // owned by the tree
  CHotKeyField* m_hotKey = nullptr;
  // "Saldo al": the balances at the end of that day, scheduled transactions included.
  QCheckBox* m_forecastOn = nullptr;
  CDateField* m_forecastDay = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_modify = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_register = nullptr;
  QPointer<RegisterWindow> m_registerWindow;
  CDlgInfoAdd::RemarkSource* m_remarkSource = nullptr;
  std::function<void(const TransactionForm&, QWidget*)> m_schedule;
  std::function<void(QWidget&)> m_registerSetup;
  QIcon m_leafIcon;
  QIcon m_folderIcon;
};

// The account ID a tree item carries.
std::int64_t AccountIdOf(const QTreeWidgetItem* item);
