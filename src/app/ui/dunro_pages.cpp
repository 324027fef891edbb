#include "app/ui/dunro_pages.h"

#include "accounts/ui/dlg_tree.h"
#include "app/page_refresh.h"
#include "currencies/ui/cdlg_currencies.h"
#include "picker/ui/tree_combo_box.h"
#include "stats/ui/dlg_stats.h"
#include "transactions/ui/dunro_dlg.h"

QWidget* CDunroPages::CreatePage(int index, QWidget* parent) {
  // Created in list order: the Cuentas and Estadísticas pages read the cache
  // of the Transacciones page.
  switch (index) {
    case 0: return m_transactions = new CDunroDlg(m_db, parent);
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
