// SPDX-License-Identifier: GPL-3.0-or-later
#include "planning/ui/budget_tab.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "currencies/conversion_rules.h"
#include "currencies/currency_list.h"
#include "picker/account_tree_xml.h"
#include "picker/ui/tree_combo_box.h"
#include "planning/budget_store.h"
#include "planning/budget_table.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "planning/ui/budget_amount_delegate.h"
#include "planning/ui/budget_chart.h"
#include "planning/ui/budget_model.h"
#include "widgets/ui/accept_buttons.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/editor_window.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/page_refresh.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/user_prompt.h"

namespace {

// Builds the budget page and runs its cycle from file to grid and back. OnCalculate reads
// accounts, budget and currency factor, computes the report and gives it to the model; ShowChart
// draws from the same report. A typed amount comes out of the model as budgetEdited, is converted
// and stored by OnBudgetEdited, and shows in the grid once OnCalculate has read it back. Until the
// page is first shown, changes to the file trigger no calculation, and m_storing holds the refresh
// back during the page's own writes.
QDateEdit* MonthField(QWidget* parent, const QDate& date) {
  auto* field = new QDateEdit(date, parent);
  field->setDisplayFormat(QStringLiteral("MM/yyyy"));
  field->setCalendarPopup(false);
  return field;
}

}  // namespace

CBudgetTab::CBudgetTab(CppSQLite3DB& db, QWidget* parent) : QWidget(parent), m_db(db) {
  const QDate today = QDate::currentDate();
  // The last twelve months, this one included.
  m_first = MonthField(this, QDate(today.year(), today.month(), 1).addMonths(-11));
  m_last = MonthField(this, QDate(today.year(), today.month(), 1));
  m_currency = new QComboBox(this);
  auto* calculate = new QPushButton(QStringLiteral("Calcular"), this);
  auto* add = new QPushButton(QStringLiteral("Añadir cuenta…"), this);
  m_thisMonth = new QRadioButton(QStringLiteral("solo ese mes"), this);
  m_everyMonth = new QRadioButton(QStringLiteral("todos los meses"), this);
  m_thisMonth->setChecked(true);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Desde:"), this));
  top->addWidget(m_first);
  top->addWidget(new QLabel(QStringLiteral("Hasta:"), this));
  top->addWidget(m_last);
  top->addWidget(new QLabel(QStringLiteral("Moneda:"), this));
  top->addWidget(m_currency);
  top->addWidget(calculate);
  top->addStretch(1);
  top->addWidget(add);
  auto* editing = new QHBoxLayout;
  editing->addWidget(new QLabel(QStringLiteral("Un presupuesto escrito vale para"), this));
  editing->addWidget(m_thisMonth);
  editing->addWidget(m_everyMonth);
  editing->addStretch(1);

  m_model = new CBudgetModel(this);
  m_grid = new QTableView(this);
  m_grid->setModel(m_model);
  // The view does not take ownership of a column delegate, so the grid is made its parent.
  m_grid->setItemDelegateForColumn(CBudgetModel::kBudget, new CBudgetAmountDelegate(m_grid));
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  m_grid->verticalHeader()->hide();
  m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
  m_chart = new CBudgetChart(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(m_grid);
  split->addWidget(m_chart);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  m_note = new QLabel(this);
  m_note->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(editing);
  layout->addWidget(split, 1);
  layout->addWidget(m_note);

  connect(calculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(add, &QPushButton::clicked, this, [this] { OnAddAccount(); });
  // Queued because the slot ends in OnCalculate, which resets the model; called directly, that
  // would happen while the grid is still inside setData, committing its editor.
  connect(m_model, &CBudgetModel::budgetEdited, this, &CBudgetTab::OnBudgetEdited, Qt::QueuedConnection);
  // Must follow setModel, which creates this selection model. A model reset clears the current row
  // without this signal, so OnCalculate calls ShowChart itself.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowChart(); });
  // A budget undone, a transaction entered, a factor changed, here or by
  // another program: the report shown is calculated again, so no cell shows
  // a budget the file no longer holds and is typed over.
  new CPageRefresh(
      m_db.hub(), *this,
      [](const FileChange& change) {
        return change.Touches(kBudgetDef) || change.Touches(Table::Dunro) || change.Touches(Table::Accounts) ||
               change.Touches(Table::Currencies);
      },
      [this] {
        // A page not shown yet has no report to renew, and after the page's own writes the writing
        // method calculates.
        if (m_shownOnce && !m_storing) OnCalculate();
      });
}

void CBudgetTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each showing offers the currencies as they are now; the first one also computes.
  GuardedAction(this, [this] { FillCurrencies(); });
  // The list is filled before this, since the computation takes its currency from it. The flag is
  // set whatever comes of the computation, so later showings only renew the currencies.
  if (!m_shownOnce) {
    m_shownOnce = true;
    OnCalculate();
  }
}

void CBudgetTab::FillCurrencies() {
  // Clearing the list loses the choice, so it is kept by name. If that currency is gone, the first
  // entry stays selected, which is the default one.
  const QString chosen = m_currency->currentText();
  m_currency->clear();
  for (const std::string& name : CurrencyNamesDefaultFirst(m_db)) m_currency->addItem(FromUtf8(name));
  const int index = m_currency->findText(chosen);
  if (index >= 0) m_currency->setCurrentIndex(index);
}

// Year first and two-digit months make the texts sort like dates: "2023-12" comes before
// "2024-01", which OnCalculate uses to compare the range. The day in the field is dropped.
std::string CBudgetTab::Month(const QDateEdit* field) const {
  return ToUtf8(field->date().toString(QStringLiteral("yyyy-MM")));
}

void CBudgetTab::OnCalculate() {
  GuardedAction(this, [this] {
    // Covers a list that could not be filled when the page was shown.
    if (m_currency->count() == 0) FillCurrencies();
    const std::string currency = ToUtf8(m_currency->currentText());
    const std::string first = Month(m_first);
    const std::string last = Month(m_last);
    // Equal months pass and give a range of one month. On refusal the grid keeps its previous
    // rows.
    if (last < first) {
      m_last->setFocus();
      Prompt().Tell(this, QStringLiteral("El mes «Hasta» es anterior al mes «Desde»."));
      return;
    }
    // Accounts and plan are read again first because ComputeBudget works from both, and the chart
    // and OnBudgetEdited use them afterwards.
    m_accounts.Reload(m_db);
    m_plan = ReadBudget(m_db);
    m_report = ComputeBudget(m_db, m_accounts, m_plan, first, last, currency);
    if (!m_report.problem.empty()) {
      m_currency->setFocus();
      Prompt().Tell(this, FromUtf8(m_report.problem));
      return;
    }
    // Taken only once the report is accepted, so the factor belongs to the currency of the rows in
    // the grid and not to one merely picked in the list.
    m_factor = ReadCurrencyFactor(m_db, currency).factor;
    m_model->SetReport(m_report, m_accounts, m_plan.Accounts());
    m_grid->resizeColumnsToContents();
    m_note->setText(FromUtf8(LeftOutNote(m_report.leftOutNoCurrency, m_report.leftOutMissingAccount)));
    // With no lines at all, the hint replaces the note on what was left out.
    if (m_report.lines.empty())
      m_note->setText(QStringLiteral("Ninguna cuenta tiene presupuesto: «Añadir cuenta…» le da uno."));
    // The reset in SetReport cleared the current row, so this draws the chart per account until a
    // row is chosen again.
    ShowChart();
  });
}

void CBudgetTab::ShowChart() {
  // Without a current row the index has row -1, LineAt gives null, and the chart compares accounts
  // instead of one account's months.
  const BudgetLine* line = m_model->LineAt(m_grid->currentIndex().row());
  m_chart->Show(m_report, m_accounts, m_plan.Accounts(), line ? std::optional<std::int64_t>(line->account) : std::nullopt);
}

// Converts by way of the two factors: with m_factor 2 and the account's CONV 4, a typed 100 is
// stored as 50. An empty `amount` skips the conversion and is passed on as it is, to remove the
// budget.
void CBudgetTab::OnBudgetEdited(std::int64_t account, const QString& month, std::optional<double> amount) {
  GuardedAction(this, [&] {
    const Citemkey* entry = m_accounts.Find(account);
    if (entry == nullptr || !CanConvert(*entry)) {
      Prompt().Tell(this, QStringLiteral("La moneda de esta cuenta no se puede convertir: su presupuesto no se "
                                         "puede escribir aquí."));
      return;
    }
    // Typed in the shown currency, kept in the account's own.
    if (amount) *amount = *amount * m_factor / entry->CONV;
    {
      // The inner block ends before OnCalculate, so the flag covers just the write, and the
      // rollback restores it even if storing throws.
      const QScopedValueRollback<bool> storing(m_storing, true);
      if (m_everyMonth->isChecked()) StoreSameEveryMonth(m_db, account, amount);
      else StoreBudgetAmount(m_db, account, ToUtf8(month), amount);
    }
    OnCalculate();
  });
}

void CBudgetTab::OnAddAccount() {
  GuardedAction(this, [this] {
    QDialog dialog(this, EditorWindowFlags());
    dialog.setWindowTitle(QStringLiteral("Añadir cuenta al presupuesto"));
    dialog.setMinimumWidth(420);
    auto* picker = new CTreeComboBox(&dialog);
    picker->LoadFromXml(BuildAccountTreeXml(m_db));
    auto* amount = new CAmountField(&dialog);
    amount->SetNegativeAllowed(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cuenta:"), picker);
    form->addRow(QStringLiteral("Cada mes (en su moneda):"), amount);
    auto* buttons = AcceptCancelButtons(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The locals captured by reference stay alive because exec below does not return while the
    // dialog is open. Only the last branch accepts; the others give a message and leave the dialog
    // open with the focus on the field to correct.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] { GuardedAction(&dialog, [&] {
      const std::int64_t id = IdByName(m_db, Table::Accounts, ToUtf8(picker->GetText()));
      // Loaded again so that the cache knows the accounts the picker offers, which were read from
      // the file when the dialog opened.
      m_accounts.Reload(m_db);
      const Citemkey* account = m_accounts.Find(id);
      if (account == nullptr) {
        picker->setFocus();
        Prompt().Tell(&dialog, QStringLiteral("Elija la cuenta del presupuesto."));
      } else if (account->RPLUS == 0 && account->RMINUS == 0) {
        picker->setFocus();
        Prompt().Tell(&dialog, QStringLiteral("Solo las cuentas R− (gastos) y R+ (ingresos) llevan presupuesto."));
      } else if (!amount->Value()) {
        amount->setFocus();
        Prompt().Tell(&dialog, QStringLiteral("Escriba el presupuesto de cada mes."));
      } else {
        // Keeps the refresh from calculating behind the open dialog.
        const QScopedValueRollback<bool> storing(m_storing, true);
        // An empty month stores the amount for every month. It was asked for in the account's own
        // currency, so m_factor is not applied here, unlike in OnBudgetEdited.
        StoreBudgetAmount(m_db, id, std::string(), *amount->Value());
        dialog.accept();
      }
    }); });
    // The refresh was held back during the write, so the new budget appears through this call; a
    // cancelled dialog stored nothing.
    if (dialog.exec() == QDialog::Accepted) OnCalculate();
  });
}
