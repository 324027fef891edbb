// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ui/dlg_stats.h"

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QToolTip>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <cmath>

#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "picker/account_tree_xml.h"
#include "picker/ui/tree_combo_box.h"
#include "res/string_table.h"
#include "res/ui/fonts.h"
#include "stats/expense_breakdown.h"
#include "stats/stats_engine.h"
#include "stats/stats_from_store.h"
#include "transactions/current_journal.h"
#include "currencies/currency_list.h"
#include "stats/stats_view.h"
#include "stats/ui/stats_charts.h"
#include "accounts/account_cache.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/grid_redraw_pause.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/page_refresh.h"
#include "widgets/ui/qt_text.h"

namespace {

// After the four columns of the figures.
constexpr int kRemarkColumn = kStatsColumnCount;

constexpr int kGroupBoxHeight = 92;
constexpr int kNoteGap = 5;
constexpr int kChartGap = 5;
// From this width of the page on, the chart stands beside the grid.
constexpr int kChartsBesideWidth = 900;

// Dialog units of the page's font: a quarter of the average character width
// across, an eighth of the character height down.
class Units {
 public:
  explicit Units(const QFont& font) {
    const QFontMetricsF metrics(font);
    m_x = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0 / 4.0;
    m_y = metrics.height() / 8.0;
  }
  QRect Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
  }

 private:
  int X(int units) const { return static_cast<int>(std::lround(units * m_x)); }
  int Y(int units) const { return static_cast<int>(std::lround(units * m_y)); }
  double m_x;
  double m_y;
};


size_t Index(StatsGrouping grouping) { return static_cast<size_t>(grouping); }

// A run's progress in the prompter's wait.
class WaitProgress : public StatsProgress {
 public:
  explicit WaitProgress(WaitIndicator& wait) : m_wait(wait) {}
  bool Continue(std::int64_t done, std::int64_t total) override {
    m_wait.SetProgress(done, total);
    return !m_wait.StopRequested();
  }

 private:
  WaitIndicator& m_wait;
};

}  // namespace

CDlgStats::CDlgStats(CppSQLite3DB& db, const CAccountCache& accounts, QWidget* parent)
    : QWidget(parent), m_db(db), m_accounts(accounts) {
  CreateControls();
  PlaceAtResourcePositions();
  RebuildAccountPicker();
  m_grouping[Index(StatsGrouping::Total)]->setChecked(true);
  SetUpGrid();
  FillCurrencyList();
  LayOut(width(), height());
  // The account picker ends the settings' first row, and "Procesar Stats" at
  // the right of the third must stay clear of the currency field; below the box,
  // a few rows of results.
  setMinimumSize(std::max(m_account->geometry().right() + 11, 65 + 135 + 10 + 110), kGroupBoxHeight + 150);
  // Accounts and currencies added, renamed or deleted, here or by another
  // program, are offered at once (from the next showing when hidden); the
  // choices made are kept.
  new CPageRefresh(
      m_db.hub(), *this,
      [](const FileChange& change) { return change.Touches(Table::Accounts) || change.Touches(Table::Currencies); },
      [this] {
        RebuildAccountPicker();
        RefreshCurrencyList();
      });
  // Rows counted before a transaction, an account or a factor changed no longer
  // agree with Cuentas: they are greyed until the next run rather than run
  // again unasked (a run over a large file takes a while).
  new CPageRefresh(
      m_db.hub(), *this,
      [](const FileChange& change) {
        return change.Touches(Table::Dunro) || change.Touches(Table::Accounts) || change.Touches(Table::Currencies);
      },
      [this] {
        if (!m_hasRun) return;
        m_changedSinceRun = true;
        MarkResultsCurrent();
      });
}

void CDlgStats::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

// Conversion factors and accounts that another program changed since the cache
// was read would give figures of no state the file was ever in: the hub is
// asked, and the account cache hears it.
void CDlgStats::FreshenAccountCache() { m_db.hub().CheckOutside(); }

void CDlgStats::CreateControls() {
  setFont(DialogFont());
  m_groupBox = new QGroupBox(this);
  m_fromLabel = new QLabel(QStringLiteral("Desde:"), this);
  m_from = new CDateField(this);
  m_toLabel = new QLabel(QStringLiteral("Hacia:"), this);
  m_to = new CDateField(this);
  m_accountLabel = new QLabel(QStringLiteral("Cuenta:"), this);
  m_account = new CTreeComboBox(this);
  connect(m_account, &CTreeComboBox::textChanged, this,
          [this](const QString& name) { GuardedAction(this, [&] { OnAccountChosen(name); }); });
  m_currencyLabel = new QLabel(QStringLiteral("Moneda:"), this);
  m_currency = new QComboBox(this);
  m_currency->setEditable(false);
  for (const StatsGrouping grouping :
       {StatsGrouping::Total, StatsGrouping::Dia, StatsGrouping::Mes, StatsGrouping::Ano, StatsGrouping::Todos}) {
    auto* button = new QRadioButton(FromUtf8(GroupingName(grouping)), this);
    button->setObjectName(FromUtf8(GroupingName(grouping)));
    m_grouping[Index(grouping)] = button;
  }
  m_process = new QPushButton(QStringLiteral("Procesar Stats"), this);
  m_grid = new CGrid(this);
  m_grid->SetExportName(QStringLiteral("estadisticas.csv"));
  m_grid->setObjectName(QStringLiteral("grid"));
  m_charts = new CStatsCharts(this);
  m_charts->setObjectName(QStringLiteral("charts"));
  connect(m_charts, &CStatsCharts::expensesWanted, this, &CDlgStats::ShowExpenses);
  m_leftOut = new QLabel(this);
  m_leftOut->setWordWrap(true);
  m_leftOut->hide();
  connect(m_process, &QPushButton::clicked, this, &CDlgStats::OnProcessStats);
  for (CDateField* date : {m_from, m_to}) connect(date, &QLineEdit::textChanged, this, &CDlgStats::MarkResultsCurrent);
  connect(m_account, &CTreeComboBox::textChanged, this, &CDlgStats::MarkResultsCurrent);
  connect(m_currency, &QComboBox::currentTextChanged, this, &CDlgStats::MarkResultsCurrent);
  for (QRadioButton* button : m_grouping) connect(button, &QRadioButton::toggled, this, &CDlgStats::MarkResultsCurrent);
  m_grid->viewport()->installEventFilter(this);
}

StatsInputs CDlgStats::CurrentInputs() const {
  return {ToUtf8(m_from->GetText()), ToUtf8(m_to->GetText()), ToUtf8(m_account->GetText()),
          ToUtf8(m_currency->currentText()), CheckedGrouping()};
}

void CDlgStats::MarkResultsCurrent() {
  const StatsInputs now = CurrentInputs();
  const bool otherSettings = now.fromDate != m_lastRun.fromDate || now.toDate != m_lastRun.toDate ||
                             now.accountName != m_lastRun.accountName ||
                             now.currencyName != m_lastRun.currencyName || now.grouping != m_lastRun.grouping;
  const bool stale = m_hasRun && (otherSettings || m_changedSinceRun);
  const QString why = !stale          ? QString()
                      : otherSettings ? QStringLiteral("Estos resultados son de otros ajustes: pulse «Procesar Stats».")
                                      : QStringLiteral("Los datos han cambiado desde este cálculo: pulse «Procesar Stats».");
  m_grid->setToolTip(why);
  m_charts->setToolTip(why);
  if (stale == m_resultsStale) return;
  m_resultsStale = stale;
  QPalette palette = m_grid->palette();
  palette.setColor(QPalette::Active, QPalette::Text,
                   stale ? palette.color(QPalette::Disabled, QPalette::Text) : QApplication::palette(m_grid).color(QPalette::Active, QPalette::Text));
  palette.setColor(QPalette::Inactive, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
  m_grid->setPalette(palette);
  if (stale) {
    auto* faded = new QGraphicsOpacityEffect(m_charts);
    faded->setOpacity(0.35);
    m_charts->setGraphicsEffect(faded);
  } else {
    m_charts->setGraphicsEffect(nullptr);
  }
}

bool CDlgStats::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_grid->viewport() || event->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex at = m_grid->indexAt(help->pos());
  const QString remark =
      at.isValid() ? m_grid->model()->index(at.row(), kRemarkColumn).data().toString() : QString();
  if (remark.isEmpty()) {
    // Greyed results say why instead.
    if (!m_grid->toolTip().isEmpty()) QToolTip::showText(help->globalPos(), m_grid->toolTip(), m_grid);
    else QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), remark, m_grid);
  }
  return true;
}

// Where the controls stand until the first size change places them for the page.
void CDlgStats::PlaceAtResourcePositions() {
  const Units units(font());
  resize(units.Rect(0, 0, 342, 209).size());
  m_groupBox->setGeometry(units.Rect(3, 4, 309, 40));
  m_fromLabel->setGeometry(units.Rect(8, 12, 21, 9));
  m_from->setGeometry(units.Rect(29, 12, 53, 12));
  m_toLabel->setGeometry(units.Rect(87, 12, 19, 9));
  m_to->setGeometry(units.Rect(100, 12, 53, 12));
  m_accountLabel->setGeometry(units.Rect(157, 13, 33, 9));
  m_account->setGeometry(units.Rect(192, 13, 116, 13));
  m_currencyLabel->setGeometry(units.Rect(8, 27, 41, 9));
  m_currency->setGeometry(units.Rect(29, 27, 73, 12));
  m_grouping[Index(StatsGrouping::Todos)]->setGeometry(units.Rect(137, 29, 36, 10));
  m_grouping[Index(StatsGrouping::Dia)]->setGeometry(units.Rect(165, 29, 28, 10));
  m_grouping[Index(StatsGrouping::Mes)]->setGeometry(units.Rect(194, 29, 34, 10));
  m_grouping[Index(StatsGrouping::Ano)]->setGeometry(units.Rect(230, 29, 28, 10));
  m_grouping[Index(StatsGrouping::Total)]->setGeometry(units.Rect(262, 29, 28, 10));
  m_process->setGeometry(units.Rect(270, 44, 51, 16));
  m_grid->setGeometry(units.Rect(4, 67, 302, 111));
}

void CDlgStats::RebuildAccountPicker() {
  m_account->LoadFromXml(BuildAccountTreeXml(m_db));
  // The chosen account is followed by its ID: a rename shows the new name. A
  // shown name whose account was deleted would look like a choice while the
  // run, finding no such account, counts every account instead.
  const std::optional<std::string> name =
      m_chosenAccount ? NameById(m_db, Table::Accounts, *m_chosenAccount) : std::nullopt;
  m_account->SetText(name ? FromUtf8(*name) : QString());
}

void CDlgStats::OnAccountChosen(const QString& name) {
  const std::int64_t id = name.isEmpty() ? 0 : IdByName(m_db, Table::Accounts, ToUtf8(name));
  m_chosenAccount = id != 0 ? std::optional<std::int64_t>(id) : std::nullopt;
}

void CDlgStats::SetUpGrid() {
  // A hidden column after the four holds the remark of a "Todos" row, for its tooltip.
  m_grid->SetColumnCount(kRemarkColumn + 1);
  m_grid->SetColumnWidth(kRemarkColumn, 0);
  // The header and one empty row until the first run.
  m_grid->SetRowCount(2);
  m_grid->SetHeaderText(kStatsColPeriod, Tr(ids::kColPeriod));
  m_grid->SetHeaderText(kStatsColOutgoing, Tr(ids::kColOutgoing));
  m_grid->SetHeaderText(kStatsColIncoming, Tr(ids::kColIncoming));
  m_grid->SetHeaderText(kStatsColTotal, Tr(ids::kColTotal));
}

void CDlgStats::RefreshCurrencyList() {
  const QString chosen = m_currency->currentText();
  m_currency->clear();
  FillCurrencyList();
  const int index = m_currency->findText(chosen);
  if (index >= 0) m_currency->setCurrentIndex(index);
}

void CDlgStats::FillCurrencyList() {
  for (const std::string& name : CurrencyNamesDefaultFirst(m_db)) m_currency->addItem(FromUtf8(name));
  if (m_currency->count() > 0) m_currency->setCurrentIndex(0);
}

QRadioButton* CDlgStats::GroupingButton(StatsGrouping grouping) const { return m_grouping[Index(grouping)]; }

StatsGrouping CDlgStats::CheckedGrouping() const {
  for (const StatsGrouping grouping :
       {StatsGrouping::Total, StatsGrouping::Dia, StatsGrouping::Mes, StatsGrouping::Ano}) {
    if (m_grouping[Index(grouping)]->isChecked()) return grouping;
  }
  return StatsGrouping::Todos;
}

void CDlgStats::OnProcessStats() {
  GuardedAction(this, [&] {
    const StatsInputs inputs{ToUtf8(m_from->GetText()), ToUtf8(m_to->GetText()), ToUtf8(m_account->GetText()),
                             ToUtf8(m_currency->currentText()), CheckedGrouping()};
    FreshenAccountCache();
    StatsResult result;
    if (std::optional<StatsResult> fromRows = FromWindowRows(inputs)) {
      result = std::move(*fromRows);
    } else {
      // A long run shows how far it is and can be stopped; the grid then keeps
      // the rows it had.
      const std::unique_ptr<WaitIndicator> wait = Prompt().StartWait(this, QStringLiteral("Calculando las estadísticas…"));
      WaitProgress progress(*wait);
      result = ComputeStats(m_db, m_accounts, inputs, &progress);
    }
    if (result.stopped) return;
    if (result.Refused()) {
      if (result.focus == StatsField::FromDate) m_from->setFocus();
      if (result.focus == StatsField::ToDate) m_to->setFocus();
      if (result.focus == StatsField::Currency) m_currency->setFocus();
      Prompt().Tell(this, FromUtf8(result.message));
      // The message asks for another currency: the list must then offer only
      // those that exist now (the file may have been changed outside the program).
      if (result.focus == StatsField::Currency) RefreshCurrencyList();
      return;
    }
    {
      CGridRedrawPause pause(*m_grid);
      m_grid->SetRowCount(1);
      const NumberSeparators& separators = CurrentSeparators();
      for (const StatsRow& row : result.rows) {
        std::vector<std::string> cells = StatsRowCells(row, separators);
        cells.push_back(row.remark);
        const int index = m_grid->AppendRow(std::move(cells));
        for (const int column : {kStatsColOutgoing, kStatsColIncoming, kStatsColTotal})
          m_grid->SetItemRightAligned(index, column, true);
      }
    }
    m_lastRun = inputs;
    m_hasRun = true;
    m_changedSinceRun = false;
    MarkResultsCurrent();
    m_charts->ShowPeriods(result.rows, m_currency->currentText());
    m_charts->SetExpensesAvailable(inputs.accountName.empty());
    ShowLeftOut(FromUtf8(LeftOutNote(result)));
  });
}

// Asked for by the charts once their expenses tab is shown, for the run on show.
void CDlgStats::ShowExpenses() {
  GuardedAction(this, [&] {
    FreshenAccountCache();
    const JournalStore* store = m_journal != nullptr ? m_journal->CurrentStore() : nullptr;
    std::optional<ExpenseBreakdown> fromRows;
    if (store != nullptr) fromRows = ComputeExpensesFromStore(m_db, m_accounts, *store, m_lastRun);
    m_charts->ShowExpenses(fromRows ? std::move(*fromRows) : ComputeExpenses(m_db, m_accounts, m_lastRun));
  });
}

std::optional<StatsResult> CDlgStats::FromWindowRows(const StatsInputs& inputs) {
  const JournalStore* store = m_journal != nullptr ? m_journal->CurrentStore() : nullptr;
  if (store == nullptr) return std::nullopt;
  return ComputeStatsFromStore(m_db, m_accounts, *store, inputs);
}

void CDlgStats::ShowLeftOut(const QString& note) {
  m_leftOut->setText(note);
  m_leftOut->setVisible(!note.isEmpty());
  LayOut(width(), height());
}

void CDlgStats::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut(event->size().width(), event->size().height());
}

void CDlgStats::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (focusWidget() == m_from || focusWidget() == m_to)) {
    event->accept();
    OnProcessStats();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CDlgStats::LayOut(int cx, int cy) {
  if (cx <= 1 || cy <= 1 || m_grid == nullptr) return;
  m_groupBox->setGeometry(5, 5, cx - 10, kGroupBoxHeight);
  m_fromLabel->setGeometry(10, 15, 35, 20);
  m_from->setGeometry(50, 15, 65, 20);
  m_toLabel->setGeometry(120, 15, 30, 20);
  m_to->setGeometry(155, 15, 65, 20);
  m_accountLabel->setGeometry(225, 15, 45, 20);
  m_account->move(275, 15);
  m_grouping[Index(StatsGrouping::Todos)]->setGeometry(10, 40, 50, 20);
  m_grouping[Index(StatsGrouping::Dia)]->setGeometry(65, 40, 50, 20);
  m_grouping[Index(StatsGrouping::Mes)]->setGeometry(120, 40, 50, 20);
  m_grouping[Index(StatsGrouping::Ano)]->setGeometry(175, 40, 50, 20);
  m_grouping[Index(StatsGrouping::Total)]->setGeometry(230, 40, 50, 20);
  m_currencyLabel->setGeometry(10, 70, 50, 20);
  m_currency->setGeometry(65, 70, 135, 20);
  m_process->setGeometry(cx - 110, 70, 100, 20);
  const int g = m_groupBox->height();
  const int top = g + 10;
  int height = cy - g - 15;
  // The note of left-out transactions takes its lines from the bottom.
  if (!m_leftOut->text().isEmpty()) {
    const int noteHeight = m_leftOut->heightForWidth(cx - 10);
    height -= noteHeight + kNoteGap;
    m_leftOut->setGeometry(5, top + height + kNoteGap, cx - 10, noteHeight);
  }
  // The chart beside the grid on a wide page, below it on a narrow one.
  if (cx >= kChartsBesideWidth) {
    const int gridWidth = (cx - 15) * 2 / 5;
    m_grid->setGeometry(5, top, gridWidth, height);
    m_charts->setGeometry(10 + gridWidth, top, cx - 15 - gridWidth, height);
  } else {
    const int gridHeight = (height - kChartGap) * 2 / 5;
    m_grid->setGeometry(5, top, cx - 10, gridHeight);
    m_charts->setGeometry(5, top + gridHeight + kChartGap, cx - 10, height - gridHeight - kChartGap);
  }
}
