// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dunro_pages.h"

#include <QMenu>
#include <QTabWidget>
#include <optional>

#include "accounts/ui/dlg_tree.h"
#include "import/ui/statement_import.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/cppsqlite3_db.h"
#include "picker/ui/tree_combo_box.h"
#include "planning/scheduled_table.h"
#include "register/state_writes.h"
#include "planning/ui/budget_tab.h"
#include "planning/ui/dlg_scheduled_edit.h"
#include "planning/ui/dlg_scheduled_list.h"
#include "planning/ui/scheduled_runner.h"
#include "stats/ui/dlg_stats.h"
#include "transactions/ui/dunro_dlg.h"
#include "undo/ui/undo_keys.h"
#include "app/ui/main_surface.h"
#include "app/ui/outside_watch.h"
#include "res/string_table.h"
#include "undo/undo_notice.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/guarded_action.h"

CDunroPages::CDunroPages(CppSQLite3DB& db, JournalStart start)
    : m_db(db),
      m_accountModel(db),
      m_historyListening(db.hub(), m_history),
      m_listening(db.hub(), *this),
      m_rowSelection(*this),
      m_start(start) {}

CDunroPages::~CDunroPages() = default;

namespace {

// The page where a change shows: Cuentas for any account (a deleted branch takes
// its transactions with it), then Monedas, then Transacciones; none for the
// features' own tables.
std::optional<int> PageOfChange(const FileChange& change) {
  if (change.Touches(Table::Accounts)) return 1;
  if (change.Touches(Table::Currencies)) return 2;
  if (change.Touches(Table::Dunro)) return 0;
  return std::nullopt;
}

constexpr int kPageNames[] = {ids::kPageTransactions, ids::kPageAccounts, ids::kPageCurrencies};

}  // namespace

void CDunroPages::Attach(CMainSurface& surface) {
  m_surface = &surface;
  if (QMenu* tray = surface.TrayMenu(); tray != nullptr && m_undoKeys != nullptr) m_undoKeys->AddTo(*tray);
}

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
      m_transactions->SetImportAction([this](QWidget* page) { return RunStatementImport(m_db, page); });
      m_transactions->SetChangeWarning([this](std::int64_t id) { return ReconciledWarning(m_db, id); });
      return m_transactions;
    case 1:
      m_accounts = new CDlgTree(m_db, m_accountModel.Cache(), parent);
      // A register's editor offers the remarks of the whole journal and
      // schedules as the Transacciones page's does.
      m_accounts->SetRegisterEditing(m_transactions, PlanningActions().schedule);
      // A change made in a register is undone there as in this window.
      m_accounts->SetRegisterSetup([this](QWidget& window) {
        if (m_undoKeys != nullptr) m_undoKeys->BindIn(window);
      });
      // Its balances count from the journal the Transacciones page holds when it can.
      m_accounts->SetCurrentJournal(m_transactions);
      return m_accounts;
    case 2: return m_currencies = new CDlgCurrencies(m_db, parent);
    case 3: {
      // The budget is read against the same sums, so it sits beside them.
      auto* tabs = new QTabWidget(parent);
      tabs->setDocumentMode(true);
      m_statistics = new CDlgStats(m_db, m_accountModel.Cache(), tabs);
      // The sums come from the list's rows while they are the file's.
      m_statistics->SetCurrentJournal(m_transactions);
      tabs->addTab(m_statistics, QStringLiteral("Estadísticas"));
      tabs->addTab(new CBudgetTab(m_db, tabs), QStringLiteral("Presupuesto"));
      // After every page's own refresh: the rows it selects are on the pages then.
      m_rowSelectionListening.emplace(m_db.hub(), m_rowSelection);
      return tabs;
    }
    default: return nullptr;
  }
}

void CDunroPages::RefreshOnLeave(int pageIndex) {
  // The pages' figures follow the change hub; only an open drop-down tree of
  // the statistics would stay over the page shown next.
  if (pageIndex == 3) CTreeComboBox::CloseOpenPicker();
}

void CDunroPages::FileChanged(const FileChange& change) {
  if (m_transactions == nullptr) return;
  // Another program's change each page hears for itself.
  if (change.FromOutside()) return;
  if (m_undoKeys != nullptr) m_undoKeys->UpdateActions();
  if (change.origin != ChangeOrigin::Write) TellUndo(change);
}

void CDunroPages::RowSelection::FileChanged(const FileChange& change) {
  if (change.FromOutside()) return;
  CDunroDlg* transactions = m_pages.m_transactions;
  if (transactions == nullptr) return;
  if (change.origin == ChangeOrigin::Write) {
    // A write shows itself on its own page, except the transactions written
    // from other windows (the scheduled ones registered from the planning's,
    // those of a register): those show as an undo does.
    const bool elsewhere = change.Touches(kScheduledDef) || (change.Touches(Table::Dunro) &&
                                                             !change.Touches(Table::Accounts) && !transactions->Writing());
    if (!elsewhere) return;
  }
  GuardedAction(transactions->window(), [&] { m_pages.ShowChange(change); });
}

void CDunroPages::TellUndo(const FileChange& change) {
  if (m_surface == nullptr) return;
  const std::optional<int> page = PageOfChange(change);
  // Switched to before the pages hear the change: the page where it shows is
  // on screen then and refreshes at once, the others when next shown.
  if (page) GuardedAction(m_transactions->window(), [&] { m_surface->ShowPage(*page); });
  std::string place;
  if (page == 0)
    if (const std::optional<std::int64_t> account = CommonAccount(change))
      if (const auto entry = m_accountModel.Cache().FindAccount(*account)) place = entry->NAME;
  if (place.empty() && page) place = ToUtf8(Tr(kPageNames[*page]));
  m_surface->ShowNotice(FromUtf8(UndoNotice(change.origin, change.label, place)));
}

void CDunroPages::ShowChange(const FileChange& change) {
  if (m_transactions == nullptr || m_accounts == nullptr || m_currencies == nullptr) return;
  if (change.Touches(Table::Accounts)) {
    // The first account the change put back, as the user sees it there; the
    // list of transactions is read again anyway, as any account change has it.
    for (const std::int64_t id : change.Ids(Table::Accounts))
      if (m_accountModel.Cache().FindAccount(id)) {
        m_accounts->SelectAccount(id);
        break;
      }
  } else if (change.Touches(Table::Dunro)) {
    std::vector<std::int64_t> ids;
    for (const RowState& row : change.rows)
      if (row.table == Table::Dunro) ids.push_back(row.id);
    m_transactions->ShowTransactions(ids);
  }
  if (change.Touches(Table::Currencies))
    for (const std::int64_t id : change.Ids(Table::Currencies))
      if (m_currencies->SelectCurrency(id)) break;
}
