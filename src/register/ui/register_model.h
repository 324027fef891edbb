// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "accounts/account_cache.h"
#include "register/account_register.h"

// The rows of a register that its filter lets through, as the window's table
// shows them, and after them the scheduled ones still to come, greyed: texts
// made when asked, so 200,000 rows cost only the shown ones.
class RegisterModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit RegisterModel(QObject* parent = nullptr);

  // Shows `shown` (indexes into the register's rows, in order). The register
  // and the accounts must outlive the model or the next Show.
  // `coming` and `comingShown` the same for the rows to come; `coming` must
  // outlive the model or the next Show as well.
  void Show(const AccountRegister& accountRegister, const CAccountCache& accounts, std::vector<std::size_t> shown,
            const std::vector<RegisterRow>* coming = nullptr, std::vector<std::size_t> comingShown = {});
  // The register's rows from `first` on changed their texts (a balance, a state).
  void RowsChangedFrom(std::size_t first);

  // The register's index of a shown real row, and the shown row of an ID.
  std::size_t RegisterIndex(int row) const { return m_shown[static_cast<std::size_t>(row)]; }
  bool IsComing(int row) const { return row >= RealRowCount(); }
  int RealRowCount() const { return static_cast<int>(m_shown.size()); }
  // The index in the coming rows of a shown row to come.
  std::size_t ComingIndex(int row) const { return m_comingShown[static_cast<std::size_t>(row) - m_shown.size()]; }
  std::optional<int> RowOfId(std::int64_t id) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QVariant ComingData(const QModelIndex& index, int role) const;

  const AccountRegister* m_register = nullptr;
  const CAccountCache* m_accounts = nullptr;
  std::vector<std::size_t> m_shown;
  const std::vector<RegisterRow>* m_coming = nullptr;
  std::vector<std::size_t> m_comingShown;
};
