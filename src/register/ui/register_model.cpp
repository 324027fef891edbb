// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/register_model.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "data/number_separators.h"
#include "register/register_texts.h"

namespace {

// Presents a register's filtered rows and, below them, the scheduled ones to come, as one table.
// Show takes over two lists of indexes and keeps pointers to the rows themselves; data turns a
// table row into one or the other, with IsComing as the border, and makes the text on request. The
// list of real rows must be in ascending order, because RowsChangedFrom and RowOfId search it by
// halves.
bool IsAmountColumn(int column) {
  return column == kRegisterCharge || column == kRegisterCredit || column == kRegisterBalance ||
         column == kRegisterId;
}

}  // namespace

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RegisterModel::Show(const AccountRegister& accountRegister, const CAccountCache& accounts,
                         std::vector<std::size_t> shown, const std::vector<RegisterRow>* coming,
                         std::vector<std::size_t> comingShown) {
  beginResetModel();
  m_register = &accountRegister;
  m_accounts = &accounts;
  m_shown = std::move(shown);
  m_coming = coming;
  // Without rows to come their index list is dropped too: rowCount would otherwise count rows that
  // ComingData could not look up through a null m_coming.
  m_comingShown = coming != nullptr ? std::move(comingShown) : std::vector<std::size_t>();
  endResetModel();
}

void RegisterModel::RowsChangedFrom(std::size_t first) {
  // Finds the first shown row at or after `first`, which the filter may itself have hidden. With
  // {2, 5, 9} shown, 5 gives row 1, 6 gives row 2, and 10 gives the end, where nothing needs
  // repainting.
  const auto from = std::lower_bound(m_shown.begin(), m_shown.end(), first);
  if (from == m_shown.end()) return;
  const int row = static_cast<int>(from - m_shown.begin());
  emit dataChanged(index(row, 0), index(rowCount() - 1, kRegisterColumnCount - 1));
}

// Goes from the ID to the register's index, then to the place of that index among the shown ones.
// The result is empty when the register lacks the ID and also when the filter hides its row; rows
// to come are not searched.
std::optional<int> RegisterModel::RowOfId(std::int64_t id) const {
  if (m_register == nullptr) return std::nullopt;
  const std::optional<std::size_t> at = m_register->IndexOf(id);
  if (!at) return std::nullopt;
  const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), *at);
  if (found == m_shown.end() || *found != *at) return std::nullopt;
  return static_cast<int>(found - m_shown.begin());
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_shown.size() + m_comingShown.size());
}

int RegisterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kRegisterColumnCount; }

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || m_register == nullptr || index.row() >= rowCount()) return {};
  // Settled before the rows part ways, so that real rows and those to come line up alike.
  if (role == Qt::TextAlignmentRole) {
    if (IsAmountColumn(index.column())) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (index.column() == kRegisterState) return QVariant::fromValue(Qt::AlignCenter);
    return {};
  }
  // Must come before RegisterIndex, which reads m_shown and has no entry for a row to come.
  if (IsComing(index.row())) return ComingData(index, role);
  const RegisterRow& row = m_register->Rows()[RegisterIndex(index.row())];
  if (role == Qt::ToolTipRole && index.column() == kRegisterState) {
    switch (row.state) {
      case EntryState::Cleared: return QStringLiteral("Conciliada con el banco (Espacio o un clic la desmarca)");
      case EntryState::Reconciled: return QStringLiteral("Conciliada y cerrada en una conciliación terminada");
      case EntryState::None: return QStringLiteral("Sin conciliar (Espacio o un clic la marca como conciliada)");
    }
  }
  if (role == Qt::ToolTipRole && !row.counted && index.column() == kRegisterBalance)
    return QStringLiteral("Esta transacción no cuenta en el saldo: le falta una cuenta o una moneda convertible.");
  if (role != Qt::DisplayRole) return {};
  const auto texts = RegisterTexts(row, *m_accounts, CurrentSeparators());
  return QString::fromStdString(texts[static_cast<std::size_t>(index.column())]);
}

QVariant RegisterModel::ComingData(const QModelIndex& index, int role) const {
  const RegisterRow& row = (*m_coming)[ComingIndex(index.row())];
  switch (role) {
    // Taken from the application's palette at each request, so the grey follows the current theme.
    case Qt::ForegroundRole: return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    case Qt::ToolTipRole:
      return QStringLiteral("Transacción programada, aún sin registrar: no cuenta en el saldo ni se concilia.");
    case Qt::DisplayRole: {
      std::array<std::string, kRegisterColumnCount> texts = RegisterTexts(row, *m_accounts, CurrentSeparators());
      // Not yet a transaction: it has neither an ID nor a state.
      texts[kRegisterId].clear();
      texts[kRegisterState].clear();
      return QString::fromStdString(texts[static_cast<std::size_t>(index.column())]);
    }
    default: return {};
  }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kRegisterColumnCount)
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromUtf8(RegisterHeader(static_cast<RegisterColumn>(section)).data(),
                           static_cast<int>(RegisterHeader(static_cast<RegisterColumn>(section)).size()));
}
