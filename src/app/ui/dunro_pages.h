// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "accounts/account_model.h"
#include "app/ui/main_pages.h"
#include "data/change_hub.h"
#include "undo/undo_history.h"
#include "transactions/ui/dunro_dlg.h"

class CDlgCurrencies;
class CDlgStats;
class CDlgTree;
class CMainSurface;
class CppSQLite3DB;
class CUndoKeys;

// The four real pages: Transacciones, Cuentas, Monedas, Estadísticas, and the
// history of the changes made through them, undone with Ctrl+Z anywhere in the
// window. Each page follows the connection's change hub itself (the program's
// own changes and another program's alike); on an undo or a redo this switches
// to the page where it shows, says what was undone and where, and, once the
// pages have heard it, selects its rows there.
class CDunroPages : public CMainPages, private ChangeListener {
 public:
  // Keeps the history of the changes written on `db` from now on; `start` is
  // how the Transacciones page reads the journal.
  explicit CDunroPages(CppSQLite3DB& db, JournalStart start = JournalStart::Full);
  ~CDunroPages() override;

  QWidget* CreatePage(int index, QWidget* parent) override;
  void RefreshOnLeave(int pageIndex) override;
  // Adds undo and redo to the tray menu, and shows undos on the window.
  void Attach(CMainSurface& surface) override;

  CDunroDlg* Transactions() const { return m_transactions; }
  CDlgTree* Accounts() const { return m_accounts; }
  CDlgCurrencies* Currencies() const { return m_currencies; }
  CDlgStats* Statistics() const { return m_statistics; }
  UndoHistory& History() { return m_history; }
  // The program's one account cache, which every page reads.
  AccountModel& AccountsModel() { return m_accountModel; }
  CUndoKeys* UndoKeys() const { return m_undoKeys; }

  // Selects the rows of `change` on the pages that show them (the first
  // account, the transactions, the first currency), the pages having been
  // brought in line by the hub. Throws CppSQLite3Exception.
  void ShowChange(const FileChange& change);

 private:
  // Hears the hub after the pages, so that the rows it selects are on them.
  class RowSelection final : public ChangeListener {
   public:
    explicit RowSelection(CDunroPages& pages) : m_pages(pages) {}

   private:
    void FileChanged(const FileChange& change) override;
    CDunroPages& m_pages;
  };

  void FileChanged(const FileChange& change) override;
  // Switches to the page where an undo or a redo shows and says what it did.
  void TellUndo(const FileChange& change);
  // "Programadas…" and "Programar…" on the Transacciones page and its editor.
  CDunroDlg::PlanningActions PlanningActions();

  CppSQLite3DB& m_db;
  // First to hear every change, so the pages find the accounts fresh.
  AccountModel m_accountModel;
  UndoHistory m_history;
  ChangeSubscription m_historyListening;
  ChangeSubscription m_listening;
  RowSelection m_rowSelection;
  std::optional<ChangeSubscription> m_rowSelectionListening;
  CUndoKeys* m_undoKeys = nullptr;  // owned by the window
  CMainSurface* m_surface = nullptr;
  JournalStart m_start;
  // Owned by their parent window.
  CDunroDlg* m_transactions = nullptr;
  CDlgTree* m_accounts = nullptr;
  CDlgCurrencies* m_currencies = nullptr;
  CDlgStats* m_statistics = nullptr;
};
