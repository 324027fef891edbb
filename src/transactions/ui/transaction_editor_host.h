// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "transactions/journal_rows.h"
#include "transactions/transaction_form.h"
#include "transactions/transaction_store.h"
#include "transactions/ui/dlg_info_add.h"

class CppSQLite3DB;
class QWidget;

// The transaction editor of one window that lists transactions (the
// Transacciones page, an account's register): made at its first opening,
// loaded again at the next one after MarkStale, shown above that window while
// the window stands disabled, and the focus given back where it was when it
// closes. A window that belongs to another (the register to the main window)
// disables that one too, so the whole program waits for the editor as it
// does for Transacciones' own. What the editor saved is told on.
class CTransactionEditorHost : public QObject {
  Q_OBJECT

 public:
  // `page` is the widget the editor serves; `remarks` offers the remarks used
  // before. Both must outlive the host.
  CTransactionEditorHost(CppSQLite3DB& db, QWidget& page, CDlgInfoAdd::RemarkSource& remarks);
  ~CTransactionEditorHost() override;

  // Opens the editor empty for a new transaction, with `from` in Desde when
  // it is not empty. Throws CppSQLite3Exception.
  void OpenNew(const QString& from = QString());
  // Opens the editor on a chosen transaction, with the texts of its list row.
  // Throws CppSQLite3Exception.
  void OpenModify(const JournalRow& row, ChosenTransaction chosen);

  bool Created() const { return m_editor != nullptr; }
  bool Stale() const { return m_stale; }
  // The editor reloads its shortcuts and pickers before it is next shown.
  void MarkStale() { m_stale = true; }
  bool Shown() const;
  // The editor, or nullptr before its first opening.
  CDlgInfoAdd* Editor() const { return m_editor.get(); }

  // What the editor's "Programar…" does; none hides the button.
  void SetScheduleAction(std::function<void(const TransactionForm&, QWidget*)> action);

 signals:
  // The editor wrote the transaction of that ID.
  void saved(std::int64_t id);
  // The editor's save found its row changed or gone.
  void staleRowFound();

 protected:
  // Watches the windows the editor holds disabled while it is shown: none is
  // closed then, and when one comes back from the tray the editor comes back
  // with it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Makes the editor on its first opening, or reloads it when stale.
  void Prepare(bool modifying);
  void Show();
  void ShowAboveWindow();
  void BringBack();
  void Closed();
  // The served window, then each window it belongs to.
  std::vector<QWidget*> HeldWindows() const;

  CppSQLite3DB& m_db;
  QWidget& m_page;
  CDlgInfoAdd::RemarkSource& m_remarks;
  std::unique_ptr<CDlgInfoAdd> m_editor;
  bool m_stale = false;
  QPointer<QWidget> m_focusBefore;
  std::vector<QPointer<QWidget>> m_held;  // disabled while the editor is shown
  std::function<void(const TransactionForm&, QWidget*)> m_schedule;
};
