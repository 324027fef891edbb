// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/dlg_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/error_text.h"
#include "data/number_text.h"
#include "import/csv_layout.h"
#include "import/import_preview.h"
#include "import/statement_text.h"
#include "import/statement_key.h"
#include "import/ui/import_memory.h"
#include "import/ui/import_rows_model.h"
#include "import/ui/picker_shortcuts.h"
#include "import/ui/skipped_lines_list.h"
#include "import/ui/statement_wait.h"
#include "picker/account_tree_xml.h"
#include "picker/ui/tree_combo_box.h"
#include "register/ui/statement_end_memory.h"
#include "widgets/ui/guarded_action.h"
#include "widgets/ui/qt_text.h"
#include "widgets/ui/screen_fit.h"
#include "widgets/ui/user_prompt.h"

namespace {

// Drives the import of one bank statement: guesses how to read its bytes, shows the guess in
// controls, lists the movements and writes the ticked ones to the database. m_options holds how
// the bytes are read; the reading controls' handlers write to it, and Reread then reads the bytes
// again and refills the table and the notes. FillFromOptions goes the other way, from m_options to
// the controls, with m_filling set so that the handlers return at once instead of starting another
// reading. The accounts chosen are recalled by a key made for the statement and kept once an
// import has been written.
QComboBox* MakeBox(const std::vector<std::pair<QString, QVariant>>& items, QWidget* parent) {
  auto* box = new QComboBox(parent);
  for (const auto& [text, value] : items) box->addItem(text, value);
  return box;
}

// Selects the item carrying this value, or the first one when none does: a column index of 7 in a
// file of five columns shows "(ninguna)".
void Choose(QComboBox* box, const QVariant& value) {
  const int index = box->findData(value);
  box->setCurrentIndex(index >= 0 ? index : 0);
}

// A name the picker cannot select falls back to the empty one, so no earlier account stays
// selected; the text is then set as given in either case.
void ShowName(CTreeComboBox* picker, const QString& name) {
  if (!picker->SelectByName(name)) picker->SelectByName(QString());
  picker->SetText(name);
}

// One name for the whole program run, shared by successive dialogs. A function's static is built
// at its first use, so it does not depend on the order in which globals start.
QString& LastBank() {
  static QString name;
  return name;
}

// Asks for the whole height of its settings; Qt's scroll area asks for a
// few lines only, and would make them scroll on any screen.
class SettingsArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // The fallback covers the time before setWidget has given the area its panel.
  QSize sizeHint() const override { return widget() != nullptr ? widget()->sizeHint() : QScrollArea::sizeHint(); }

 protected:
  // The dialog's layout would keep the height the settings had at first (all
  // the CSV rows) when OFX or QIF hide most of them: a scroll area does not
  // pass its panel's new height on by itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // QScrollArea filters the events of the widget it holds, which is how the panel's
    // LayoutRequest gets here. updateGeometry then makes the dialog's layout ask for sizeHint
    // again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

// Only 1 takes the singular: "1 movimiento", but "0 movimientos" and "2 movimientos".
QString CountText(int n, const char* one, const char* many) {
  return QString::fromUtf8(FormatCount(n)) + QStringLiteral(" ") + QString::fromUtf8(n == 1 ? one : many);
}

}  // namespace

// The order matters: the controls must exist before they are filled, and the account cache must be
// loaded before any name is looked up, since AccountId searches only that cache. The options are
// guessed from m_bytes, as the parameter has been moved from by then.
CDlgImport::CDlgImport(CppSQLite3DB& db, const QString& fileName, std::string bytes, QWidget* parent)
    : QDialog(parent), m_db(db), m_fileName(fileName), m_bytes(std::move(bytes)), m_options(GuessStatement(m_bytes)) {
  setWindowTitle(QStringLiteral("Importar extracto bancario: %1").arg(QFileInfo(fileName).fileName()));
  // Made before BuildControls, which sets it on the table and connects to its signal.
  m_model = new CImportRowsModel(m_db, m_cache, this);
  BuildControls();
  std::string xml;
  GuardedAction(this, [&] {
    m_cache.Reload(m_db);
    xml = BuildAccountTreeXml(m_db);
    m_shortcuts->Load(m_db);
  });
  for (CTreeComboBox* picker : {m_bank, m_defaultIn, m_defaultOut, m_rowCounter}) {
    picker->LoadFromXml(xml);
    m_shortcuts->Watch(picker);
  }
  if (AccountId(LastBank()) != 0) {
    // Without the flag, setting the name would reach OnBankChanged and start a reading before the
    // options have been settled.
    m_filling = true;
    ShowName(m_bank, LastBank());
    m_filling = false;
  }
  // Runs after the last bank was shown, so an account remembered for this very statement replaces
  // it; without one the last bank stays.
  RecallForStatement();
  // GuessStatement has already guessed the columns, so the records are only split here, to give
  // FillColumnBoxes the column names.
  if (m_options.format == StatementFormat::Csv) Split();
  FillFromOptions();
  ShowFormatControls();
  Reread();
  resize(960, 640);
  FitWindowToScreen(this);
}

CDlgImport::~CDlgImport() = default;

QString CDlgImport::LastBankAccount() { return LastBank(); }

void CDlgImport::SetLastBankAccount(const QString& name) { LastBank() = name; }

// Builds the widgets and connects their signals last, so that filling them here calls no handler.
// The pickers are still empty at the end; the constructor loads the account tree into them.
void CDlgImport::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  // The settings scroll on a screen too small for them (a large scale factor),
  // so that the rows and the buttons stay in reach.
  auto* settings = new SettingsArea(this);
  settings->setFrameShape(QFrame::NoFrame);
  // Lets the panel follow the area's width instead of keeping its own size.
  settings->setWidgetResizable(true);
  auto* settingsPanel = new QWidget(settings);
  auto* top = new QHBoxLayout(settingsPanel);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(BuildReadingBox(), 3);

  auto* accounts = new QGroupBox(QStringLiteral("Cuentas"), this);
  auto* accountForm = new QFormLayout(accounts);
  m_bank = new CTreeComboBox(accounts);
  m_bank->setObjectName(QStringLiteral("bank"));
  m_defaultIn = new CTreeComboBox(accounts);
  m_defaultIn->setObjectName(QStringLiteral("defaultIn"));
  m_defaultOut = new CTreeComboBox(accounts);
  m_defaultOut->setObjectName(QStringLiteral("defaultOut"));
  accountForm->addRow(QStringLiteral("Cuenta del banco:"), m_bank);
  accountForm->addRow(QStringLiteral("Contrapartida de las entradas:"), m_defaultIn);
  accountForm->addRow(QStringLiteral("Contrapartida de las salidas:"), m_defaultOut);
  auto* hint = new QLabel(QStringLiteral("Cada fila toma la contrapartida de la última transacción del diario con "
                                         "su misma descripción; si no hay ninguna, la de su sentido (entrada o "
                                         "salida de dinero de la cuenta del banco)."),
                          accounts);
  hint->setWordWrap(true);
  accountForm->addRow(hint);
  m_memoryNote = new QLabel(accounts);
  m_memoryNote->setWordWrap(true);
  accountForm->addRow(m_memoryNote);
  m_shortcuts = new CPickerShortcuts(this);
  top->addWidget(accounts, 2);
  settings->setWidget(settingsPanel);
  layout->addWidget(settings);

  m_table = new QTableView(this);
  m_table->setModel(m_model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_table->setWordWrap(false);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // One height for every row, taken from the font, so that it follows the user's text size and no
  // row has to be measured.
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->setColumnWidth(CImportRowsModel::kTick, 70);
  m_table->setColumnWidth(CImportRowsModel::kDate, 90);
  m_table->setColumnWidth(CImportRowsModel::kAmount, 90);
  m_table->setColumnWidth(CImportRowsModel::kDescription, 280);
  m_table->setColumnWidth(CImportRowsModel::kCounter, 170);
  layout->addWidget(m_table, 1);
  // The table shows whole rows as chosen, never the current cell, so Space must
  // tick from any cell, not only from the tick's own.
  m_table->installEventFilter(this);
  m_skipped = new CSkippedLinesList(this);
  layout->addWidget(m_skipped);

  auto* rowLine = new QHBoxLayout;
  rowLine->addWidget(new QLabel(QStringLiteral("Contrapartida de las filas seleccionadas:"), this));
  m_rowCounter = new CTreeComboBox(this);
  m_rowCounter->setObjectName(QStringLiteral("rowCounter"));
  rowLine->addWidget(m_rowCounter, 1);
  layout->addLayout(rowLine);

  m_message = new QLabel(this);
  m_message->setWordWrap(true);
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(m_message);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_importButton = new QPushButton(QStringLiteral("Importar"), this);
  m_importButton->setDefault(true);
  m_cancelButton = new QPushButton(QStringLiteral("Cancelar"), this);
  buttons->addWidget(m_importButton);
  buttons->addWidget(m_cancelButton);
  layout->addLayout(buttons);

  connect(m_importButton, &QPushButton::clicked, this, [this] { OnImport(); });
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_bank, &CTreeComboBox::textChanged, this, [this] { OnBankChanged(); });
  for (CTreeComboBox* picker : {m_defaultIn, m_defaultOut})
    connect(picker, &CTreeComboBox::textChanged, this, [this] { OnDefaultsChanged(); });
  connect(m_rowCounter, &CTreeComboBox::textChanged, this, [this] { OnRowCounterChosen(); });
  // Must come after setModel, which gives the table a new selection model; a connection made to an
  // earlier one would hear nothing of this table's choices.
  connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnRowSelectionChanged(); });
  connect(m_model, &CImportRowsModel::countsChanged, this, [this] {
    ShowCounts();
    WidenStateColumn();
  });
}

// Builds the controls for all three formats at once; ShowFormatControls later hides the rows that
// the current one does not use. The signals are connected after the boxes have their items, as
// adding the first item already changes a box's current index.
QGroupBox* CDlgImport::BuildReadingBox() {
  auto* box = new QGroupBox(QStringLiteral("Lectura del archivo"), this);
  m_readingForm = new QFormLayout(box);
  // Enum values are stored as int, and Choose must be given an int too, so that findData compares
  // like with like.
  m_encoding = MakeBox({{QStringLiteral("UTF-8"), static_cast<int>(TextEncoding::Utf8)},
                        {QStringLiteral("Windows-1252"), static_cast<int>(TextEncoding::Windows1252)}},
                       box);
  // These values are QChar, so the layout's plain char is wrapped in a QChar before it is looked
  // up.
  m_delimiter = MakeBox({{QStringLiteral("Punto y coma (;)"), QChar(';')},
                         {QStringLiteral("Coma (,)"), QChar(',')},
                         {QStringLiteral("Tabulador"), QChar('\t')},
                         {QStringLiteral("Barra vertical (|)"), QChar('|')}},
                        box);
  m_skipLines = new QSpinBox(box);
  m_skipLines->setRange(0, 999);
  m_hasHeader = new QCheckBox(QStringLiteral("La primera fila leída es el encabezado"), box);
  // Starts without items, which keeps its row hidden until a reading reports accounts and
  // ShowAccounts fills it.
  m_statement = new QComboBox(box);
  m_statement->setObjectName(QStringLiteral("statement"));
  m_dateColumn = new QComboBox(box);
  m_dateOrder = MakeBox({{QStringLiteral("dd/mm/aaaa o dd/mm/aa"), static_cast<int>(DateOrder::Dmy)},
                         {QStringLiteral("mm/dd/aaaa o mm/dd/aa"), static_cast<int>(DateOrder::Mdy)},
                         {QStringLiteral("aaaa-mm-dd"), static_cast<int>(DateOrder::Ymd)}},
                        box);
  m_dateNote = new QLabel(box);
  m_dateNote->setWordWrap(true);
  m_amounts = MakeBox({{QStringLiteral("Una columna con signo"), static_cast<int>(AmountColumns::Signed)},
                       {QStringLiteral("Cargo y abono"), static_cast<int>(AmountColumns::DebitCredit)}},
                      box);
  m_amountColumn = new QComboBox(box);
  m_debitColumn = new QComboBox(box);
  m_creditColumn = new QComboBox(box);
  m_description = new QComboBox(box);
  m_balanceColumn = new QComboBox(box);
  m_balanceColumn->setToolTip(QStringLiteral("El saldo tras cada movimiento: el del último es el saldo final del "
                                             "extracto, que «Conciliar…» propone después de importar."));
  m_balanceNote = new QLabel(box);
  m_balanceNote->setWordWrap(true);
  m_decimal = MakeBox({{QStringLiteral("Coma (,)"), QChar(',')}, {QStringLiteral("Punto (.)"), QChar('.')}}, box);
  m_descriptionSource = MakeBox({{QStringLiteral("NAME"), static_cast<int>(DescriptionSource::Name)},
                                 {QStringLiteral("MEMO"), static_cast<int>(DescriptionSource::Memo)},
                                 {QStringLiteral("ambos"), static_cast<int>(DescriptionSource::Both)}},
                                box);
  m_descriptionSource->setToolTip(
      QStringLiteral("El texto de cada movimiento que pasa a ser su descripción: NAME (P en QIF), que el banco "
                     "puede cortar a 32 caracteres y entonces se completa con MEMO; MEMO (M en QIF); o ambos."));

  m_readingForm->addRow(QStringLiteral("Cuenta del extracto:"), m_statement);
  m_readingForm->addRow(QStringLiteral("Codificación:"), m_encoding);
  m_readingForm->addRow(QStringLiteral("Separador de campos:"), m_delimiter);
  m_readingForm->addRow(QStringLiteral("Líneas antes del encabezado:"), m_skipLines);
  m_readingForm->addRow(QString(), m_hasHeader);
  m_readingForm->addRow(QStringLiteral("Columna de la fecha:"), m_dateColumn);
  m_readingForm->addRow(QStringLiteral("Forma de la fecha:"), m_dateOrder);
  m_readingForm->addRow(QString(), m_dateNote);
  m_readingForm->addRow(QStringLiteral("Importes:"), m_amounts);
  m_readingForm->addRow(QStringLiteral("Columna del importe:"), m_amountColumn);
  m_readingForm->addRow(QStringLiteral("Columna de cargos:"), m_debitColumn);
  m_readingForm->addRow(QStringLiteral("Columna de abonos:"), m_creditColumn);
  m_readingForm->addRow(QStringLiteral("Columna de la descripción:"), m_description);
  m_readingForm->addRow(QStringLiteral("Columna del saldo:"), m_balanceColumn);
  m_readingForm->addRow(QStringLiteral("Separador decimal:"), m_decimal);
  m_readingForm->addRow(QStringLiteral("Descripción:"), m_descriptionSource);
  m_readingForm->addRow(QString(), m_balanceNote);

  // The encoding and delimiter change how the file splits, so the columns are
  // guessed again; the start keeps what the user set and re-guesses the rest.
  connect(m_encoding, &QComboBox::currentIndexChanged, this, [this] {
    if (m_filling) return;
    // Set for both formats, so that FillFromOptions finds the same choice whichever layout it
    // reads.
    m_options.csv.encoding = m_options.qif.encoding = static_cast<TextEncoding>(m_encoding->currentData().toInt());
    // QIF has no columns to guess, so there the new encoding only needs the new reading below.
    if (m_options.format == StatementFormat::Csv) Resplit(false);
    FillFromOptions();
    Reread();
  });
  connect(m_delimiter, &QComboBox::currentIndexChanged, this, [this] {
    if (m_filling) return;
    // The delimiters offered are all ASCII, so toLatin1 loses nothing.
    m_options.csv.delimiter = m_delimiter->currentData().toChar().toLatin1();
    Resplit(false);
    FillFromOptions();
    Reread();
  });
  // Shared by the line count and the header box. Both values are stored before Resplit, which is
  // told to keep them while it guesses the columns anew.
  const auto startChanged = [this] {
    if (m_filling) return;
    m_options.csv.skipLines = m_skipLines->value();
    m_options.csv.hasHeader = m_hasHeader->isChecked();
    Resplit(true);
    FillFromOptions();
    Reread();
  };
  connect(m_skipLines, &QSpinBox::valueChanged, this, startChanged);
  connect(m_hasHeader, &QCheckBox::toggled, this, startChanged);
  connect(m_statement, &QComboBox::currentIndexChanged, this, [this] { OnStatementChosen(); });
  // These settings change how the fields are understood, not where the file splits, so their
  // handler reads again without guessing anything.
  for (QComboBox* box : {m_dateColumn, m_dateOrder, m_amounts, m_amountColumn, m_debitColumn,
                         m_creditColumn, m_description, m_balanceColumn, m_decimal, m_descriptionSource})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { OnReadingChanged(); });
  return box;
}

// Refreshes m_records, which serves the column names and the column guess; the movements come from
// Reread, which reads the bytes on its own. Text that cannot be decoded leaves no records, and
// Reread is what shows the error.
void CDlgImport::Split() {
  const DecodedText text = DecodeStatement(m_bytes, m_options.csv.encoding);
  m_records = text.error ? CsvRecords{} : SplitCsv(text.text, m_options.csv.delimiter);
}

// Splits first, since the guess works on the new records. It overwrites the columns in
// m_options.csv, so callers follow it with FillFromOptions to show them.
void CDlgImport::Resplit(bool keepStart) {
  Split();
  GuessCsvColumns(m_records, m_options.csv, keepStart);
}

// Rebuilds the column lists from the current records. Call it with m_filling set: clearing and
// adding items changes the current index, and OnReadingChanged would then copy half-filled boxes
// into the options.
void CDlgImport::FillColumnBoxes() {
  const std::vector<std::string> names = CsvColumnNames(m_records, m_options.csv);
  for (QComboBox* box : {m_dateColumn, m_amountColumn, m_debitColumn, m_creditColumn, m_description, m_balanceColumn}) {
    box->clear();
    // -1 stands for no column, so the items after it carry the column's index from 0 and sit one
    // place further down: column 2 is item 3.
    box->addItem(QStringLiteral("(ninguna)"), -1);
    for (size_t c = 0; c < names.size(); ++c) box->addItem(FromUtf8(names[c]), static_cast<int>(c));
  }
  const CsvLayout& csv = m_options.csv;
  Choose(m_dateColumn, csv.dateColumn);
  Choose(m_amountColumn, csv.amountColumn);
  Choose(m_debitColumn, csv.debitColumn);
  Choose(m_creditColumn, csv.creditColumn);
  Choose(m_description, csv.descriptionColumn);
  Choose(m_balanceColumn, csv.balanceColumn);
}

// Copies m_options into the controls without calling their handlers. Whoever changes the options
// calls this before Reread, since Reread takes the date order for its note from the box.
void CDlgImport::FillFromOptions() {
  m_filling = true;
  const bool csv = m_options.format == StatementFormat::Csv;
  // Encoding, decimal sign and date order exist in both layouts; the box shows the one of the
  // format in use. For OFX the QIF values are loaded, but their rows stay hidden.
  Choose(m_encoding, static_cast<int>(csv ? m_options.csv.encoding : m_options.qif.encoding));
  Choose(m_decimal, QChar(csv ? m_options.csv.decimal : m_options.qif.decimal));
  Choose(m_dateOrder, static_cast<int>(csv ? m_options.csv.dateOrder : m_options.qif.dateOrder));
  Choose(m_delimiter, QChar(m_options.csv.delimiter));
  m_skipLines->setValue(m_options.csv.skipLines);
  m_hasHeader->setChecked(m_options.csv.hasHeader);
  Choose(m_amounts, static_cast<int>(m_options.csv.amounts));
  Choose(m_descriptionSource, static_cast<int>(m_options.description));
  FillColumnBoxes();
  m_filling = false;
  ShowFormatControls();
}

// Decides each row's visibility from the state of the moment: the format, the way amounts are laid
// out, and whether a note or the account list has anything to show. It must run again after any of
// these changes.
void CDlgImport::ShowFormatControls() {
  const bool csv = m_options.format == StatementFormat::Csv;
  const bool qif = m_options.format == StatementFormat::Qif;
  const bool split = m_options.csv.amounts == AmountColumns::DebitCredit;
  const std::pair<QWidget*, bool> rows[] = {
      {m_statement, m_statement->count() > 0},
      {m_encoding, csv || qif}, {m_delimiter, csv},         {m_skipLines, csv},   {m_hasHeader, csv},
      {m_dateColumn, csv},      {m_dateOrder, csv || qif},  {m_dateNote, !m_dateNote->text().isEmpty()},
      {m_amounts, csv},
      {m_amountColumn, csv && !split}, {m_debitColumn, csv && split}, {m_creditColumn, csv && split},
      {m_description, csv},     {m_balanceColumn, csv},     {m_decimal, csv || qif},
      {m_descriptionSource, !csv}, {m_balanceNote, !m_balanceNote->text().isEmpty()},
  };
  // Hides the label together with its field, which hiding the widget alone would not do.
  for (const auto& [widget, shown] : rows) m_readingForm->setRowVisible(widget, shown);
}

// Takes all these boxes into the options at once, whichever of them changed, and then reads again.
// That is right only while the boxes mirror the options, hence the return during filling.
void CDlgImport::OnReadingChanged() {
  if (m_filling) return;
  CsvLayout& csv = m_options.csv;
  csv.dateColumn = m_dateColumn->currentData().toInt();
  // Kept equal in both layouts, like the decimal sign below, because one box serves CSV and QIF.
  csv.dateOrder = m_options.qif.dateOrder = static_cast<DateOrder>(m_dateOrder->currentData().toInt());
  csv.amounts = static_cast<AmountColumns>(m_amounts->currentData().toInt());
  csv.amountColumn = m_amountColumn->currentData().toInt();
  csv.debitColumn = m_debitColumn->currentData().toInt();
  csv.creditColumn = m_creditColumn->currentData().toInt();
  csv.descriptionColumn = m_description->currentData().toInt();
  csv.balanceColumn = m_balanceColumn->currentData().toInt();
  csv.decimal = m_options.qif.decimal = m_decimal->currentData().toChar().toLatin1();
  m_options.description = static_cast<DescriptionSource>(m_descriptionSource->currentData().toInt());
  // Switching between one signed column and separate debit and credit columns changes which column
  // rows are shown.
  ShowFormatControls();
  Reread();
}

// Reads the bytes with the current options and replaces everything that depends on the result:
// error, final balance, accounts, skipped lines, notes and rows. The ticks and counter-accounts
// set by hand belong to the old candidates, which are replaced too.
void CDlgImport::Reread() {
  std::optional<StatementRead> result = ReadStatementShowingWait(this, m_bytes, m_options);
  // No result means the user stopped the wait. It is turned into an ordinary error, so the steps
  // below clear the old rows and the import button is disabled.
  if (!result) {
    result.emplace();
    result->error = StatementError{0, "Lectura detenida: no se ha importado nada."};
  }
  const StatementRead& read = *result;
  m_readError = read.error ? FromUtf8(read.error->message) : QString();
  // Cleared when the reading failed, so that KeepStatementEnd cannot keep the balance of an
  // earlier one.
  m_statementBalance = read.ok() ? read.balance : std::nullopt;
  // The balance is held in cents, so 123456 is shown as the amount 1234.56.
  m_balanceNote->setText(m_statementBalance
                             ? QStringLiteral("Saldo final del extracto: %1 el %2; «Conciliar…» lo propondrá después "
                                              "de importar.")
                                   .arg(FromUtf8(FormatGroupedAmount(
                                            static_cast<double>(m_statementBalance->cents) / 100.0)),
                                        FromUtf8(m_statementBalance->date))
                             : QString());
  ShowAccounts(read);
  m_skipped->Show(read.skipped);
  m_refusedLines = read.Count(SkippedLine::Kind::Refused);
  m_notBookedLines = read.Count(SkippedLine::Kind::NotBooked);
  m_dateNote->setText(read.ambiguousDates
                          ? QStringLiteral("Todas las fechas admiten dos lecturas: se leen como %1")
                                .arg(QString::fromUtf8(DateOrderShortName(static_cast<DateOrder>(
                                    m_dateOrder->currentData().toInt()))))
                          : QString());
  // After the notes and the account list have been filled, because their rows show only when they
  // have content.
  ShowFormatControls();
  // Stays empty when the reading failed, and SetCandidates then empties the table instead of
  // leaving rows from other settings.
  std::vector<ImportCandidate> candidates;
  if (read.ok()) {
    GuardedAction(this, [&] { candidates = PreviewImport(m_db, m_cache, read.rows, AccountId(m_bank->GetText())); });
  }
  m_model->SetCandidates(std::move(candidates), AccountId(m_bank->GetText()));
  ShowCounts();
}

void CDlgImport::ShowAccounts(const StatementRead& read) {
  // Filled once: the list is the file's and does not change with the choice.
  if (read.accounts.empty() || m_statement->count() > 0) return;
  m_filling = true;
  m_statement->addItem(QStringLiteral("(elija una)"), 0);
  const QStringList lines = FromUtf8(AccountListText(read.accounts)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Item data counts from 1 as StatementOptions::statement does: the second account in the list
  // carries 2, while "(elija una)" carries 0.
  for (int i = 0; i < lines.size(); ++i) m_statement->addItem(lines[i], i + 1);
  Choose(m_statement, m_options.statement);
  m_filling = false;
}

// The choice is stored first because the statement's key is made from the options. The accounts
// remembered under that key are then in place when Reread compares the rows with the bank's
// account.
void CDlgImport::OnStatementChosen() {
  if (m_filling) return;
  m_options.statement = m_statement->currentData().toInt();
  RecallForStatement();
  Reread();
}

// The bank's account goes into the preview of every row, so changing it needs the candidates made
// again.
void CDlgImport::OnBankChanged() {
  if (m_filling) return;
  Reread();
}

// The defaults go straight to the model, with no new reading; a text that names no account is
// passed as 0.
void CDlgImport::OnDefaultsChanged() {
  if (m_filling) return;
  m_model->SetDefaultCounters(AccountId(m_defaultIn->GetText()), AccountId(m_defaultOut->GetText()));
}

void CDlgImport::WidenStateColumn() {
  // The last column fills what the others leave and widens past it, with a
  // scroll bar, to its longest text; the tooltip has the text too.
  m_table->resizeColumnToContents(CImportRowsModel::kState);
}

// Puts back what was kept for this statement's key. The account cache must be loaded and the
// controls built. Accounts with nothing usable remembered keep what their pickers show.
void CDlgImport::RecallForStatement() {
  const StatementKey key = StatementKeyOf(m_bytes, m_options, ToUtf8(m_fileName));
  m_memoryNote->setText(QStringLiteral("La cuenta del banco, las contrapartidas y la descripción elegidas se "
                                       "recuerdan para %1.")
                            .arg(FromUtf8(key.shown)));
  const RememberedImport remembered = CImportMemory().Recall(key.key);
  m_filling = true;
  const std::pair<CTreeComboBox*, const QString*> pickers[] = {
      {m_bank, &remembered.bank}, {m_defaultIn, &remembered.incoming}, {m_defaultOut, &remembered.outgoing}};
  // A name the open file does not hold is passed over: the settings serve every file.
  for (const auto& [picker, name] : pickers)
    if (AccountId(*name) != 0) ShowName(picker, *name);
  // Only OFX and QIF rows pass through the description source; a CSV file names its description
  // column instead.
  if (remembered.description && m_options.format != StatementFormat::Csv) {
    m_options.description = *remembered.description;
    Choose(m_descriptionSource, static_cast<int>(m_options.description));
  }
  m_filling = false;
  // The flag kept OnDefaultsChanged from hearing of the names set above, so the model is told
  // here.
  m_model->SetDefaultCounters(AccountId(m_defaultIn->GetText()), AccountId(m_defaultOut->GetText()));
}

// Builds the key from the same three values as RecallForStatement, which is what lets a later
// import of the statement find these choices again.
void CDlgImport::KeepForStatement() {
  const StatementKey key = StatementKeyOf(m_bytes, m_options, ToUtf8(m_fileName));
  RememberedImport remembered{m_bank->GetText(), m_defaultIn->GetText(), m_defaultOut->GetText(), std::nullopt};
  // Left out for CSV, so that a source the reading did not use is not remembered as a choice.
  if (m_options.format != StatementFormat::Csv) remembered.description = m_options.description;
  CImportMemory().Keep(key.key, remembered);
}

// Keeps the final balance under the database's file name and the bank account's id. Does nothing
// when the statement gave no balance.
void CDlgImport::KeepStatementEnd(std::int64_t bank) const {
  if (m_statementBalance)
    StatementEndMemory(m_db.fileName())
        .Keep(bank, ToUtf8(m_bank->GetText()), {m_statementBalance->date, m_statementBalance->cents});
}

// Finds the account with exactly this name, compared as UTF-8 bytes, in the cache loaded when the
// dialog opened. Gives 0 for an empty or unknown name, which callers treat as no account.
std::int64_t CDlgImport::AccountId(const QString& name) const {
  if (name.isEmpty()) return 0;
  const std::string wanted = ToUtf8(name);
  for (const Citemkey& account : m_cache.Entries())
    if (account.NAME == wanted) return account.ID;
  return 0;
}

bool CDlgImport::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_table && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      ToggleChosenRows();
      // Swallows the key, so the table does not handle the same press as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The chosen rows take the opposite of the current row's tick; a current row
// outside the choice goes alone.
void CDlgImport::ToggleChosenRows() {
  // With no current cell there is no tick to take the opposite of, so the key does nothing.
  const QModelIndex current = m_table->currentIndex();
  if (!current.isValid()) return;
  // One value for all the rows: if the current row is unticked, a selection of mixed rows ends up
  // all ticked, rather than each row flipping by itself.
  const bool tick =
      m_model->index(current.row(), CImportRowsModel::kTick).data(Qt::CheckStateRole).toInt() != Qt::Checked;
  std::vector<int> rows = SelectedRows();
  if (std::find(rows.begin(), rows.end(), current.row()) == rows.end()) rows = {current.row()};
  for (const int row : rows) m_model->SetTicked(row, tick);
}

// Gives the selected row numbers in ascending order, as the selection model promises none.
std::vector<int> CDlgImport::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CDlgImport::OnRowSelectionChanged() {
  // The picker shows the rows' counter-account when they share one.
  std::set<std::int64_t> counters;
  // The set drops repeats: counters 12, 12, 12 leave one entry and show its name, while 12 and 15
  // leave two and the picker goes blank.
  for (int row : SelectedRows()) counters.insert(m_model->CounterOf(row));
  QString name;
  if (counters.size() == 1)
    if (const Citemkey* account = m_cache.Find(*counters.begin())) name = FromUtf8(account->NAME);
  // Without the flag, showing the name would reach OnRowCounterChosen and write it back to the
  // rows, blanking the counter-accounts of a mixed selection.
  m_filling = true;
  ShowName(m_rowCounter, name);
  m_filling = false;
}

// Applies the picker's account to every selected row; a text that names no account goes to the
// model as 0.
void CDlgImport::OnRowCounterChosen() {
  if (m_filling) return;
  m_model->SetCounter(SelectedRows(), AccountId(m_rowCounter->GetText()));
}

// Runs after each reading and on each change of the model's counts. A reading error takes the
// place of the counts and disables the import; the style is reset further down, or the red would
// stay after the next good reading.
void CDlgImport::ShowCounts() {
  if (!m_readError.isEmpty()) {
    m_message->setStyleSheet(QStringLiteral("color: rgb(176, 0, 32);"));
    m_message->setText(m_readError);
    m_importButton->setEnabled(false);
    return;
  }
  m_message->setStyleSheet(QString());
  const int rows = m_model->rowCount();
  QString text = CountText(rows, "movimiento", "movimientos") + QStringLiteral(" en formato ") +
                 QString::fromUtf8(StatementFormatName(m_options.format)) + QStringLiteral(": ") +
                 CountText(m_model->TickedCount(), "marcado", "marcados") + QStringLiteral(", ") +
                 CountText(m_model->DuplicateCount(), "ya en el diario", "ya en el diario");
  // The parts from here on appear only when their number is above 0, so an ordinary statement gets
  // a short line.
  if (const int possible = m_model->DuplicateCount(DuplicateKind::Possible); possible > 0)
    text += QStringLiteral(", ") + CountText(possible, "posible duplicado", "posibles duplicados");
  if (const int refused = m_model->RefusedCount(); refused > 0)
    text += QStringLiteral(", ") + CountText(refused, "marcado no se puede importar", "marcados no se pueden importar");
  if (m_refusedLines > 0)
    text += QStringLiteral("; ") +
            CountText(m_refusedLines, "línea no se puede leer", "líneas no se pueden leer") +
            QStringLiteral(" (vea la lista de abajo)");
  if (m_notBookedLines > 0)
    text += QStringLiteral("; ") + CountText(m_notBookedLines, "movimiento no contabilizado", "movimientos no contabilizados");
  m_message->setText(text + QStringLiteral("."));
  // Depends on the rows, not on the ticks; OnImport tells the user when nothing is ticked.
  m_importButton->setEnabled(rows > 0);
}

// Shows the outcome, adding the refused rows as details only when there are some.
void CDlgImport::TellSummary() {
  const QString text = FromUtf8(ImportSummaryText(m_summary));
  if (m_summary.refused.empty()) {
    Prompt().Tell(this, text);
    return;
  }
  QStringList details;
  for (const std::string& line : ImportRefusedLines(m_summary)) details.append(FromUtf8(line));
  Prompt().TellWithDetails(this, text, details);
}

// Checks in turn that there is a bank account, a ticked row and, if some rows cannot go in, the
// user's consent; each early return leaves the dialog open with its choices intact. Only a write
// that did not throw gets as far as the remembering and the closing.
void CDlgImport::OnImport() {
  // Looked up again from the text, which may name no account at all.
  const std::int64_t bank = AccountId(m_bank->GetText());
  if (bank == 0) {
    Prompt().Tell(this, QStringLiteral("Elija la cuenta del banco del extracto."));
    m_bank->setFocus();
    return;
  }
  if (m_model->TickedCount() == 0) {
    Prompt().Tell(this, QStringLiteral("No hay ninguna fila marcada para importar."));
    return;
  }
  if (const int refused = m_model->RefusedCount(); refused > 0) {
    const QString question =
        CountText(refused, "fila marcada no se puede importar", "filas marcadas no se pueden importar") +
        QStringLiteral(" (vea la columna Estado). ¿Importar las demás?");
    if (!Prompt().AskYesNo(this, question)) return;
  }
  const std::vector<ImportChoice> choices = m_model->Choices();
  try {
    // The accounts as they are now: one deleted meanwhile is refused, not written.
    CAccountCache accounts;
    accounts.Reload(m_db);
    m_summary = WriteImport(m_db, accounts, bank, choices);
  } catch (const CppSQLite3Exception& error) {
    // Said first: a wait for the file stopped while the accounts were read
    // tells only that the data could not be read.
    Prompt().Tell(this, QStringLiteral("No se ha importado nada. ") + FromUtf8(DatabaseErrorText(error).Full()));
    return;
  }
  // From here on the import is written, so the choices are kept; a cancelled or failed one changes
  // nothing that is remembered.
  LastBank() = m_bank->GetText();
  KeepForStatement();
  KeepStatementEnd(bank);
  TellSummary();
  accept();
}
