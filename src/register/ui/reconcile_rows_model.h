// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

#include "accounts/account_cache.h"
#include "register/account_register.h"
#include "register/reconcile_session.h"

// The rows a reconciliation offers to tick, as "Conciliar…" lists them: a box
// that ticks the row in the session, then Fecha, Contrapartida, Obs, Cargo and
// Abono as the register writes them. The session holds the ticks; the model
// only shows them and passes a click on.
class ReconcileRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTick = 0, kDate, kOther, kRemark, kCharge, kCredit, kColumnCount };

  explicit ReconcileRowsModel(QObject* parent = nullptr);

  // Shows the candidates of `session` (none without one). The session, the
  // register and the accounts must outlive the model or the next Show.
  void Show(ReconcileSession* session, const AccountRegister& accountRegister, const CAccountCache& accounts);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // A row was ticked or unticked: the cleared balance moved.
  void TicksChanged();

 private:
  ReconcileSession* m_session = nullptr;
  const AccountRegister* m_register = nullptr;
  const CAccountCache* m_accounts = nullptr;
};
