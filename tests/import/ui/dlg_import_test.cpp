// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ui/dlg_import.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QKeyEvent>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "import/ui/import_rows_model.h"
#include "import/ui/skipped_lines_list.h"
#include "picker/ui/tree_combo_box.h"
#include "register/ui/statement_end_memory.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/lock_wait_indicator.h"
#include "widgets/ui/screen_fit.h"
#include "transactions/journal_fixture.h"

// Readable failures. Outside the unnamed namespace, where gtest finds it beside QString.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Drives the import dialog as a user would: a test opens it on a statement's bytes, picks accounts
// and settings in its fields, and looks at the rows, the labels, the messages and the journal. The
// fixture gives each test four accounts, two transactions and a settings folder of its own.
// Changing a field updates the rows at once, while OnImport is what writes. Messages and questions
// end in the recording prompt, whose answers must be queued beforehand. The last bank account
// belongs to the class, not to a dialog, so tests clear it to play a new run.
const char* const kStatement =
    "Cuenta;ES12 0081 0000 0000 0000 1234\n"
    "\n"
    "Fecha operaci\xC3\xB3n;Concepto;Importe;Saldo\n"
    "03/02/2024;MERCADONA;-54,30;1.945,70\n"
    "03/02/2024;MERCADONA;-54,30;1.891,40\n"
    "01/03/2024;NOMINA;2.100,00;3.991,40\n"
    "04/03/2024;CAFE EL SOL;-3,50;3.987,90\n";

// A bank whose journal holds one of the two equal withdrawals, and a payroll
// and a grocery purchase to learn the counter-accounts from.
class DlgImportTest : public JournalDb {
 protected:
  void SetUp() override {
    JournalDb::SetUp();
    // This value is static and outlives the dialogs: left from an earlier test, it would choose a
    // bank at once and untick rows that a test expects ticked.
    CDlgImport::SetLastBankAccount({});
    // The user's settings, where the dialog remembers each statement account, in a folder of this test.
    ASSERT_TRUE(settingsDir.isValid());
    // Has to come before a dialog is built, since setPath only affects QSettings objects made
    // after it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    AddCurrency(1, "Euro", "1");
    AddAccount({.id = 1, .name = "Banco"});
    AddAccount({.id = 2, .name = "Caja", .shortcut1 = 2, .shortcut2 = 0x43});  // Ctrl+C
    AddAccount({.id = 3, .name = "Supermercado", .rminus = 1});
    AddAccount({.id = 4, .name = "Sueldo", .rplus = 1});
    // From Banco to Supermercado, on the day and for the amount of the statement's first two rows:
    // one of them has its pair here, the other has none. The payroll below goes the other way, and
    // a month before the statement's, so it teaches a counter-account without being a duplicate.
    AddTransaction(1, "2024-02-03", 1, 3, "54.30", "MERCADONA");
    AddTransaction(2, "2024-02-01", 4, 1, "2100.00", "NOMINA");
  }

  // The name stays extracto.csv for the QIF and OFX tests as well, so the format can only be told
  // from the bytes.
  std::unique_ptr<CDlgImport> Open(const std::string& bytes = kStatement) {
    auto dialog = std::make_unique<CDlgImport>(db, "extracto.csv", bytes);
    dialog->show();
    return dialog;
  }
  static QString Cell(CDlgImport& dialog, int row, int column) {
    return dialog.Rows()->index(row, column).data().toString();
  }
  static bool Ticked(CDlgImport& dialog, int row) {
    return dialog.Rows()->index(row, CImportRowsModel::kTick).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  }
  static void Pick(CTreeComboBox* picker, const QString& name) {
    picker->SelectByName(name);
    picker->SetText(name);
  }
  // The fixture leaves 2 transactions, so a 2 after OnImport means that nothing was written.
  int Count() { return db.execScalar("SELECT COUNT(*) FROM DUNRO"); }

  RecordingPrompt prompt;
  QTemporaryDir settingsDir;
};

TEST_F(DlgImportTest, ShowsTheGuessAndTheRowsAsTheyWouldBeWritten) {
  auto dialog = Open();
  EXPECT_EQ(dialog->EncodingBox()->currentText(), "UTF-8");
  EXPECT_EQ(dialog->DelimiterBox()->currentText(), "Punto y coma (;)");
  // The account line and the blank one; the header is not counted here, as its own box says there
  // is one.
  EXPECT_EQ(dialog->SkipLinesBox()->value(), 2);
  EXPECT_TRUE(dialog->HeaderBox()->isChecked());
  EXPECT_EQ(dialog->DateColumnBox()->currentText(), "Fecha operaci\xC3\xB3n");
  EXPECT_EQ(dialog->DateOrderBox()->currentText(), "dd/mm/aaaa o dd/mm/aa");
  EXPECT_EQ(dialog->AmountsBox()->currentText(), "Una columna con signo");
  EXPECT_EQ(dialog->AmountColumnBox()->currentText(), "Importe");
  EXPECT_EQ(dialog->DescriptionBox()->currentText(), "Concepto");
  EXPECT_EQ(dialog->DecimalBox()->currentText(), "Coma (,)");
  // isVisibleTo asks whether the field would show along with its dialog, so the answer does not
  // depend on the window itself being on screen.
  EXPECT_FALSE(dialog->DebitColumnBox()->isVisibleTo(dialog.get()));

  ASSERT_EQ(dialog->Rows()->rowCount(), 4);
  const QStringList first = {Cell(*dialog, 0, 0), Cell(*dialog, 0, 1), Cell(*dialog, 0, 2), Cell(*dialog, 0, 3),
                             Cell(*dialog, 0, 4)};
  EXPECT_EQ(first, (QStringList{"4", "2024-02-03", "-54,30", "MERCADONA", "Supermercado"}));
  // Learnt from the journal, where NOMINA came from Sueldo. No transaction there is called CAFE EL
  // SOL, so the row below it stays empty.
  EXPECT_EQ(Cell(*dialog, 2, CImportRowsModel::kCounter), "Sueldo");
  EXPECT_EQ(Cell(*dialog, 3, CImportRowsModel::kCounter), "");
  // No bank yet: nothing is a duplicate, everything is ticked.
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(Ticked(*dialog, row));
}

TEST_F(DlgImportTest, TheBankAccountMarksDuplicatesOneForOneAndUnticksThem) {
  auto dialog = Open();
  Pick(dialog->BankPicker(), "Banco");
  // The journal has one withdrawal of 54,30 on that day and the statement two. The first row takes
  // it, and the second must stay ticked, or a real payment would be lost.
  EXPECT_FALSE(Ticked(*dialog, 0));
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kState), "Ya en el diario");
  EXPECT_TRUE(Ticked(*dialog, 1));
  EXPECT_EQ(Cell(*dialog, 1, CImportRowsModel::kState), "");
  EXPECT_TRUE(Ticked(*dialog, 2));  // the journal's payroll is of February
  EXPECT_EQ(Cell(*dialog, 3, CImportRowsModel::kState), "No tiene contrapartida");
  // Rows 1, 2 and 3 are the three ticked. Row 3 counts twice, as ticked and as not importable,
  // because lacking a counter-account does not untick it.
  EXPECT_EQ(dialog->MessageLabel()->text(),
            "4 movimientos en formato CSV: 3 marcados, 1 ya en el diario, 1 marcado no se puede importar.");

  // Another bank: no duplicates; the user's own tick would have stayed.
  dialog->Rows()->SetTicked(2, false);
  Pick(dialog->BankPicker(), "Caja");
  // The tick that the duplicate check took away comes back with a bank that has no such movement,
  // but the one the user took away does not. The two must be kept apart.
  EXPECT_TRUE(Ticked(*dialog, 0));
  EXPECT_FALSE(Ticked(*dialog, 2));
}

TEST_F(DlgImportTest, EveryMappingCanBeChangedAndABadOneSaysWhichLine) {
  auto dialog = Open();
  dialog->AmountColumnBox()->setCurrentText("Saldo");
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kAmount), "1.945,70");

  // Every row refused: each is listed, unticked, with its line and reason.
  dialog->DecimalBox()->setCurrentText("Punto (.)");
  // With the point for decimals, the comma of 1.945,70 could only group thousands, and it stands
  // behind the point with two digits after it.
  EXPECT_EQ(dialog->Rows()->rowCount(), 0);
  EXPECT_EQ(dialog->MessageLabel()->text(),
            "0 movimientos en formato CSV: 0 marcados, 0 ya en el diario; 4 líneas no se pueden leer (vea la lista "
            "de abajo).");
  // The account line above the header and the four refused rows. The blank line is left out, and
  // the message counts only the four.
  ASSERT_EQ(dialog->SkippedList()->count(), 5);
  EXPECT_EQ(dialog->SkippedList()->item(0)->text(),
            "Línea 1 — no es un movimiento: antes del encabezado: «Cuenta;ES12 0081 0000 0000 0000 1234»");
  EXPECT_EQ(dialog->SkippedList()->item(1)->text(),
            "Línea 4 — no se puede importar: el importe «1.945,70» no se puede leer (separador decimal «.»).");
  EXPECT_EQ(dialog->SkippedList()->item(1)->checkState(), Qt::Unchecked);
  // A line that cannot be read has nothing to write, so its box must not be one the user can tick.
  EXPECT_FALSE(dialog->SkippedList()->item(1)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(dialog->ImportButton()->isEnabled());

  dialog->DecimalBox()->setCurrentText("Coma (,)");
  dialog->DescriptionBox()->setCurrentText("(ninguna)");
  ASSERT_EQ(dialog->Rows()->rowCount(), 4);
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kDescription), "");
  // A missing description does not stop an import: the rows are read and written with an empty
  // text.
  EXPECT_TRUE(dialog->ImportButton()->isEnabled());

  // One line fewer before the header: the header row becomes the blank line,
  // and the real header a refused row.
  dialog->SkipLinesBox()->setValue(1);
  EXPECT_EQ(dialog->Rows()->rowCount(), 4);
  ASSERT_EQ(dialog->SkippedList()->count(), 2);
  EXPECT_TRUE(dialog->SkippedList()->item(1)->text().startsWith("Línea 3 — no se puede importar:"));
  dialog->SkipLinesBox()->setValue(2);
  EXPECT_EQ(dialog->Rows()->rowCount(), 4);

  // The delimiter changed: the columns are guessed anew, and nothing reads as a statement.
  dialog->DelimiterBox()->setCurrentText("Coma (,)");
  EXPECT_EQ(dialog->Rows()->rowCount(), 0);
  EXPECT_EQ(dialog->MessageLabel()->text(),
            "No se encontró ninguna columna de fechas: el archivo no parece un extracto bancario.");
}

TEST_F(DlgImportTest, AnEmptyFileSaysSo) {
  // No bytes at all and blank lines alone have to give the same message, and not the one about a
  // missing date column.
  for (const std::string bytes : {"", "\n\r\n  \n"}) {
    SCOPED_TRACE(bytes.size());
    auto dialog = Open(bytes);
    EXPECT_EQ(dialog->Rows()->rowCount(), 0);
    EXPECT_EQ(dialog->MessageLabel()->text(), "El archivo está vacío: no tiene ningún movimiento que importar.");
    EXPECT_FALSE(dialog->ImportButton()->isEnabled());
  }
}

TEST_F(DlgImportTest, OnAScreenTooSmallForItsSettingsTheButtonsStayInReach) {
  auto dialog = Open();
  // 1280 x 900 at scale 2, with a panel and a title bar.
  FitWindowInto(dialog.get(), QRect(0, 0, 640, 437), QMargins(1, 10, 1, 1));
  // Lets the waiting resize and layout events run; the sizes measured before that would be the old
  // ones.
  QApplication::processEvents();
  // Of the 437 pixels, the margins take 10 above and 1 below, which leaves 426.
  EXPECT_LE(dialog->height(), 426);
  EXPECT_LE(dialog->ImportButton()->geometry().bottom(), dialog->height());
  // A layout short of room could keep the button inside by pressing it flat, so its height is
  // checked too.
  EXPECT_GT(dialog->ImportButton()->height(), 10);
  // The settings scroll instead, and keep their whole height on a large screen.
  dialog->resize(960, 900);
  QApplication::processEvents();
  // visibleRegion is what remains of a widget once its parents have clipped it, so an empty one
  // would mean that the setting is scrolled out of view.
  EXPECT_FALSE(dialog->EncodingBox()->visibleRegion().isEmpty());
  EXPECT_FALSE(dialog->DecimalBox()->visibleRegion().isEmpty());
}

TEST_F(DlgImportTest, CounterAccountsComeFromTheDefaultAndFromTheRowPicker) {
  auto dialog = Open();
  Pick(dialog->DefaultOutPicker(), "Caja");
  EXPECT_EQ(Cell(*dialog, 3, CImportRowsModel::kCounter), "Caja");
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kCounter), "Supermercado");  // learnt, not the default

  QItemSelectionModel* selection = dialog->Table()->selectionModel();
  selection->select(dialog->Rows()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(dialog->Rows()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(dialog->RowPicker()->GetText(), "");  // two different counter-accounts
  // Applies to both chosen rows. Row 0 already had this account from the journal, so the change
  // can only be seen in row 3.
  Pick(dialog->RowPicker(), "Supermercado");
  EXPECT_EQ(Cell(*dialog, 3, CImportRowsModel::kCounter), "Supermercado");

  // The row's own choice outlives a change of the default.
  Pick(dialog->DefaultOutPicker(), "Sueldo");
  EXPECT_EQ(Cell(*dialog, 3, CImportRowsModel::kCounter), "Supermercado");
  selection->select(dialog->Rows()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(dialog->RowPicker()->GetText(), "Supermercado");
}

// Money in and money out each take their own default; a refund from an
// expense is no refusal but a negative transfer, and says so.
TEST_F(DlgImportTest, IncomingAndOutgoingRowsTakeTheirOwnDefault) {
  auto dialog = Open("Fecha;Concepto;Importe\n05/03/2024;BIZUM DE ANA;10,00\n06/03/2024;KIOSKO;-5,00\n"
                     "07/03/2024;ABONO TIENDA;4,00\n");
  Pick(dialog->BankPicker(), "Banco");
  Pick(dialog->DefaultInPicker(), "Caja");
  Pick(dialog->DefaultOutPicker(), "Supermercado");
  const QStringList counters = {Cell(*dialog, 0, CImportRowsModel::kCounter),
                                Cell(*dialog, 1, CImportRowsModel::kCounter),
                                Cell(*dialog, 2, CImportRowsModel::kCounter)};
  // The sign of the amount picks the default, whatever the description says: 10,00 and 4,00 take
  // the one for money in, and -5,00 the one for money out.
  EXPECT_EQ(counters, (QStringList{"Caja", "Supermercado", "Caja"}));

  QItemSelectionModel* selection = dialog->Table()->selectionModel();
  selection->select(dialog->Rows()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Pick(dialog->RowPicker(), "Supermercado");
  // Supermercado is an account that money normally goes to, and here 4,00 comes back from it. The
  // state warns the user, and the count below proves that the row can still be imported.
  EXPECT_EQ(Cell(*dialog, 2, CImportRowsModel::kState), "Devolución: se guarda con monto negativo");
  EXPECT_EQ(dialog->Rows()->RefusedCount(), 0);

  // An expense as the default for money in: every incoming row is a refund, none is refused.
  Pick(dialog->DefaultInPicker(), "Supermercado");
  EXPECT_EQ(dialog->Rows()->RefusedCount(), 0);
  Pick(dialog->DefaultOutPicker(), "Sueldo");  // income given back
  EXPECT_EQ(dialog->Rows()->RefusedCount(), 0);
  // Unlike a refund, a transfer from the bank account to itself makes no sense, and the state has
  // to say so.
  Pick(dialog->DefaultInPicker(), "Banco");
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kState), "La contrapartida es la misma cuenta del banco");
}

// Banks send the same account's statement every month under a new file name:
// its bank account, defaults and description are chosen again at once.
TEST_F(DlgImportTest, EachStatementAccountIsRememberedAcrossRuns) {
  {
    auto dialog = Open();
    EXPECT_EQ(dialog->MemoryLabel()->text(),
              "La cuenta del banco, las contrapartidas y la descripción elegidas se recuerdan para la cuenta "
              "ES12 0081 0000 0000 0000 1234.");
    Pick(dialog->BankPicker(), "Banco");
    Pick(dialog->DefaultInPicker(), "Sueldo");
    Pick(dialog->DefaultOutPicker(), "Caja");
    // OnImport asks and goes on within the same call, so the answer has to be waiting. With none
    // queued the question counts as a No.
    prompt.answers = {true};
    dialog->OnImport();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
  }
  // Without this the last bank alone would fill in "Banco", and the test would pass with nothing
  // remembered for the statement's account.
  CDlgImport::SetLastBankAccount({});  // another run
  std::string april = kStatement;
  april.replace(april.find("04/03/2024"), 10, "04/04/2024");
  // The file has another name but the same account line, so what was chosen can only be found
  // through the account.
  auto next = std::make_unique<CDlgImport>(db, "otro_nombre.csv", april);
  EXPECT_EQ(next->BankPicker()->GetText(), "Banco");
  EXPECT_EQ(next->DefaultInPicker()->GetText(), "Sueldo");
  EXPECT_EQ(next->DefaultOutPicker()->GetText(), "Caja");
  EXPECT_EQ(Cell(*next, 3, CImportRowsModel::kCounter), "Caja");  // the default is in force

  // Another account: nothing remembered; and nothing goes into the data file.
  auto other = Open("Cuenta;ES99 2100 0000 0000 0000 9999\nFecha;Concepto;Importe\n05/03/2024;KIOSKO;-5,00\n");
  // The last bank was cleared above and nothing has been imported since, so an account with no
  // memory of its own must start with empty fields.
  EXPECT_EQ(other->BankPicker()->GetText(), "");
  EXPECT_EQ(other->DefaultOutPicker()->GetText(), "");
  // (The imported rows' cleared marks are the register's table, not the choices.)
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name <> 'DUNRO_STATE'"), 3);
}

TEST_F(DlgImportTest, AnOfxAccountKeepsItsDescriptionChoice) {
  const std::string ofx =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
      "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
      "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>0081<ACCTID>123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
      "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>PAN<MEMO>barra</STMTTRN>\n"
      "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
  {
    auto dialog = Open(ofx);
    dialog->DescriptionSourceBox()->setCurrentText("MEMO");
    Pick(dialog->BankPicker(), "Banco");
    Pick(dialog->DefaultOutPicker(), "Caja");
    dialog->OnImport();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
  }
  auto next = Open(ofx);
  // An account with nothing remembered starts at NAME, and its row would read "PAN". The choice
  // has to be back in the box and also in force when the rows are read.
  EXPECT_EQ(next->DescriptionSourceBox()->currentText(), "MEMO");
  EXPECT_EQ(Cell(*next, 0, CImportRowsModel::kDescription), "barra");
}

// "Conciliar…" of the bank account proposes what the imported statement ends with.
TEST_F(DlgImportTest, TheStatementsEndingBalanceIsKeptForTheBankAccount) {
  const std::string ofx =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
      "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
      "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>0081<ACCTID>123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
      "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>PAN</STMTTRN>\n"
      "</BANKTRANLIST><LEDGERBAL><BALAMT>-1234.56<DTASOF>20240310</LEDGERBAL></STMTRS></STMTTRNRS>"
      "</BANKMSGSRSV1>\n</OFX>\n";
  // Plays one whole run of the user. The dialog is destroyed on return, so with confirm false it
  // was opened, filled in and closed without importing.
  const auto import = [&](const std::string& bytes, const char* bank, bool confirm) {
    auto dialog = Open(bytes);
    Pick(dialog->BankPicker(), bank);
    Pick(dialog->DefaultOutPicker(), "Supermercado");
    prompt.answers = {true};
    if (confirm) dialog->OnImport();
  };
  const StatementEndMemory memory(db.fileName());
  {
    // Said before the import; a balance column left out gives none.
    auto dialog = Open();
    EXPECT_EQ(dialog->BalanceColumnBox()->currentText(), "Saldo");
    // Balance and date are those of the statement's last row.
    EXPECT_EQ(dialog->BalanceNoteLabel()->text(),
              "Saldo final del extracto: 3.987,90 el 2024-03-04; «Conciliar…» lo propondrá después de importar.");
    dialog->BalanceColumnBox()->setCurrentText("(ninguna)");
    EXPECT_TRUE(dialog->BalanceNoteLabel()->text().isEmpty());
    Pick(dialog->BankPicker(), "Banco");
    // CAFE EL SOL has no counter-account here, since no default is picked, so OnImport asks
    // whether to import the other rows.
    prompt.answers = {true};
    dialog->OnImport();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // The import did take place, so it is the missing balance column, and nothing else, that
    // leaves the memory empty.
    EXPECT_EQ(memory.Recall(1, "Banco"), std::nullopt);
    // Takes out what was just imported and leaves the fixture's two. Otherwise the next import of
    // the same statement would find each row in the journal and have nothing to write.
    db.execDML("DELETE FROM DUNRO WHERE ID > 2");
  }
  import(ofx, "Caja", false);  // closed without importing
  EXPECT_EQ(memory.Recall(2, "Caja"), std::nullopt);
  import(kStatement, "Banco", true);
  // 3.987,90 in cents.
  EXPECT_EQ(memory.Recall(1, "Banco"), (StatementEnd{"2024-03-04", 398790}));
  import(ofx, "Caja", true);
  // Taken from LEDGERBAL, sign included, with the date of DTASOF: neither the movement's amount
  // nor its date of 5 March plays a part.
  EXPECT_EQ(memory.Recall(2, "Caja"), (StatementEnd{"2024-03-10", -123456}));
  // A statement without a balance leaves the one kept before.
  import("Fecha;Concepto;Importe\n11/03/2024;KIOSKO;-5,00\n", "Caja", true);
  EXPECT_EQ(memory.Recall(2, "Caja"), (StatementEnd{"2024-03-10", -123456}));
  // What was imported for Caja in between must not touch the balance kept for Banco.
  EXPECT_EQ(memory.Recall(1, "Banco"), (StatementEnd{"2024-03-04", 398790}));
}

// As in the transaction editor: the account's shortcut key in a picker chooses it.
TEST_F(DlgImportTest, AccountShortcutsWorkInTheAccountFields) {
  auto dialog = Open();
  for (CTreeComboBox* picker : {dialog->BankPicker(), dialog->DefaultInPicker(), dialog->DefaultOutPicker()}) {
    SCOPED_TRACE(picker->objectName().toStdString());
    picker->Edit()->setFocus();
    // Ctrl+C in a text field normally copies. Inside an account field the account's own shortcut
    // has to win.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(picker->Edit(), &press);
    EXPECT_EQ(picker->GetText(), "Caja");
  }
  // Row 3 is money out with nothing learnt, so it shows that the key did more than fill in the
  // field: the default is in force.
  EXPECT_EQ(Cell(*dialog, 3, CImportRowsModel::kCounter), "Caja");
  // The row picker sets the selected rows' counter-account.
  dialog->Table()->selectionModel()->select(dialog->Rows()->index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(dialog->RowPicker()->Edit(), &press);
  EXPECT_EQ(Cell(*dialog, 1, CImportRowsModel::kCounter), "Caja");
}

TEST_F(DlgImportTest, TheStateColumnWidensToItsText) {
  auto dialog = Open();
  dialog->resize(700, 500);
  Pick(dialog->BankPicker(), "Banco");
  // The bank as its own counter-account gives row 3 one of the long state texts, and it appears
  // when the columns already have their widths.
  Pick(dialog->DefaultOutPicker(), "Banco");
  QApplication::processEvents();
  const QModelIndex state = dialog->Rows()->index(3, CImportRowsModel::kState);
  const QString text = state.data().toString();
  ASSERT_EQ(text, "La contrapartida es la misma cuenta del banco");
  // Compared with the text's width in the table's own font, so the check holds whatever font the
  // machine has.
  EXPECT_GE(dialog->Table()->horizontalHeader()->sectionSize(CImportRowsModel::kState),
            dialog->Table()->fontMetrics().horizontalAdvance(text));
  EXPECT_EQ(state.data(Qt::ToolTipRole).toString(), text);
}

// The rows show chosen whole: Space ticked only when the current cell was the tick's own.
TEST_F(DlgImportTest, SpaceTicksTheChosenRowsFromAnyCell) {
  struct Case {
    const char* what;
    int currentColumn;
    std::vector<int> chosen;  // the current row first
    std::vector<bool> after;  // every row once Space is pressed; all four start ticked
  };
  // The second case guards against ticking twice: if both the table and the cell's own box
  // answered the key, the tick would end where it began. In the third the current row comes first,
  // and row 0 has to follow it.
  const Case cases[] = {
      {"from the description", CImportRowsModel::kDescription, {1}, {true, false, true, true}},
      {"from the tick, once", CImportRowsModel::kTick, {2}, {true, true, false, true}},
      {"every chosen row", CImportRowsModel::kAmount, {3, 0}, {false, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, with no bank chosen, so no duplicate check has unticked a row
    // before the key is pressed.
    auto dialog = Open();
    QTableView* table = dialog->Table();
    table->setFocus();
    table->setCurrentIndex(dialog->Rows()->index(c.chosen.front(), c.currentColumn));
    // Adds rows to the choice without clearing it, so the current row stays chosen with the
    // others.
    for (const int row : c.chosen)
      table->selectionModel()->select(dialog->Rows()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_Space);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Ticked(*dialog, row), c.after[static_cast<size_t>(row)]) << row;
  }
}

TEST_F(DlgImportTest, APaymentBookedDaysLaterIsAPossibleDuplicate) {
  auto dialog = Open("Fecha;Concepto;Importe\n05/02/2024;MERCADONA;-54,30\n06/02/2024;MERCADONA;-54,30\n");
  Pick(dialog->BankPicker(), "Banco");
  EXPECT_FALSE(Ticked(*dialog, 0));
  // The date shown is that of the journal's transaction, 3 February, and not the 5 February of the
  // row, so that the user can look it up.
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kState), "Posible duplicado (fecha 03/02)");
  EXPECT_EQ(dialog->Rows()->index(0, CImportRowsModel::kState).data(Qt::ToolTipRole).toString(),
            "Posible duplicado (fecha 03/02)");
  EXPECT_TRUE(Ticked(*dialog, 1));  // one for one
  EXPECT_EQ(Cell(*dialog, 1, CImportRowsModel::kState), "");
  // A possible duplicate has a count of its own and is not added to those already in the journal.
  EXPECT_EQ(dialog->MessageLabel()->text(),
            "2 movimientos en formato CSV: 1 marcado, 0 ya en el diario, 1 posible duplicado.");
  dialog->Rows()->SetTicked(0, true);
  // The user's tick wins over the suspicion, and the state then says what will happen instead of
  // falling silent.
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kState), "Posible duplicado (fecha 03/02); se importará");

  dialog->Rows()->SetTicked(0, false);
  // The ticked row learnt Supermercado from the journal, so there is nothing to ask and the last
  // message is the summary.
  dialog->OnImport();
  EXPECT_EQ(prompt.told.back(),
            "1 movimiento importado.\n1 omitido por ser un posible duplicado.");
}

TEST_F(DlgImportTest, ImportWritesTheTickedRowsAndTellsTheSummary) {
  auto dialog = Open();
  dialog->OnImport();
  // Without a bank account there is no other side to book against, so this comes before any
  // question about the rows.
  EXPECT_EQ(prompt.told, QStringList{"Elija la cuenta del banco del extracto."});
  EXPECT_EQ(Count(), 2);

  Pick(dialog->BankPicker(), "Banco");
  // One ticked row cannot be written: asked first; No leaves everything as it is.
  dialog->OnImport();
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(prompt.asked[0], "1 fila marcada no se puede importar (vea la columna Estado). ¿Importar las demás?");
  EXPECT_EQ(Count(), 2);
  EXPECT_TRUE(dialog->isVisible());

  prompt.answers = {true};
  dialog->OnImport();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The fixture's 2 plus rows 1 and 2. Row 0 was a duplicate and row 3 has no counter-account.
  EXPECT_EQ(Count(), 4);
  // New ids follow the order of the statement: 3 for the second MERCADONA, 4 for NOMINA.
  EXPECT_EQ(dialog->Summary().newIds, (std::vector<std::int64_t>{3, 4}));
  // The numbers add up to the four rows of the statement: 2 written, 1 left out and 1 refused.
  EXPECT_EQ(prompt.told.back(),
            "2 movimientos importados.\n1 omitido por estar ya en el diario.\n1 rechazado: vea los detalles.");
  ASSERT_EQ(prompt.details.size(), 1u);
  EXPECT_EQ(prompt.details[0].size(), 1);
  // The comparison ends before the decimal mark, so it leaves open how the details write the
  // cents.
  EXPECT_TRUE(prompt.details[0][0].startsWith("Línea 7, 2024-03-04, -3")) << prompt.details[0][0].toStdString();
  EXPECT_TRUE(prompt.details[0][0].endsWith(": no tiene contrapartida.")) << prompt.details[0][0].toStdString();
  // Money that comes in goes from the counter-account to the bank: from Sueldo, 4, to Banco, 1.
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = 4 AND ACCOUNT_FROM = 4 AND ACCOUNT_TO = 1 AND "
                          "ID_DATE = '2024-03-01' AND OBS = 'NOMINA'"),
            1);
}

// Another program holds the file and the user stops the wait: the message
// must say that nothing was imported, whichever statement was waiting.
TEST_F(DlgImportTest, AStoppedWaitForTheFileSaysNothingWasImported) {
  TempDir dir;
  const std::string file = dir.file("Dunro.db");
  // Another connection can only hold a lock on a file that both have open, so the fixture's data
  // is copied into one and db is opened again on the copy.
  db.execDML("VACUUM INTO '" + file + "'");
  db.close();
  db.open(file);
  const CLockWaitIndicator lockWait(db);
  // The user gives up at the first check of the wait, so the test does not sit through a real one.
  prompt.stopWaitsAfterChecks = 1;
  // EXCLUSIVE keeps other connections from reading as well, outside WAL mode, while IMMEDIATE only
  // keeps them from writing. The import is therefore held up at different statements.
  for (const char* otherProgram : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
    SCOPED_TRACE(otherProgram);
    auto dialog = Open();
    Pick(dialog->BankPicker(), "Banco");
    // The same prompt serves both passes, and the count of messages below is for this pass alone.
    prompt.told.clear();
    prompt.answers = {true};
    {
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, otherProgram, nullptr, nullptr, nullptr), SQLITE_OK);
      dialog->OnImport();
      // Closing the connection rolls back its open transaction and frees the file; until then
      // Count below could not be relied on to read it.
      sqlite3_close(other);
    }
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told[0].startsWith("No se ha importado nada.")) << prompt.told[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Count(), 2);
  }
}

TEST_F(DlgImportTest, TheBankOfTheLastImportIsChosenAtOnce) {
  {
    auto dialog = Open();
    Pick(dialog->BankPicker(), "Banco");
    Pick(dialog->DefaultOutPicker(), "Caja");
    dialog->OnImport();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
  }
  EXPECT_EQ(CDlgImport::LastBankAccount(), "Banco");
  auto next = Open();
  // The bank chosen in advance has to start the duplicate check as a pick would. The two equal
  // withdrawals now have two transactions to pair with, so both are unticked.
  EXPECT_EQ(next->BankPicker()->GetText(), "Banco");
  // Every row of the same statement is in the journal now.
  for (int row = 0; row < next->Rows()->rowCount(); ++row) EXPECT_FALSE(Ticked(*next, row)) << row;

  // A bank account deleted since is not chosen.
  db.execDML("DELETE FROM ACCOUNTS WHERE NAME = 'Banco'");
  EXPECT_EQ(Open()->BankPicker()->GetText(), "");
}

TEST_F(DlgImportTest, QifShowsItsOwnSettingsAndOfxNone) {
  auto qif = Open("!Type:Bank\nD03/25/2024\nT-1.50\nPPAN\n^\n");
  EXPECT_TRUE(qif->DateOrderBox()->isVisibleTo(qif.get()));
  // 25 cannot be a month, so the file itself proves that the month comes first.
  EXPECT_EQ(qif->DateOrderBox()->currentText(), "mm/dd/aaaa o mm/dd/aa");
  EXPECT_FALSE(qif->DelimiterBox()->isVisibleTo(qif.get()));
  ASSERT_EQ(qif->Rows()->rowCount(), 1);
  // Read the other way, 25 would be the month: the only movement is refused, under the number of
  // the line that holds its date.
  qif->DateOrderBox()->setCurrentText("dd/mm/aaaa o dd/mm/aa");
  ASSERT_EQ(qif->SkippedList()->count(), 1);
  EXPECT_EQ(qif->SkippedList()->item(0)->text(),
            "Línea 2 — no se puede importar: «03/25/2024» no es una fecha válida.");

  EXPECT_TRUE(qif->DescriptionSourceBox()->isVisibleTo(qif.get()));

  auto ofx = Open(
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
      "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20240310<LANGUAGE>SPA</SONRS>"
      "</SIGNONMSGSRSV1>\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
      "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>0081<ACCTID>123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
      "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>PAN<MEMO>barra de cuarto</STMTTRN>\n"
      "</BANKTRANLIST><LEDGERBAL><BALAMT>100<DTASOF>20240310</LEDGERBAL></STMTRS></STMTTRNRS>"
      "</BANKMSGSRSV1>\n</OFX>\n");
  EXPECT_FALSE(ofx->EncodingBox()->isVisibleTo(ofx.get()));
  EXPECT_TRUE(ofx->DescriptionSourceBox()->isVisibleTo(ofx.get()));
  EXPECT_EQ(ofx->DescriptionSourceBox()->currentText(), "NAME");
  EXPECT_EQ(Cell(*ofx, 0, CImportRowsModel::kDescription), "PAN");
  ofx->DescriptionSourceBox()->setCurrentText("ambos");
  // A new source reads the rows again. Neither text starts the other, so the two are joined.
  EXPECT_EQ(Cell(*ofx, 0, CImportRowsModel::kDescription), "PAN / barra de cuarto");
  auto csv = Open();
  EXPECT_FALSE(csv->DescriptionSourceBox()->isVisibleTo(csv.get()));
}

// A statement of a bank account and a card: the dialog lists both and reads
// only the one chosen.
TEST_F(DlgImportTest, AFileOfTwoAccountsIsImportedOneAtATime) {
  const std::string bytes =
      "!Account\nNNomina\nTBank\n^\n!Type:Bank\nD15/03/2024\nT-10.00\nPLUZ\n^\n"
      "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD16/03/2024\nT-25.50\nPGASOLINA\n^\nD17/03/2024\nT-5.00\nPPAN\n^\n";
  auto dialog = Open(bytes);
  ASSERT_TRUE(dialog->StatementBox()->isVisibleTo(dialog.get()));
  // An entry that asks for a choice and then the two accounts, so an account's place in the box is
  // also its number in the file.
  ASSERT_EQ(dialog->StatementBox()->count(), 3);
  EXPECT_EQ(dialog->StatementBox()->itemText(2), "2. tarjeta de crédito Visa: 2 movimientos, del 2024-03-16 al 2024-03-17");
  // Nothing is read until an account is chosen: rows of the current account and of the card must
  // not end up under one bank account.
  EXPECT_EQ(dialog->Rows()->rowCount(), 0);
  EXPECT_TRUE(dialog->MessageLabel()->text().startsWith("El archivo tiene los extractos de 2 cuentas"));
  EXPECT_FALSE(dialog->ImportButton()->isEnabled());
  dialog->StatementBox()->setCurrentIndex(2);
  ASSERT_EQ(dialog->Rows()->rowCount(), 2);
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kDescription), "GASOLINA");
  // Going back replaces the rows and does not add to those of the card.
  dialog->StatementBox()->setCurrentIndex(1);
  ASSERT_EQ(dialog->Rows()->rowCount(), 1);
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kDescription), "LUZ");
}

// Each account of a file of several keeps its own bank account and defaults.
TEST_F(DlgImportTest, EachAccountOfAFileOfSeveralIsRememberedApart) {
  const std::string bytes =
      "!Account\nNNomina\nTBank\n^\n!Type:Bank\nD15/03/2024\nT-10.00\nPLUZ\n^\n"
      "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD16/03/2024\nT-25.50\nPGASOLINA\n^\n";
  {
    auto dialog = Open(bytes);
    dialog->StatementBox()->setCurrentIndex(2);
    EXPECT_EQ(dialog->MemoryLabel()->text(),
              "La cuenta del banco, las contrapartidas y la descripción elegidas se recuerdan para la cuenta «Visa».");
    Pick(dialog->BankPicker(), "Caja");
    Pick(dialog->DefaultOutPicker(), "Supermercado");
    dialog->OnImport();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
  }
  // Otherwise the Caja of the last import could fill the field and hide whether Visa's own choice
  // was remembered.
  CDlgImport::SetLastBankAccount({});
  auto next = Open(bytes);
  EXPECT_EQ(next->BankPicker()->GetText(), "");  // no account chosen yet
  // The memory is looked up when an account is chosen, not only on opening, because before this
  // the dialog cannot know whose choices to bring back.
  next->StatementBox()->setCurrentIndex(2);
  EXPECT_EQ(next->BankPicker()->GetText(), "Caja");
  EXPECT_EQ(Cell(*next, 0, CImportRowsModel::kCounter), "Supermercado");
}

// OFX and QIF hide most of the CSV settings: the rows get the room they leave.
TEST_F(DlgImportTest, TheSettingsShrinkToTheFormatsOwn) {
  auto qif = Open("!Type:Bank\nD03/25/2024\nT-1.50\nPPAN\n^\n");
  qif->resize(960, 640);
  QApplication::processEvents();
  QApplication::processEvents();  // the panel's new height, then the dialog's layout
  // The table is no QScrollArea, although it scrolls, so this finds the panel of settings.
  const QScrollArea* settings = qif->findChild<QScrollArea*>();
  ASSERT_NE(settings, nullptr);
  // The panel may be no taller than its content asks for, give or take 4 pixels. Height kept for
  // the hidden CSV fields would fail here.
  EXPECT_LE(settings->height(), settings->widget()->sizeHint().height() + 4);
  EXPECT_GT(qif->Table()->height(), 250);
}

TEST_F(DlgImportTest, DatesThatReadBothWaysAreSaidBesideTheSetting) {
  auto dialog = Open();  // 03/02/2024, 01/03/2024, 04/03/2024: every one either way
  EXPECT_EQ(dialog->DateNoteLabel()->text(), "Todas las fechas admiten dos lecturas: se leen como día/mes");
  EXPECT_TRUE(dialog->DateNoteLabel()->isVisibleTo(dialog.get()));
  dialog->DateOrderBox()->setCurrentText("mm/dd/aaaa o mm/dd/aa");
  // The same 03/02/2024 is now 2 March. The note has to change with the setting, since the dates
  // still prove nothing.
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kDate), "2024-03-02");
  EXPECT_EQ(dialog->DateNoteLabel()->text(), "Todas las fechas admiten dos lecturas: se leen como mes/día");

  // The 13 settles the order, so there is nothing to warn of, and the empty label is hidden as
  // well.
  auto proven = Open("Fecha;Concepto;Importe\n13/02/2024;A;-1,00\n");
  EXPECT_EQ(proven->DateNoteLabel()->text(), "");
  EXPECT_FALSE(proven->DateNoteLabel()->isVisibleTo(proven.get()));
}

// A statement libofx reads for seconds: the wait window's "Detener" ends the
// reading, and nothing can be imported.
TEST_F(DlgImportTest, DetenerEndsALongReadingAndNothingIsImported) {
  std::string bytes =
      "OFXHEADER:100\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM>"
      "<BANKTRANLIST>\n";
  // A tag with a dot in each movement keeps the file whole, as slow as libofx gets.
  for (int i = 0; i < 8000; ++i)
    bytes += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<INTU.BID>1<FITID>" + std::to_string(i) +
             "<NAME>PAN</STMTTRN>\n";
  bytes += "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  // Set before Open, because the statement is read while the dialog is being opened.
  prompt.stopWaitsAfterChecks = 1;
  auto dialog = Open(bytes);
  // One wait and no more: once stopped, the reading is not started again. The wait also has to be
  // marked as ended, or its window would stay over the dialog.
  ASSERT_EQ(prompt.waits.size(), 1u);
  EXPECT_TRUE(prompt.waits[0]->ended);
  EXPECT_EQ(dialog->MessageLabel()->text(), "Lectura detenida: no se ha importado nada.");
  EXPECT_EQ(dialog->Rows()->rowCount(), 0);
  EXPECT_FALSE(dialog->ImportButton()->isEnabled());
  EXPECT_EQ(Count(), 2);
}

// Pending card movements are listed, unticked and out of reach; only booked ones are proposed.
TEST_F(DlgImportTest, MovementsNotBookedAreListedAndNotProposed) {
  auto dialog = Open("Date,Description,Amount,Status\n2024-03-05,BOOKSHOP,-20.00,BOOKED\n"
                     "2024-03-06,HOTEL,-300.00,PENDING\n");
  ASSERT_EQ(dialog->Rows()->rowCount(), 1);
  EXPECT_EQ(Cell(*dialog, 0, CImportRowsModel::kDescription), "BOOKSHOP");
  ASSERT_EQ(dialog->SkippedList()->count(), 1);
  // The words differ from those of a refused line, "no se puede importar": this movement can be
  // read but is left out on purpose, and the message below counts it apart.
  EXPECT_EQ(dialog->SkippedList()->item(0)->text(),
            "Línea 3 — no se importa: movimiento «PENDING» sin contabilizar: solo se proponen los movimientos "
            "contabilizados.");
  EXPECT_EQ(dialog->SkippedList()->item(0)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(dialog->MessageLabel()->text().endsWith("; 1 movimiento no contabilizado."));
}

}  // namespace
