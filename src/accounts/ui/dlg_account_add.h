// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <optional>

#include "accounts/account_store.h"

class CHotKeyField;
class CppSQLite3DB;
class StaleRowError;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The account editor, one modal run per use: "Modif. Cuenta" when it is given
// the account's record, "Nueva Cuenta" otherwise. On "Aceptar" it runs the
// checks and, when they pass, stores the account through the core and says
// which one it stored; otherwise it shows the first failure and keeps the
// user's entries. The change hub tells the pages of the write; the editor's
// signals only say which row to show.
class CDlgAccountAdd : public QDialog {
  Q_OBJECT

 public:
  // `selected` is the selected tree item as shown (none for no selection);
  // `record` is the account being modified as chosen, none in new mode.
  // Modify mode turns into new mode when the account is found gone.
  CDlgAccountAdd(CppSQLite3DB& db, const std::optional<ShownAccount>& selected,
                 const std::optional<AccountRecord>& record, QWidget* parent = nullptr);

  // "Aceptar": checks, then stores, emits saved() and closes, or reports and
  // stays open.
  void OnOk();
  void done(int result) override;

  QLineEdit* NameField() const { return m_name; }
  QRadioButton* ParentRadio() const { return m_underParent; }
  QRadioButton* RootRadio() const { return m_atRoot; }
  CHotKeyField* ShortcutField() const { return m_shortcut; }
  QComboBox* CurrencyList() const { return m_currency; }
  QCheckBox* RPlusBox() const { return m_rplus; }
  QCheckBox* RMinusBox() const { return m_rminus; }

 signals:
  // The account of that ID is in the file as the user entered it.
  void saved(std::int64_t id);
  // The store found the account (or, for a new one, its parent) changed or
  // gone; the entries stay. `accountId` is the one to show selected.
  void staleRowFound(std::int64_t accountId);
  // The editor is closed, whether it stored or not.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool ModifyMode() const;
  void BuildControls();
  void FillCurrencies();
  void ShowRecord(const AccountRecord& record);
  void SetUpPlacement(const QString& selectedName);
  void ShowParentName(const QString& name);
  void FitParentName();
  AccountEntry ReadEntry() const;
  // Writes the checked entries: an update of the account chosen, else an
  // insert below the parent chosen or at the top level. Returns the account's
  // ID. Throws as UpdateAccount and InsertAccount do.
  std::int64_t Store(const AccountEntry& entry);
  // The store found the account or the parent stale: says so, has the page
  // reload and aims the entries at what the file holds now.
  void OnStaleRow(const StaleRowError& stale);
  bool CurrencyChangeAgreed(const AccountEntry& entry);

  CppSQLite3DB& m_db;
  bool m_modify;
  std::optional<std::int64_t> m_accountId;
  AccountTarget m_target;
  QString m_parentName;  // the selected account's whole name, when one is
  QLineEdit* m_name = nullptr;
  QRadioButton* m_underParent = nullptr;
  QRadioButton* m_atRoot = nullptr;
  CHotKeyField* m_shortcut = nullptr;
  QComboBox* m_currency = nullptr;
  QCheckBox* m_rplus = nullptr;
  QCheckBox* m_rminus = nullptr;
};

// The index of the list entry to preselect for an account's currency: the entry
// equal to `currencyName`, else the first entry that begins with it, ignoring
// letter case, searched from the second entry on and round to the first; -1
// when none does or the name is empty (an account whose currency is gone then
// stays without one).
int CurrencyIndexFor(const QStringList& entries, const QString& currencyName);
