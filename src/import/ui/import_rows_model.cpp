// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/import_rows_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <unordered_map>

#include "data/number_separators.h"
#include "data/number_text.h"
#include "accounts/account_cache.h"
#include "widgets/ui/qt_text.h"

namespace {

// Serves the statement's rows to a table view and holds what the user decides about them.
// SetCandidates rebuilds the rows after each reading, carrying over the user's own ticks and
// counter-accounts by matching row keys. Changes to a tick, a counter-account or the defaults pass
// through Recheck, which settles the default counter-account and the refusal, and then signal the
// view and the counts. StateText turns the result into the words of the last column, and Choices
// hands the same rows on for writing.
QString Capitalised(const std::string& text) {
  QString shown = FromUtf8(text);
  if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
  return shown;
}

}  // namespace

CImportRowsModel::CImportRowsModel(CppSQLite3DB& db, const CAccountCache& accounts, QObject* parent)
    : QAbstractTableModel(parent), m_db(db), m_accounts(accounts) {}

int CImportRowsModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CImportRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QString CImportRowsModel::CounterName(const Row& row) const {
  // An empty name covers both no counter-account (0) and an id the account cache does not hold.
  const Citemkey* account = row.counter == 0 ? nullptr : m_accounts.Find(row.counter);
  return account != nullptr ? FromUtf8(account->NAME) : QString();
}

QVariant CImportRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) return {};
  const Row& row = m_rows[static_cast<size_t>(index.row())];
  const StatementRow& statement = row.candidate.row;
  const int column = index.column();
  if (role == Qt::CheckStateRole && column == kTick) return row.ticked ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::TextAlignmentRole && column == kAmount)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // Red marks only a refusal that matters now; an unticked row keeps its refusal stored but does
  // not show it.
  if (role == Qt::ForegroundRole && column == kState && row.ticked && row.refusal)
    return QBrush(QColor(176, 0, 32));
  // The column widens to its texts, but a narrow window still cuts them.
  if (role == Qt::ToolTipRole && column == kState) return StateText(row);
  if (role == Qt::ToolTipRole && column == kCounter) {
    switch (row.source) {
      case Source::Proposal: return QStringLiteral("Aprendida de la última transacción del diario con esta descripción");
      case Source::Default: return QStringLiteral("La contrapartida por defecto");
      case Source::User: return QStringLiteral("Elegida para esta fila");
    }
  }
  if (role != Qt::DisplayRole) return {};
  switch (column) {
    case kTick: return statement.line;
    case kDate: return FromUtf8(statement.date);
    case kAmount:
      // The amount is kept in whole cents and divided only for display: -12345 is shown from
      // -123.45.
      return FromUtf8(FormatGroupedAmount(static_cast<double>(statement.cents) / 100.0, CurrentSeparators()));
    case kDescription: return FromUtf8(statement.description);
    case kCounter: return CounterName(row);
    case kState: return StateText(row);
    default: return {};
  }
}

// The first match wins: a ticked row's refusal hides its duplicate mark, and a duplicate mark
// hides the refund note. A duplicate's text also changes with the tick, so that ticking it tells
// the user it will be written.
QString CImportRowsModel::StateText(const Row& row) const {
  if (row.ticked && row.refusal) return Capitalised(*row.refusal);
  const DuplicateMark& duplicate = row.candidate.duplicate;
  if (duplicate.kind == DuplicateKind::Same)
    return row.ticked ? QStringLiteral("Ya en el diario; se importará otra vez") : QStringLiteral("Ya en el diario");
  if (duplicate.kind == DuplicateKind::Possible) {
    const QString text = QStringLiteral("Posible duplicado (fecha %1)").arg(FromUtf8(DayAndMonth(duplicate.journalDate)));
    return row.ticked ? text + QStringLiteral("; se importará") : text;
  }
  // The move can only be worked out once both accounts are known, so 0 on either side skips the
  // refund note.
  if (row.ticked && m_bank != 0 && row.counter != 0 &&
      MoveOf(m_accounts, m_bank, Choice(row)).refund)
    return QStringLiteral("Devolución: se guarda con monto negativo");
  return {};
}

QVariant CImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  static const char* const kHeaders[] = {"Línea", "Fecha", "Monto", "Descripción", "Contrapartida", "Estado"};
  return section >= 0 && section < kColumnCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
}

Qt::ItemFlags CImportRowsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kTick) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool CImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the tick can be edited here; the counter-account is changed through SetCounter.
  if (!index.isValid() || index.column() != kTick || role != Qt::CheckStateRole) return false;
  SetTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

ImportChoice CImportRowsModel::Choice(const Row& row) {
  return {row.candidate.row, row.counter, row.ticked, row.candidate.IsDuplicate(),
          row.candidate.duplicate.kind == DuplicateKind::Possible};
}

// Identifies a row across readings. The line number keeps two equal movements in one file apart,
// and a changed date, amount or description, as after another decimal or date setting, makes it a
// new row that loses the user's choices.
std::string CImportRowsModel::KeyOf(const StatementRow& row) {
  return std::to_string(row.line) + '|' + row.date + '|' + std::to_string(row.cents) + '|' + row.description;
}

void CImportRowsModel::Recheck(Row& row) const {
  // Only rows on the default follow it; a proposal or the user's account stays. With cents at -500
  // the row takes m_defaultOut, while 500 or 0 takes m_defaultIn.
  if (row.source == Source::Default) row.counter = row.candidate.row.cents < 0 ? m_defaultOut : m_defaultIn;
  // Until the bank account is chosen every row would be refused for that alone.
  row.refusal = m_bank == 0 ? std::nullopt : ImportRefusal(m_db, m_accounts, m_bank, Choice(row));
}

void CImportRowsModel::SetCandidates(std::vector<ImportCandidate> candidates, std::int64_t bankAccount) {
  std::unordered_map<std::string, const Row*> before;
  // The map points into m_rows, so the new rows are built in a separate vector and m_rows is left
  // untouched until the last lookup is done.
  for (const Row& row : m_rows) before.emplace(KeyOf(row.candidate.row), &row);
  std::vector<Row> rows;
  rows.reserve(candidates.size());
  // Set before the loop because Recheck judges each row against m_bank.
  m_bank = bankAccount;
  for (ImportCandidate& candidate : candidates) {
    Row row;
    const auto kept = before.find(KeyOf(candidate.row));
    const bool userTicked = kept != before.end() && kept->second->userTicked;
    const bool userCounter = kept != before.end() && kept->second->source == Source::User;
    row.userTicked = userTicked;
    // A tick the user set is kept as it was, even on a duplicate; otherwise the duplicate rule
    // decides afresh for this reading.
    row.ticked = userTicked ? kept->second->ticked : !candidate.IsDuplicate();
    // The user's account goes before a new proposal. With neither, the row keeps Source::Default
    // and Recheck fills in the counter-account.
    if (userCounter) {
      row.source = Source::User;
      row.counter = kept->second->counter;
    } else if (candidate.counterAccount != 0) {
      row.source = Source::Proposal;
      row.counter = candidate.counterAccount;
    }
    // Moved only after its key, duplicate mark and proposal have been read, and before Recheck,
    // which needs the row's amount.
    row.candidate = std::move(candidate);
    Recheck(row);
    rows.push_back(std::move(row));
  }
  // The number of rows may change, so the swap stands between the reset calls; views drop their
  // selection and indexes here.
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
  emit countsChanged();
}

void CImportRowsModel::RowsChanged(int first, int last) {
  // An empty range reaches this point from an empty model (0 to -1) or from a SetCounter call
  // without a valid row.
  if (first > last) return;
  emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
  emit countsChanged();
}

void CImportRowsModel::SetDefaultCounters(std::int64_t incoming, std::int64_t outgoing) {
  m_defaultIn = incoming;
  m_defaultOut = outgoing;
  // Rows with their own account are checked too, which leaves their counter-account alone.
  for (Row& row : m_rows) Recheck(row);
  RowsChanged(0, rowCount() - 1);
}

void CImportRowsModel::SetCounter(const std::vector<int>& rows, std::int64_t account) {
  // Start values that form an empty range; rows 7 and 3 narrow it to 3 to 7, and the rows between
  // are merely repainted.
  int first = rowCount();
  int last = -1;
  for (int index : rows) {
    if (index < 0 || index >= rowCount()) continue;
    Row& row = m_rows[static_cast<size_t>(index)];
    // Account 0 hands the row back to the default for its direction. An earlier proposal does not
    // return until SetCandidates runs again.
    row.source = account == 0 ? Source::Default : Source::User;
    row.counter = account;
    Recheck(row);
    first = std::min(first, index);
    last = std::max(last, index);
  }
  RowsChanged(first, last);
}

void CImportRowsModel::SetTicked(int index, bool ticked) {
  if (index < 0 || index >= rowCount()) return;
  Row& row = m_rows[static_cast<size_t>(index)];
  row.ticked = ticked;
  // Stays set even when the tick goes back to its first value, so the next reading keeps it over
  // the duplicate rule.
  row.userTicked = true;
  Recheck(row);
  RowsChanged(index, index);
}

std::int64_t CImportRowsModel::CounterOf(int row) const {
  return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].counter : 0;
}

std::vector<ImportChoice> CImportRowsModel::Choices() const {
  // Unticked rows are included, each carrying its tick, in the order of the table.
  std::vector<ImportChoice> choices;
  choices.reserve(m_rows.size());
  for (const Row& row : m_rows) choices.push_back(Choice(row));
  return choices;
}

int CImportRowsModel::TickedCount() const {
  return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.ticked; }));
}

int CImportRowsModel::DuplicateCount(DuplicateKind kind) const {
  // Counts by mark alone, whether or not the row is ticked.
  return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                        [kind](const Row& row) { return row.candidate.duplicate.kind == kind; }));
}

int CImportRowsModel::RefusedCount() const {
  return static_cast<int>(
      std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.ticked && row.refusal; }));
}
