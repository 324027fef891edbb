// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/budget_model.h"

#include <QColor>
#include <algorithm>

#include "accounts/account_cache.h"
#include "data/number_text.h"
#include "widgets/ui/qt_text.h"

namespace {

// The grids' amount text, without the blanks that pad it to its column.
QString Amount(double value) { return FromUtf8(FormatAmount(value)).trimmed(); }

}  // namespace

CBudgetModel::CBudgetModel(QObject* parent) : QAbstractTableModel(parent) {}

void CBudgetModel::SetReport(const BudgetReport& report, const CAccountCache& accounts,
                             std::vector<std::int64_t> editable) {
  // The reset makes attached views drop their current row and selection, so whoever calls this
  // must not count on a chosen row afterwards.
  beginResetModel();
  m_rows.clear();
  for (const BudgetLine& line : report.lines) {
    int depth = 0;
    const Citemkey* account = accounts.Find(line.account);
    // Counts the ancestors to indent the name by two blanks each: an account inside two nested
    // folders gets four. The limit of 32 ends the walk if the parents form a loop.
    for (const Citemkey* up = account ? accounts.Find(account->ID_PARENT) : nullptr; up != nullptr && depth < 32;
         up = accounts.Find(up->ID_PARENT))
      ++depth;
    Shown shown{line, QString(depth * 2, QLatin1Char(' ')) + FromUtf8(account ? account->NAME : std::string()),
                std::find(editable.begin(), editable.end(), line.account) != editable.end()};
    m_rows.push_back(std::move(shown));
  }
  endResetModel();
}

// The pointer leads into m_rows and is good only until the next SetReport. An invalid index has
// row -1 and so gives null, which the callers rely on.
const BudgetLine* CBudgetModel::LineAt(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? &m_rows[static_cast<size_t>(row)].line : nullptr;
}

int CBudgetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CBudgetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CBudgetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // In the order of the Column enum; a new column needs its title at the same position.
  static const char* const titles[] = {"Mes", "Cuenta", "Presupuesto", "Real", "Diferencia", "% usado"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  return QString::fromUtf8(titles[section]);
}

QVariant CBudgetModel::data(const QModelIndex& index, int role) const {
  const BudgetLine* line = LineAt(index.row());
  if (line == nullptr) return {};
  const Shown& shown = m_rows[static_cast<size_t>(index.row())];
  // Relies on the enum order: the amounts and the percentage come from kBudget onwards.
  if (role == Qt::TextAlignmentRole && index.column() >= kBudget)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // Tests the unrounded percentage, so 100.4 is red although the cell reads "100 %".
  if (role == Qt::ForegroundRole && index.column() == kPercent && line->percentUsed && *line->percentUsed > 100.0)
    return QColor(Qt::red);
  if (role == Qt::ToolTipRole && index.column() == kBudget && shown.editable)
    return QStringLiteral("Doble clic o F2 para cambiar el presupuesto de este mes");
  // The editor starts from the same text the cell displays, so it opens on the rounded amount.
  if (role == Qt::EditRole && index.column() == kBudget) return Amount(line->budget);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    // Month "2024-03" is shown as "03/2024".
    case kMonth: return FromUtf8(line->month.substr(5, 2) + "/" + line->month.substr(0, 4));
    case kAccount: return shown.account;
    case kBudget: return Amount(line->budget);
    case kReal: return Amount(line->real);
    case kDifference: return Amount(line->difference);
    case kPercent:
      // Adding 0.5 before the cast rounds to the nearest whole: 99.6 becomes 100. A line without a
      // percentage shows an empty cell.
      return line->percentUsed ? FromUtf8(FormatCount(static_cast<std::int64_t>(*line->percentUsed + 0.5)) + " %")
                               : QString();
    default: return {};
  }
}

Qt::ItemFlags CBudgetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  const BudgetLine* line = LineAt(index.row());
  // Only this flag opens a cell for typing; setData asks for it again, so a folder's sum cannot be
  // edited by a direct call either.
  if (line != nullptr && index.column() == kBudget && m_rows[static_cast<size_t>(index.row())].editable)
    flags |= Qt::ItemIsEditable;
  return flags;
}

// Changes no row itself: true means the edit was passed on, and the cell keeps its old amount
// until SetReport brings a new report.
bool CBudgetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const BudgetLine* line = LineAt(index.row());
  if (role != Qt::EditRole || line == nullptr || !(flags(index) & Qt::ItemIsEditable)) return false;
  std::optional<double> amount;
  // An invalid or null value leaves `amount` empty, which means remove the budget; a typed 0 stays
  // an amount of 0.
  if (value.isValid() && !value.isNull()) amount = value.toDouble();
  emit budgetEdited(line->account, FromUtf8(line->month), amount);
  return true;
}
