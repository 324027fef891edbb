// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dunro_pages.h"

#include <QTabWidget>

#include "accounts/ui/dlg_tree.h"
#include "app/page_refresh.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "picker/ui/tree_combo_box.h"
#include "planning/ui/budget_tab.h"
#include "planning/ui/dlg_scheduled_edit.h"
#include "planning/ui/dlg_scheduled_list.h"
#include "planning/ui/scheduled_runner.h"
#include "stats/ui/dlg_stats.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"
#include "app/ui/outside_watch.h"
#include "widgets/ui/guarded_action.h"

CDunroPages::CDunroPages(CppSQLite3DB& db, JournalStart start)
    : m_db(db), m_accountModel(db), m_historyListening(db.hub(), m_history), m_listening(db.hub(), *this), m_start(start) {}

CDunroPages::~CDunroPages() = default;

CDunroDlg::PlanningActions CDunroPages::PlanningActions() {
  CDunroDlg::PlanningActions actions;
  actions.openScheduled = [this](QWidget* parent) {
    CDlgScheduledList list(m_db, parent);
    list.exec();
    // One made or moved to a day gone by is due now.
    RunDueScheduled(m_db, parent);
  };
  actions.schedule = [this](const TransactionForm& form, QWidget* parent) {
    GuardedAction(parent, [&] {
      ScheduledForm scheduled;
      scheduled.transaction = form;
      CDlgScheduledEdit editor(m_db, scheduled, 0, parent);
      editor.exec();
    });
  };
  return actions;
}

QWidget* CDunroPages::CreatePage(int index, QWidget* parent) {
  // Created in list order, all reading the one account cache, loaded first.
  switch (index) {
    case 0:
      m_undoKeys = new CUndoKeys(m_db, m_history, *parent->window());
      new COutsideWatch(m_db.hub(), *parent->window());
      // A database error is shown; the pages start without accounts then.
      GuardedAction(parent, [&] { m_accountModel.Reload(); });
      m_transactions = new CDunroDlg(m_db, m_accountModel.Cache(), parent, m_start);
      m_transactions->SetPlanningActions(PlanningActions());
      return m_transactions;
    case 1: return m_accounts = new CDlgTree(m_db, m_accountModel.Cache(), parent);
    case 2: return m_currencies = new CDlgCurrencies(m_db, parent);
    case 3: {
      // The budget is read against the same sums, so it sits beside them.
      auto* tabs = new QTabWidget(parent);
      tabs->setDocumentMode(true);
      m_statistics = new CDlgStats(m_db, m_accountModel.Cache(), tabs);
      tabs->addTab(m_statistics, QStringLiteral("Estadísticas"));
      tabs->addTab(new CBudgetTab(m_db, tabs), QStringLiteral("Presupuesto"));
      return tabs;
    }
    default: return nullptr;
  }
}

void CDunroPages::RefreshOnLeave(int pageIndex) {
  if (m_transactions == nullptr || m_currencies == nullptr || m_statistics == nullptr) return;
  RefreshState state;
  state.accountsChanged = m_transactions->AccountsChanged();
  state.editorCreated = m_transactions->EditorCreated();
  state.currenciesChanged = m_currencies->CurrenciesChanged();
  const RefreshPlan plan = PlanRefresh(pageIndex, state);

  if (plan.markEditorStale) m_transactions->MarkEditorStale();
  if (plan.reloadList) m_transactions->ReloadList();
  if (plan.rebuildStatsPicker) m_statistics->RebuildAccountPicker();
  if (plan.reloadAccountCache) m_accountModel.Reload();
  if (plan.refreshStatsCurrencies) m_statistics->RefreshCurrencyList();
  if (plan.clearCurrenciesChanged) m_currencies->ClearCurrenciesChanged();
  if (plan.closeOpenPicker) CTreeComboBox::CloseOpenPicker();
}

void CDunroPages::FileChanged(const FileChange& change) {
  if (m_transactions == nullptr) return;
  // Another program's change each page hears for itself.
  if (change.FromOutside()) return;
  if (change.Touches(Table::Accounts)) m_transactions->SetAccountsChanged(true);
  if (change.origin == ChangeOrigin::Write) return;
  GuardedAction(m_transactions->window(), [&] { ShowChange(change); });
}

void CDunroPages::ShowChange(const FileChange& change) {
  if (m_transactions == nullptr || m_accounts == nullptr || m_currencies == nullptr || m_statistics == nullptr) return;
  if (change.Touches(Table::Accounts)) {
    // What storing or deleting an account does, and then leaving the Cuentas page.
    m_accounts->ReloadTree();
    if (m_transactions->EditorCreated()) m_transactions->MarkEditorStale();
    m_transactions->ReloadList();
    m_statistics->RebuildAccountPicker();
  } else if (change.Touches(Table::Dunro)) {
    std::vector<std::int64_t> ids;
    for (const RowState& row : change.rows)
      if (row.table == Table::Dunro) ids.push_back(row.id);
    m_transactions->ShowTransactions(ids);
  }
  if (change.Touches(Table::Currencies)) {
    // What the Monedas page does, and then leaving it.
    m_currencies->ReloadChanged();
    m_statistics->RefreshCurrencyList();
  }
}
