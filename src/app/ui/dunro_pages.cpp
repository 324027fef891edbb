// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dunro_pages.h"

#include "accounts/ui/dlg_tree.h"
#include "app/page_refresh.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"

CDunroPages::CDunroPages(CppSQLite3DB& db, JournalStart start) : m_db(db), m_start(start) {
  m_db.setChangeSink(&m_history);
}

CDunroPages::~CDunroPages() {
  if (m_db.changeSink() == &m_history) m_db.setChangeSink(nullptr);
}

QWidget* CDunroPages::CreatePage(int index, QWidget* parent) {
  // Created in list order: the Cuentas and Estadísticas pages read the cache
  // of the Transacciones page.
  switch (index) {
    case 0:
      m_undoKeys = new CUndoKeys(m_db, m_history, *parent->window(), [this](const RowChange& change) { ShowChange(change); });
      return m_transactions = new CDunroDlg(m_db, parent, m_start);
    case 1: return m_accounts = new CDlgTree(m_db, *m_transactions, parent);
    case 2: return m_currencies = new CDlgCurrencies(m_db, parent);
    case 3: return m_statistics = new CDlgStats(m_db, *m_transactions, parent);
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
  if (plan.reloadAccountCache) m_transactions->ReloadAccountCache();
  if (plan.refreshStatsCurrencies) m_statistics->RefreshCurrencyList();
  if (plan.clearCurrenciesChanged) m_currencies->ClearCurrenciesChanged();
  if (plan.closeOpenPicker) CTreeComboBox::CloseOpenPicker();
}

void CDunroPages::ShowChange(const RowChange& change) {
  if (m_transactions == nullptr || m_accounts == nullptr || m_currencies == nullptr || m_statistics == nullptr) return;
  if (change.Touches(Table::Accounts)) {
    // What storing or deleting an account does, and then leaving the Cuentas page.
    m_transactions->SetAccountsChanged(true);
    m_transactions->ReloadAccountCache();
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
    m_transactions->ReloadAccountCache();
    m_statistics->RefreshCurrencyList();
  }
}
