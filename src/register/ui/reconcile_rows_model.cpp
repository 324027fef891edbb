// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ui/reconcile_rows_model.h"

#include "data/number_separators.h"
#include "register/register_texts.h"
#include "widgets/ui/qt_text.h"

namespace {

// The register's column each of ours shows, after the box.
constexpr RegisterColumn kShown[] = {kRegisterDate, kRegisterOther, kRegisterRemark, kRegisterCharge,
                                     kRegisterCredit};

}  // namespace

// Lists a reconciliation session's candidates without keeping a copy of them: a row number is a
// position in the session's Candidates(), whose value is in turn an index into the register's
// rows. The tick is read from the session and written back to it by setData, which then signals
// TicksChanged. Until Show hands over a session rowCount is 0, and data and setData turn back on
// that count before they use the pointers.
ReconcileRowsModel::ReconcileRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReconcileRowsModel::Show(ReconcileSession* session, const AccountRegister& accountRegister,
                              const CAccountCache& accounts) {
  beginResetModel();
  m_session = session;
  m_register = &accountRegister;
  m_accounts = &accounts;
  endResetModel();
}

int ReconcileRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || m_session == nullptr ? 0 : static_cast<int>(m_session->Candidates().size());
}

int ReconcileRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ReconcileRowsModel::data(const QModelIndex& index, int role) const {
  // The row check also covers a model with no session, so the pointers below are set.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto candidate = static_cast<std::size_t>(index.row());
  // The box column answers for its check state alone; an empty text leaves nothing beside the box.
  if (index.column() == kTick)
    return role == Qt::CheckStateRole ? QVariant(m_session->Ticked(candidate) ? Qt::Checked : Qt::Unchecked)
                                      : QVariant();
  if (role == Qt::TextAlignmentRole)
    return index.column() >= kCharge ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  if (role != Qt::DisplayRole) return {};
  // Two steps: the row picks a candidate, and the candidate's value picks the register's row.
  const RegisterRow& row = m_register->Rows()[m_session->Candidates()[candidate]];
  const auto texts = RegisterTexts(row, *m_accounts, CurrentSeparators());
  // kShown leaves out the box, hence the 1 taken off: kCharge is column 4 and reads kShown[3],
  // kRegisterCharge.
  return FromUtf8(texts[static_cast<std::size_t>(kShown[index.column() - 1])]);
}

bool ReconcileRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kTick || role != Qt::CheckStateRole || index.row() >= rowCount())
    return false;
  const auto candidate = static_cast<std::size_t>(index.row());
  const bool ticked = value.toInt() == Qt::Checked;
  // The session can only flip a tick, so a value it already has must stop here, or setting the
  // same state twice would undo it.
  if (m_session->Ticked(candidate) == ticked) return true;
  m_session->Toggle(candidate);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit TicksChanged();
  return true;
}

Qt::ItemFlags ReconcileRowsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return index.column() == kTick ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant ReconcileRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < kTick || section >= kColumnCount)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (section == kTick) return QString();
  // The header is a string_view, which need not end in a zero, so its length goes along.
  const std::string_view header = RegisterHeader(kShown[section - 1]);
  return QString::fromUtf8(header.data(), static_cast<int>(header.size()));
}
