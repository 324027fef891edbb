#pragma once

#include "app/ui/main_pages.h"

class CDlgCurrencies;
class CDlgStats;
class CDlgTree;
class CDunroDlg;
class CppSQLite3DB;

// The four real pages: Transacciones, Cuentas, Monedas, Estadísticas, and the
// refresh that leaving one of them runs on the others.
class CDunroPages : public CMainPages {
 public:
  explicit CDunroPages(CppSQLite3DB& db) : m_db(db) {}

  QWidget* CreatePage(int index, QWidget* parent) override;
  void RefreshOnLeave(int pageIndex) override;

  CDunroDlg* Transactions() const { return m_transactions; }
  CDlgTree* Accounts() const { return m_accounts; }
  CDlgCurrencies* Currencies() const { return m_currencies; }
  CDlgStats* Statistics() const { return m_statistics; }

 private:
  CppSQLite3DB& m_db;
  // Owned by their parent window.
  CDunroDlg* m_transactions = nullptr;
  CDlgTree* m_accounts = nullptr;
  CDlgCurrencies* m_currencies = nullptr;
  CDlgStats* m_statistics = nullptr;
};
