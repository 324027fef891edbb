// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <cstdint>
#include <unordered_map>

#include "balances/balance_book.h"
#include "data/change_hub.h"
#include "register/reconcile_notes.h"

class CppSQLite3DB;
class CurrentJournal;
class QTreeWidget;
class QTreeWidgetItem;

// The "Saldo" and "Total" columns of the account tree: each account's own
// balance in its currency and its branch's total in the default currency (the
// header names it), "—" with a tooltip saying why where there is no figure.
// The tree's items carry the account ID in column 0 under Qt::UserRole.
//
// The figures follow the file's changes on the connection's change hub: each
// written transaction (its row images) updates the accounts it names and the
// folders above them in place; a change of accounts or currencies, or one by
// another program, recounts once control returns to the event loop (a hidden
// tree at its next showing).
class CBalanceColumns : public QObject, public ChangeListener {
  Q_OBJECT

 public:
  static constexpr int kOwnColumn = 1;
  static constexpr int kTotalColumn = 2;

  // Adds the two columns to `tree` and shows its header; counts nothing yet.
  CBalanceColumns(CppSQLite3DB& db, QTreeWidget& tree);

  // Recounts when the book is stale (the hub is asked first whether another
  // program changed the file), from the journal's rows when the loaded journal
  // holds them as the file stands, else from the file; then fills every item
  // that has not been filled since. Called when the tree is shown. Throws CppSQLite3Exception; the
  // columns then show "—" with a tooltip saying that the figures were not counted.
  void Refresh();

  // Shows every cell as not counted ("—", the tooltip says why) until the next
  // Refresh counts: after a count that failed or was stopped, and when the page
  // could not get as far as counting.
  void MarkNotCounted();

  // The rows a recount may take instead of reading the journal from the file;
  // none reads the file. Not owned; must outlive this or be set to none first.
  void SetJournal(CurrentJournal* journal) { m_journal = journal; }

  const BalanceBook& Book() const { return m_book; }
  // True until the next Refresh has counted.
  bool Stale() const { return m_stale; }

  void FileChanged(const FileChange& change) override;
  // The figures are recounted at the next Refresh.
  void MarkStale();

  // Shows the balances at the end of a day instead of today's: `forecast`
  // turns the book, counted over the whole journal, into those (the planning
  // knows how), and the Saldo header names the day. An empty function shows
  // today's again. Recounts at the next Refresh, and at every change of the
  // file while it is set.
  using Forecast = std::function<void(CppSQLite3DB&, BalanceBook&)>;
  void SetForecast(Forecast forecast, const QString& dayText);

 private:
  void MapItems();
  void FillAll();
  void Fill(QTreeWidgetItem* item, const AccountBalance* balance);
  void FitColumn(QTreeWidgetItem* item, int column);
  void SetHeader();
  void ScheduleRefresh();
  void TransactionWritten(const std::optional<TransactionMove>& before, const std::optional<TransactionMove>& after);

  // Reads what Cuentas says of each account's reconciliation.
  void ReadNotes();

  CppSQLite3DB& m_db;
  QTreeWidget& m_tree;
  CurrentJournal* m_journal = nullptr;
  std::unordered_map<std::int64_t, ReconcileNote> m_notes;
  BalanceBook m_book;
  ChangeSubscription m_listening;
  QHash<qint64, QTreeWidgetItem*> m_items;
  bool m_itemsKnown = false;  // false once the tree's items changed after m_items was made
  bool m_stale = true;
  bool m_countFailed = false;  // the last count stopped or failed: no figures, and the cells say so
  bool m_refreshQueued = false;
  Forecast m_forecast;
  QString m_forecastDay;
};
