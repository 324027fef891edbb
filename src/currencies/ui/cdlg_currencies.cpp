// SPDX-License-Identifier: GPL-3.0-or-later
#include "currencies/ui/cdlg_currencies.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QResizeEvent>

#include "currencies/currency_entry.h"
#include "currencies/currency_list.h"
#include "currencies/ui/cdlg_cur_add.h"
#include "currencies/ui/dialog_units.h"
#include "data/cppsqlite3_db.h"
#include "data/stale_row.h"
#include "res/string_table.h"
#include "res/ui/fonts.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_refresh.h"
#include "widgets/ui/grid_redraw_pause.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/list_keys.h"
#include "widgets/ui/read_only_notice.h"

namespace {

constexpr int kNameWidth = 120;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 32;
constexpr int kNewMode = 0;


}  // namespace

CDlgCurrencies::CDlgCurrencies(CppSQLite3DB& db, QWidget* parent) : QWidget(parent), m_db(db) {
  CreateControls();
  SetUpGrid();
  LoadList();
  // The three buttons side by side, and a few rows of the list above them.
  setMinimumSize(320, 150);
  LayOut(width(), height());
  // Currencies stored, deleted or undone here, or changed by another program,
  // show at once (from the next showing when hidden).
  m_refresh = new CPageRefresh(
      m_db.hub(), *this, [](const FileChange& change) { return change.Touches(Table::Currencies); },
      [this] { LoadList(); });
}

void CDlgCurrencies::CreateControls() {
  setFont(DialogFont());
  resize(DialogUnits(font()).Size(306, 142));
  m_grid = new CGrid(this);
  m_grid->SetExportName(QStringLiteral("monedas.csv"));
  m_grid->setObjectName(QStringLiteral("grid"));
  m_new = new QPushButton(QStringLiteral("Nueva Moneda"), this);
  m_modify = new QPushButton(QStringLiteral("Modif. Moneda"), this);
  m_delete = new QPushButton(QStringLiteral("Eliminar Moneda"), this);
  connect(m_new, &QPushButton::clicked, this, &CDlgCurrencies::OnNewCurrency);
  connect(m_modify, &QPushButton::clicked, this, &CDlgCurrencies::OnModifyCurrency);
  connect(m_delete, &QPushButton::clicked, this, &CDlgCurrencies::OnDeleteCurrency);
  new CListKeys(m_grid, m_modify, m_delete);
  // A reload may make the grid report its selection anew; the stored row
  // keeps designating the same grid position until the user picks another.
  connect(m_grid, &CGrid::selectionRowChanged, this, [this](int row) {
    if (!m_bLoading) m_nSelRow = row;
  });
}

void CDlgCurrencies::SetUpGrid() {
  m_grid->SetColumnCount(kCurColumnCount);
  // Row 0 holds the headers and currencies start at row 1, which is why a selected row of 0 can
  // mean none.
  m_grid->SetRowCount(1);
  m_grid->SetHeaderText(kCurColName, Tr(ids::kColName));
  m_grid->SetHeaderText(kCurColAbr, Tr(ids::kColAbr));
  m_grid->SetHeaderText(kCurColDefault, Tr(ids::kColDefault));
  m_grid->SetHeaderText(kCurColConv, Tr(ids::kColConv));
  m_grid->SetHeaderText(kCurColId, QStringLiteral("ID"));
  m_grid->SetColumnWidth(kCurColName, kNameWidth);
  // Zero width hides the ID, yet its text can still be read from the grid when a row is chosen.
  m_grid->SetColumnWidth(kCurColId, 0);
}

void CDlgCurrencies::LoadList() {
  const std::optional<std::int64_t> selected = SelectedId();
  const std::vector<CurrencyRow> rows = LoadCurrencies(m_db);
  {
    CGridRedrawPause pause(*m_grid);
    const QScopedValueRollback loading(m_bLoading, true);
    m_grid->SetRowCount(1);
    const NumberSeparators& separators = CurrentSeparators();
    for (const CurrencyRow& row : rows) {
      // Factors are numbers: right-aligned, their decimal separators line up.
      const int index = m_grid->AppendRow(CurrencyCells(row, separators));
      m_grid->SetItemRightAligned(index, kCurColConv, true);
    }
  }
  // The selection follows its currency; one gone leaves the grid position
  // chosen, which now holds the next currency or none.
  if (selected) SelectCurrency(*selected);
}

std::optional<std::int64_t> CDlgCurrencies::SelectedId() const {
  if (!HasSelection()) return std::nullopt;
  bool ok = false;
  const qlonglong id = m_grid->GetItemText(m_nSelRow, kCurColId).toLongLong(&ok);
  return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

bool CDlgCurrencies::SelectCurrency(std::int64_t id) {
  for (int row = 1; row < m_grid->GetRowCount(); ++row) {
    if (m_grid->GetItemText(row, kCurColId).toLongLong() != id) continue;
    m_grid->SelectRow(row);
    m_nSelRow = row;
    return true;
  }
  return false;
}

void CDlgCurrencies::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut(event->size().width(), event->size().height());
}

void CDlgCurrencies::LayOut(int cx, int cy) {
  if (cx <= 1 || cy <= 1 || m_grid == nullptr) return;
  // In a page of 500 by 300 the grid spans y 5 to 258 and the buttons 263 to 295, which leaves a
  // margin of 5 below. The buttons' x positions are their width plus a gap of 5 apart.
  m_grid->setGeometry(5, 5, cx - 10, cy - 47);
  const int y = cy - 37;
  m_new->setGeometry(5, y, kButtonWidth, kButtonHeight);
  m_modify->setGeometry(110, y, kButtonWidth, kButtonHeight);
  m_delete->setGeometry(215, y, kButtonWidth, kButtonHeight);
}

// The remembered row can outlive its currency. After deleting row 4 as the last one, the count
// with the header is 4, and 4 < 4 fails.
bool CDlgCurrencies::HasSelection() const { return m_nSelRow > 0 && m_nSelRow < m_grid->GetRowCount(); }

void CDlgCurrencies::RunEditor(int mode, std::int64_t id) {
  CDlgCurAdd editor(m_db, mode, id, this);
  connect(&editor, &CDlgCurAdd::saved, this, [this](std::int64_t saved) {
    // Heard by the hub already when the page is on screen.
    m_refresh->BringUpToDate();
    SelectCurrency(saved);
  });
  connect(&editor, &CDlgCurAdd::staleRowFound, this, [this] { ReloadAfterStaleRow(); });
  editor.exec();
}

std::optional<ChosenCurrency> CDlgCurrencies::ChooseSelected() {
  std::vector<std::string> cells;
  for (int column = 0; column < kCurColumnCount; ++column) cells.push_back(m_grid->GetItemTextUtf8(m_nSelRow, column));
  try {
    return ChooseCurrency(m_db, cells, CurrentSeparators());
  } catch (const StaleRowError& stale) {
    ReloadAfterStaleRow();
    Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar."));
    return std::nullopt;
  }
}

// A stale row means the file moved on: the hub is asked, so that every page
// hears of it, and the list is read again even when the hub had nothing new.
void CDlgCurrencies::ReloadAfterStaleRow() {
  GuardedAction(this, [&] {
    if (!m_db.hub().CheckOutside()) m_refresh->MarkPending();
    m_refresh->BringUpToDate();
  });
}

void CDlgCurrencies::OnNewCurrency() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] { RunEditor(kNewMode, 0); });
}

void CDlgCurrencies::OnModifyCurrency() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] {
    if (!HasSelection()) {
      Prompt().Tell(this, Tr(ids::kNoRowSelected));
      return;
    }
    const std::optional<ChosenCurrency> chosen = ChooseSelected();
    if (!chosen) return;
    RunEditor(CurrencyTarget::kModifyMode, chosen->id);
  });
}

void CDlgCurrencies::OnDeleteCurrency() {
  if (RefusedAsReadOnly(this, m_db)) return;
  GuardedAction(this, [&] {
    if (!HasSelection()) {
      Prompt().Tell(this, Tr(ids::kNoRowSelected));
      return;
    }
    std::vector<std::string> cells;
    for (int column = 0; column < kCurColumnCount; ++column) cells.push_back(m_grid->GetItemTextUtf8(m_nSelRow, column));
    const std::optional<ChosenCurrency> chosen = ChooseSelected();
    if (!chosen) return;
    // A deletion that will be refused is not asked about first.
    if (const std::string inUse = CurrencyInUseText(m_db, chosen->id, cells[kCurColName]); !inUse.empty()) {
      Prompt().Tell(this, FromUtf8(inUse));
      return;
    }
    // The question says which currency goes.
    const QString question = Tr(ids::kConfirmDeleteRow) + QLatin1Char('\n') + FromUtf8(CurrencyDeletionLine(cells));
    if (!Prompt().AskYesNo(this, question)) return;
    try {
      DeleteCurrency(m_db, *chosen);
    } catch (const StaleRowError& stale) {
      ReloadAfterStaleRow();
      Prompt().Tell(this, FromUtf8(stale.userText()) + QStringLiteral(" La lista se ha vuelto a cargar."));
      return;
    }
    m_refresh->BringUpToDate();
  });
}
