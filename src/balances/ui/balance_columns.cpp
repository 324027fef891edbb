// SPDX-License-Identifier: GPL-3.0-or-later
#include "balances/ui/balance_columns.h"

#include <QPainter>
#include <QPixmap>

#include <QBrush>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include "balances/balance_text.h"
#include "register/entry_state.h"
#include "register/reconciliation.h"
#include "data/cppsqlite3_db.h"
#include "data/date_text.h"
#include "data/number_separators.h"
#include "transactions/current_journal.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"

namespace {

// The mark of an account that waits for a reconciliation: a small amber dot.
const QIcon& ReconcileMark() {
  static const QIcon mark = [] {
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x8A, 0x00));
    painter.drawEllipse(1, 1, 8, 8);
    return QIcon(dot);
  }();
  return mark;
}

constexpr Qt::Alignment kFigureAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Red for money owed, as finance programs show it; the palette's text colour otherwise.
QBrush FigureBrush(const BalanceFigure& figure) {
  return figure.value && *figure.value <= -0.005 ? QBrush(Qt::red) : QBrush();
}

}  // namespace

CBalanceColumns::CBalanceColumns(CppSQLite3DB& db, QTreeWidget& tree)
    : QObject(&tree), m_db(db), m_tree(tree), m_listening(db.hub(), *this) {
  m_tree.setColumnCount(3);
  m_tree.setHeaderHidden(false);
  QHeaderView* header = m_tree.header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  // Sized from the figures by this class: sizing to contents would measure every
  // item again after each change of a cell, tens of milliseconds on a big tree.
  header->setSectionResizeMode(kOwnColumn, QHeaderView::Interactive);
  header->setSectionResizeMode(kTotalColumn, QHeaderView::Interactive);
  // The page adds and removes items on its own; the map of items is then built again.
  QAbstractItemModel* model = m_tree.model();
  for (const auto change : {&QAbstractItemModel::rowsAboutToBeRemoved, &QAbstractItemModel::rowsInserted})
    connect(model, change, this, [this] { m_itemsKnown = false; });
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_itemsKnown = false; });
  SetHeader();
}

void CBalanceColumns::MapItems() {
  m_items.clear();
  for (QTreeWidgetItemIterator it(&m_tree); *it != nullptr; ++it)
    m_items.insert((*it)->data(0, Qt::UserRole).toLongLong(), *it);
  m_itemsKnown = true;
}

void CBalanceColumns::SetHeader() {
  const QString abr = FromUtf8(m_book.TotalsCurrencyAbr());
  m_tree.setHeaderLabels({QStringLiteral("Cuenta"),
                          m_forecastDay.isEmpty() ? QStringLiteral("Saldo") : QStringLiteral("Saldo al %1").arg(m_forecastDay),
                          abr.isEmpty() ? QStringLiteral("Total") : QStringLiteral("Total (%1)").arg(abr)});
  QTreeWidgetItem* header = m_tree.headerItem();
  header->setTextAlignment(kOwnColumn, kFigureAlignment);
  header->setTextAlignment(kTotalColumn, kFigureAlignment);
  // Why the whole column has no figures is said where the user looks for it.
  const QString why = m_countFailed ? FromUtf8(kNotCounted) : FromUtf8(m_book.TotalsProblem());
  header->setToolTip(kTotalColumn, why);
}

void CBalanceColumns::Refresh() {
  try {
    // Another program's change, when there is one, is heard here and marks the book stale.
    m_db.hub().CheckOutside();
    if (!m_stale) return;
    // Shown by a listener of a change still being told (the notice of an undo
    // lays the pages out): the file already holds the change and this book
    // may still hear it, which would count it twice. Counted once it is told.
    if (m_db.hub().Telling()) {
      ScheduleRefresh();
      return;
    }
    // The rows the list holds spare reading a million transactions again.
    const JournalStore* rows = m_journal != nullptr ? m_journal->CurrentStore() : nullptr;
    if (rows == nullptr || !m_book.Recount(m_db, *rows)) m_book.Recount(m_db);
    if (m_forecast) m_forecast(m_db, m_book);
    ReadNotes();
  } catch (...) {
    MarkNotCounted();
    throw;
  }
  m_stale = false;
  m_countFailed = false;
  FillAll();
}

// Figures of another state of the file must not stay on show, nor blank cells
// that read as zero or as done.
void CBalanceColumns::MarkNotCounted() {
  m_book.Clear();
  m_stale = true;
  m_countFailed = true;
  FillAll();
}

void CBalanceColumns::FillAll() {
  SetHeader();
  MapItems();
  for (const int column : {kOwnColumn, kTotalColumn}) m_tree.header()->resizeSection(column, 0);
  for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) Fill(it.value(), m_book.Find(it.key()));
  for (const int column : {kOwnColumn, kTotalColumn}) {
    QHeaderView* header = m_tree.header();
    header->resizeSection(column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
  }
}

// Widens a column to hold the item's text; a column never narrows between
// fills, so the figures do not jump about as they change.
void CBalanceColumns::FitColumn(QTreeWidgetItem* item, int column) {
  const int margin = 2 * m_tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_tree) + 12;
  const int wanted = QFontMetrics(m_tree.font()).horizontalAdvance(item->text(column)) + margin;
  QHeaderView* header = m_tree.header();
  if (wanted > header->sectionSize(column)) header->resizeSection(column, wanted);
}

void CBalanceColumns::Fill(QTreeWidgetItem* item, const AccountBalance* balance) {
  if (balance == nullptr) {
    const QString text = m_countFailed ? FromUtf8(kNoBalance) : QString();
    const QString tip = m_countFailed ? FromUtf8(kNotCounted) : QString();
    for (const int column : {kOwnColumn, kTotalColumn}) {
      item->setText(column, text);
      item->setToolTip(column, tip);
      item->setForeground(column, QBrush());
      item->setTextAlignment(column, kFigureAlignment);
    }
    return;
  }
  const NumberSeparators& separators = CurrentSeparators();
  QString own = FromUtf8(BalanceText(balance->own, separators));
  if (balance->own.value && !balance->currencyAbr.empty()) own += QLatin1Char(' ') + FromUtf8(balance->currencyAbr);
  item->setText(kOwnColumn, own);
  QString ownTip = FromUtf8(OwnBalanceNote(*balance));
  const auto note = m_notes.find(balance->id);
  if (note != m_notes.end()) {
    const QString said = FromUtf8(ReconcileNoteText(note->second));
    ownTip = ownTip.isEmpty() ? said : ownTip + QLatin1Char('\n') + said;
  }
  item->setToolTip(kOwnColumn, ownTip);
  item->setIcon(kOwnColumn, note != m_notes.end() && note->second.Marked() ? ReconcileMark() : QIcon());
  item->setForeground(kOwnColumn, FigureBrush(balance->own));
  item->setTextAlignment(kOwnColumn, kFigureAlignment);
  item->setText(kTotalColumn, FromUtf8(BalanceText(balance->total, separators)));
  item->setToolTip(kTotalColumn, FromUtf8(TotalBalanceNote(*balance)));
  item->setForeground(kTotalColumn, FigureBrush(balance->total));
  item->setTextAlignment(kTotalColumn, kFigureAlignment);
  FitColumn(item, kOwnColumn);
  FitColumn(item, kTotalColumn);
}

void CBalanceColumns::TransactionWritten(const std::optional<TransactionMove>& before,
                                         const std::optional<TransactionMove>& after) {
  // A recount is on its way and will see the row as it is now.
  if (m_stale) return;
  if (!m_itemsKnown) MapItems();
  for (const std::int64_t id : m_book.Apply(before, after)) {
    if (QTreeWidgetItem* item = m_items.value(id, nullptr)) Fill(item, m_book.Find(id));
  }
}

void CBalanceColumns::FileChanged(const FileChange& change) {
  // Every figure hangs on the accounts and the currencies' factors; a forecast
  // also on the scheduled transactions and on each row's date.
  if (m_forecast || change.Touches(Table::Accounts) || change.Touches(Table::Currencies)) {
    MarkStale();
    return;
  }
  if (!m_stale && (change.Touches(kStateTable) || change.Touches(kReconciledTable))) {
    try {
      ReadNotes();
      FillAll();
    } catch (const std::exception&) {
      MarkStale();
    }
  }
  if (m_stale) return;  // a recount is on its way and will see the rows as they are now
  try {
    for (const auto& [before, after] : TransactionMovesOf(m_db, change)) TransactionWritten(before, after);
  } catch (const std::exception&) {
    MarkStale();
  }
}

void CBalanceColumns::ReadNotes() { m_notes = ReadReconcileNotes(m_db, ToStoredDate(TodayText())); }

void CBalanceColumns::MarkStale() {
  m_stale = true;
  ScheduleRefresh();
}

// Once the writer has finished (it may still change the tree's items), and
// once for any number of notices in a row. A hidden tree waits for its next showing.
void CBalanceColumns::ScheduleRefresh() {
  if (m_refreshQueued || !m_tree.isVisible()) return;
  m_refreshQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_refreshQueued = false;
        // Inside SQLite's callback (a long statement letting the window repaint): later.
        if (m_db.inCallback()) {
          QTimer::singleShot(50, this, [this] { ScheduleRefresh(); });
          return;
        }
        if (m_tree.isVisible()) GuardedAction(&m_tree, [&] { Refresh(); });
      },
      Qt::QueuedConnection);
}

void CBalanceColumns::SetForecast(Forecast forecast, const QString& dayText) {
  m_forecast = std::move(forecast);
  m_forecastDay = m_forecast ? dayText : QString();
  SetHeader();
  MarkStale();
}
