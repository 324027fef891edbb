// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli_fixture.h"

namespace {

// A bank whose journal already holds one withdrawal of the statement, and an
// earlier payroll that teaches the counter-account.
class CliImportPreviewTest : public CliFixture {
 protected:
  // The journal has one payment of 54.3 from Banco to Supermercado, while the statement repeats
  // that withdrawal twice on the same day. NOMINA appears in the journal a month before the
  // statement's line, so it can teach Sueldo without being a duplicate.
  void SetUp() override {
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
          "INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0), (0, 2, 'Supermercado', 0, 0, 1, 0, 1),"
          " (0, 3, 'Sueldo', 0, 0, 1, 1, 0)",
          "INSERT INTO DUNRO VALUES (1, '2024-02-03', 1, 2, 54.3, 'MERCADONA'),"
          " (2, '2024-02-01', 3, 1, 2100, 'NOMINA')"});
    // Binary mode keeps the line ends and the UTF-8 bytes as written. The last description holds a
    // comma and doubled quotes, to be undone on reading and put back in the csv output.
    std::ofstream(statement, std::ios::binary)
        << "Fecha;Concepto;Importe\n03/02/2024;MERCADONA;-54,30\n03/02/2024;MERCADONA;-54,30\n"
           "01/03/2024;NOMINA;2.100,00\n04/03/2024;\"Caf\xC3\xA9, \"\"El Sol\"\"\";-3,50\n";
  }

  // `dir` belongs to the base class, so it exists before this initializer uses it and before SetUp
  // writes the file.
  std::string statement = dir.file("extracto.csv");
};

// One journal row accounts for one statement line: the first MERCADONA is marked 1 and its twin 0.
// The café has no earlier movement to learn from, so its last field is empty.
TEST_F(CliImportPreviewTest, CsvHasTheStoredDatesSignedAmountsDuplicatesAndProposals) {
  ASSERT_EQ(Run({"import-preview", statement, "--account", "Banco", "--format", "csv"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha,Monto,Descripcion,Duplicado,Contrapartida\r\n"
            "2024-02-03,-54.30,MERCADONA,1,Supermercado\r\n"
            "2024-02-03,-54.30,MERCADONA,0,Supermercado\r\n"
            "2024-03-01,2100.00,NOMINA,0,Sueldo\r\n"
            "2024-03-04,-3.50,\"Caf\xC3\xA9, \"\"El Sol\"\"\",0,\r\n");
  // Without an account nothing is a duplicate; the proposals stay.
  ASSERT_EQ(Run({"--format", "csv", "import-preview", statement}), kCliOk) << err.str();
  // Skips the header and its two-byte line end, then takes 44 characters, the exact length of the
  // first row with its own line end. The first MERCADONA now shows 0 where it showed 1 with the
  // account given.
  EXPECT_EQ(out.str().substr(out.str().find("\r\n") + 2, 44), "2024-02-03,-54.30,MERCADONA,0,Supermercado\r\n");
}

// The journal holds the payment on 2024-02-03. The line of the 5th, two days later, is marked
// "posible" and not 1, and the equal line of the 6th stays 0.
TEST_F(CliImportPreviewTest, APaymentBookedDaysLaterIsPosible) {
  const std::string later = dir.file("tarde.csv");
  std::ofstream(later, std::ios::binary) << "Fecha;Concepto;Importe\n05/02/2024;MERCADONA;-54,30\n"
                                            "06/02/2024;MERCADONA;-54,30\n";
  ASSERT_EQ(Run({"import-preview", later, "--account", "Banco", "--format", "csv"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha,Monto,Descripcion,Duplicado,Contrapartida\r\n"
            "2024-02-05,-54.30,MERCADONA,posible,Supermercado\r\n"
            "2024-02-06,-54.30,MERCADONA,0,Supermercado\r\n");
}

TEST_F(CliImportPreviewTest, DescriptionChoosesNameMemoOrBoth) {
  // In QIF each line begins with a letter for its field: D the date, T the amount, P the payee, M
  // the memo; ^ ends the record. Payee and memo differ here so that each choice gives a different
  // description.
  const std::string qif = dir.file("extracto.qif");
  std::ofstream(qif, std::ios::binary) << "!Type:Bank\nD05/03/2024\nT-3.50\nPCAFE EL SOL\nMdesayuno\n^\n";
  const std::pair<const char*, const char*> cases[] = {
      {"name", "CAFE EL SOL"}, {"memo", "desayuno"}, {"both", "CAFE EL SOL / desayuno"}};
  for (const auto& [word, description] : cases) {
    ASSERT_EQ(Run({"import-preview", qif, "--description", word, "--format", "csv"}), kCliOk) << err.str();
    EXPECT_EQ(out.str(), std::string("Fecha,Monto,Descripcion,Duplicado,Contrapartida\r\n2024-03-05,-3.50,") +
                             description + ",0,\r\n");
  }
  // The words of this option are matched with their case: "NAME" is refused although "name" is
  // accepted, and the message lists the valid ones.
  EXPECT_EQ(Run({"import-preview", qif, "--description", "NAME"}), kCliError);
  EXPECT_EQ(err.str(), "dunro-cli: valor desconocido de --description: NAME (name, memo o both)\n");
}

TEST_F(CliImportPreviewTest, TableAndJsonShowTheSameRows) {
  // The table follows the Spanish separators of the fixture, as in 2.100,00, while csv and json
  // keep a decimal point. Widths count characters, not bytes: the é takes two bytes but one
  // column, so the last row still lines up.
  ASSERT_EQ(Run({"import-preview", statement, "--account", "Banco"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha          Monto  Descripcion     Duplicado  Contrapartida\n"
            "2024-02-03    -54,30  MERCADONA               1  Supermercado\n"
            "2024-02-03    -54,30  MERCADONA               0  Supermercado\n"
            "2024-03-01  2.100,00  NOMINA                  0  Sueldo\n"
            "2024-03-04     -3,50  Caf\xC3\xA9, \"El Sol\"          0\n");
  // Here no account is given, so Duplicado is 0. Amounts are bare json numbers with two decimals.
  ASSERT_EQ(Run({"import-preview", statement, "--format", "json"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("{\"Fecha\": \"2024-03-01\", \"Monto\": 2100.00, \"Descripcion\": \"NOMINA\", "
                           "\"Duplicado\": 0, \"Contrapartida\": \"Sueldo\"}"),
            std::string::npos)
      << out.str();
}

// Covers a missing argument, a missing file, an unknown account, malformed or empty content and an
// extra argument. Each must leave standard output empty, so a script never takes an error for
// data.
TEST_F(CliImportPreviewTest, ProblemsGoToStandardErrorWithStatus2) {
  const std::string broken = dir.file("roto.csv");
  // The quote opens in the second line and the file ends inside it; the error names the line where
  // it opened.
  std::ofstream(broken, std::ios::binary) << "Fecha;Concepto;Importe\n03/02/2024;\"MERCADONA;-54,30\n";
  const std::string empty = dir.file("vacio.csv");
  // Writing nothing still creates the file, which separates the empty file from the one that does
  // not exist.
  std::ofstream(empty, std::ios::binary) << "";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"import-preview"}, "dunro-cli: falta el archivo del extracto\n"},
      {{"import-preview", dir.file("no.csv")}, "dunro-cli: El archivo «" + dir.file("no.csv") + "» no existe.\n"},
      {{"import-preview", statement, "--account", "Nadie"}, "dunro-cli: cuenta desconocida: Nadie\n"},
      {{"import-preview", broken},
       "dunro-cli: Línea 2: unas comillas abiertas no se cierran hasta el final del archivo.\n"},
      {{"import-preview", empty}, "dunro-cli: El archivo está vacío: no tiene ningún movimiento que importar.\n"},
      {{"import-preview", statement, statement}, "dunro-cli: argumento de más: " + statement + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), kCliError);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace

namespace {

// Statements as banks of several countries write them, each read by the
// command line as the dialog reads it.
class CliStatementsTest : public CliImportPreviewTest {
 protected:
  // Runs import-preview in csv on `bytes` written to a file, with `options` after it.
  int Preview(const std::string& bytes, std::vector<std::string> options = {}) {
    // Every call reuses one name, so truncation is needed to drop the bytes of the case before.
    // The .txt ending tells nothing about the format: both csv and OFX content pass through here,
    // and must be recognised by what they hold.
    const std::string file = dir.file("banco.txt");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<std::string> args = {"import-preview", file, "--format", "csv"};
    args.insert(args.end(), options.begin(), options.end());
    return Run(args);
  }
  // Drops the header line. Needs a run that printed one: with empty output, `npos + 2` wraps round
  // to 1 and substr throws.
  std::string Rows() const { return out.str().substr(out.str().find("\r\n") + 2); }
};

// Two date columns and two text columns compete. The expected rows take Buchungstag, so Lohn falls
// on 2023-07-02 and not on 07-01, and take the description from Verwendungszweck. The last
// movement is only "vorgemerkt", so it gives a notice in place of a row.
const char* const kSparkasse =
    "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";\"Betrag\";"
    "\"W\xC3\xA4hrung\";\"Info\"\n"
    "\"DE001\";\"21.06.23\";\"22.06.23\";\"LASTSCHRIFT\";\"Stadtwerke\";\"-61,20\";\"EUR\";\"Umsatz gebucht\"\n"
    "\"DE001\";\"02.07.23\";\"01.07.23\";\"GUTSCHRIFT\";\"Lohn\";\"2.345,00\";\"EUR\";\"Umsatz gebucht\"\n"
    "\"DE001\";\"03.07.23\";\"\";\"KARTENZAHLUNG\";\"Bäckerei\";\"-3,10\";\"EUR\";\"Umsatz vorgemerkt\"\n";

TEST_F(CliStatementsTest, StatementsOfSeveralCountriesReadAsTheirBanksMeanThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string rows;
    // Notices expected on standard error although the status is ok: what was left out, a closing
    // balance or a guess worth telling.
    std::string err;
  };
  // One row can settle the whole file: 3/18/2016 has no eighteenth month, so 03/04/2016 is March
  // 4. Signs come from the amount itself, from the column (a debe of 61,20 becomes -61.20, and the
  // 0,00 beside it counts as nothing) or from a mark (D makes 12,40 negative). The British
  // literals are split after \xA3 because a hex escape would swallow the digits that follow.
  const Case cases[] = {
      {"US: 3/18/2016 proves month first, the posting date is not the one",
       "Transaction Date,Post Date,Description,Amount\n03/04/2016,03/05/2016,COFFEE,-3.50\n"
       "3/18/2016,3/19/2016,PAYROLL,\"1,200.00\"\n",
       "2016-03-04,-3.50,COFFEE,0,\r\n2016-03-18,1200.00,PAYROLL,0,\r\n", ""},
      {"German Sparkasse: booking day, dd.mm.yy, a movement not yet booked", kSparkasse,
       "2023-06-21,-61.20,Stadtwerke,0,\r\n2023-07-02,2345.00,Lohn,0,\r\n",
       "Línea 4: movimiento «Umsatz vorgemerkt» sin contabilizar: solo se proponen los movimientos contabilizados.\n"},
      {"Spanish: zero-filled debe and haber",
       "Fecha;Concepto;Debe;Haber\n05/03/2024;RECIBO LUZ;61,20;0,00\n16/03/2024;TRANSFERENCIA;0,00;300,00\n",
       "2024-03-05,-61.20,RECIBO LUZ,0,\r\n2024-03-16,300.00,TRANSFERENCIA,0,\r\n", ""},
      {"British: paid out and paid in, month names",
       "Date,Type,Description,Paid out,Paid in,Balance\n5 Jan 2024,DD,COUNCIL TAX,\xC2\xA3" "120.00,,880.00\n"
       "7 Jan 2024,BGC,SALARY,,\"\xC2\xA3" "1,500.00\",2380.00\n",
       "2024-01-05,-120.00,COUNCIL TAX,0,\r\n2024-01-07,1500.00,SALARY,0,\r\n",
       "Saldo final del extracto: 2.380,00 el 2024-01-07.\n"},
      {"Swiss: apostrophes group thousands, a statement period beside each movement",
       "Periode;Datum;Text;Betrag\n01.03.2024;05.03.2024;Miete;-1'850.00\n01.03.2024;25.03.2024;Lohn;6'200.50\n",
       "2024-03-05,-1850.00,Miete,0,\r\n2024-03-25,6200.50,Lohn,0,\r\n", ""},
      {"French: sign marks in their own column",
       "Date;Libell\xC3\xA9;Montant;Sens\n05/03/2024;CARTE SUPER U;12,40;D\n26/03/2024;VIREMENT;500,00;C\n",
       "2024-03-05,-12.40,CARTE SUPER U,0,\r\n2024-03-26,500.00,VIREMENT,0,\r\n", ""},
      {"every date ambiguous: day first, and said",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n06/04/2024;B;-2,00\n",
       "2024-03-05,-1.00,A,0,\r\n2024-04-06,-2.00,B,0,\r\n",
       "Todas las fechas admiten dos lecturas: se leen como día/mes (--date-order elige otro orden).\n"},
      {"card issuer: PENDING and DECLINED left out",
       "Date,Description,Amount,Status\n2024-03-05,BOOKSHOP,-20.00,BOOKED\n2024-03-06,HOTEL,-300.00,PENDING\n"
       "2024-03-06,TAXI,-15.00,DECLINED\n",
       "2024-03-05,-20.00,BOOKSHOP,0,\r\n",
       "Línea 3: movimiento «PENDING» sin contabilizar: solo se proponen los movimientos contabilizados.\n"
       "Línea 4: movimiento «DECLINED» sin contabilizar: solo se proponen los movimientos contabilizados.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed status stops the test here, before Rows looks for a header that was never printed.
    ASSERT_EQ(Preview(c.bytes), kCliOk) << err.str();
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST_F(CliStatementsTest, RefusedRowsMakeStatus2UnlessSkipBadIsGiven) {
  // Only the first movement is good. Beside -1,00 the comma is the decimal mark, so -2,005 is two
  // units and half a cent, which cannot be stored. The closing balance has no date. The header
  // counts as the first line in the messages.
  const std::string bytes = "Fecha;Concepto;Importe\n15/03/2024;A;-1,00\n16/03/2024;B;-2,005\n;Saldo final;97,00\n";
  const std::string refused =
      "Línea 3: el importe «-2,005» tiene fracciones de céntimo, que el diario no guarda.\n"
      "Línea 4: falta la fecha.\n";
  // All or nothing by default: the good movement is held back too, so that a partial list is not
  // mistaken for the whole statement.
  EXPECT_EQ(Preview(bytes), kCliError);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), refused + "dunro-cli: 2 líneas no se pueden leer y no se muestra nada; con --skip-bad se "
                                 "muestran las demás.\n");
  // The same refusals are still reported with --skip-bad, but the summary goes and the status
  // becomes ok.
  EXPECT_EQ(Preview(bytes, {"--skip-bad"}), kCliOk);
  EXPECT_EQ(Rows(), "2024-03-15,-1.00,A,0,\r\n");
  EXPECT_EQ(err.str(), refused);
}

TEST_F(CliStatementsTest, EachOptionOverridesOneGuess) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    std::string rows;
  };
  // Reads well in more than one way: two date columns, and in each a day and a month that could be
  // exchanged. The two failing calls at the end use it too.
  const std::string ambiguous = "Fecha;Fecha valor;Concepto;Importe\n05/03/2024;07/03/2024;A;-1,00\n";
  // The expected rows show the option at work. With mdy, 05/03 becomes May 3. "fecha valor" finds
  // its column whatever the case. With "." as decimal mark -1.000 is one unit, not a thousand, and
  // its zeros are no fraction of a cent. Read as windows-1252, the two bytes of é become two
  // characters, each written back as two bytes. Skipping two lines makes the third the header,
  // though the second begins with a date.
  const Case cases[] = {
      {"--date-order", ambiguous, {"--date-order", "mdy"}, "2024-05-03,-1.00,A,0,\r\n"},
      {"--date-column", ambiguous, {"--date-column", "fecha valor"}, "2024-03-07,-1.00,A,0,\r\n"},
      {"--decimal", "Date;Memo;Amount\n05/03/2024;A;-1.000\n", {"--decimal", "."}, "2024-03-05,-1.00,A,0,\r\n"},
      {"--delimiter", "Fecha|Concepto|Importe\n05/03/2024|A;B|-1,00\n", {"--delimiter", "|"},
       "2024-03-05,-1.00,A;B,0,\r\n"},
      {"--encoding", "Fecha;Concepto;Importe\n05/03/2024;Caf\xC3\xA9;-1,00\n", {"--encoding", "windows-1252"},
       "2024-03-05,-1.00,Caf\xC3\x83\xC2\xA9,0,\r\n"},
      {"--skip-lines", "Extracto;5\n01/01/2024;2\nFecha;Concepto;Importe\n05/03/2024;A;-1,00\n",
       {"--skip-lines", "2"}, "2024-03-05,-1.00,A,0,\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Preview(c.bytes, c.options), kCliOk) << err.str();
    EXPECT_EQ(Rows(), c.rows);
  }
  // An unknown order or column is an error, not a return to guessing. For a column the message
  // lists those the file has, so the user can pick one.
  EXPECT_EQ(Preview(ambiguous, {"--date-order", "ydm"}), kCliError);
  EXPECT_EQ(err.str(), "dunro-cli: orden de fecha desconocido: ydm (dmy, mdy o ymd)\n");
  EXPECT_EQ(Preview(ambiguous, {"--date-column", "Valuta"}), kCliError);
  EXPECT_EQ(err.str(), "dunro-cli: columna desconocida: Valuta (las columnas son: Fecha, Fecha valor, Concepto, "
                       "Importe)\n");
}

// A bank account and a credit card in one OFX: never merged, one at a time.
TEST_F(CliStatementsTest, AnOfxOfTwoAccountsNeedsStatement) {
  // OFX of this kind is SGML: fields such as TRNAMT have no closing tag and end where the next tag
  // begins. This is the only statement of the two with a closing balance.
  const std::string card =
      "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO</STATUS><CCSTMTRS><CURDEF>EUR"
      "<CCACCTFROM><ACCTID>4111 XXXX 1234</CCACCTFROM><BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240304<TRNAMT>-20.00<FITID>9<NAME>GASOLINERA</STMTTRN>\n"
      "</BANKTRANLIST><LEDGERBAL><BALAMT>-1234.5<DTASOF>20240310</LEDGERBAL></CCSTMTRS></CCSTMTTRNRS>"
      "</CREDITCARDMSGSRSV1>\n";
  // The file begins with a UTF-8 byte order mark, which must not hide the header. The account's
  // movements are out of date order, and -1500.0000 has four decimals, accepted because the extra
  // ones are zero.
  const std::string bytes =
      "\xEF\xBB\xBFOFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
      "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>EUR"
      "<BANKACCTFROM><BANKID>0081<ACCTID>ES12-3456<ACCTTYPE>CHECKING</BANKACCTFROM>"
      "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1500.0000<FITID>1<NAME>ALQUILER</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240301<TRNAMT>2100.00<FITID>2<NAME>NOMINA</STMTTRN>\n"
      "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\n" +
      card + "</OFX>\n";
  // Without a choice nothing is imported, and the error lists the statements with the numbers to
  // use. The dates come from the movements: the account ends on 2024-03-05 although its DTEND says
  // the 10th, and the card's single movement gives one date.
  EXPECT_EQ(Preview(bytes), kCliError);
  EXPECT_EQ(err.str(),
            "dunro-cli: El archivo tiene los extractos de 2 cuentas, que se importan de una en una; elija cuál:\n"
            "1. cuenta corriente ES12-3456: 2 movimientos, del 2024-03-01 al 2024-03-05\n"
            "2. tarjeta de crédito 4111 XXXX 1234: 1 movimiento, del 2024-03-04\n");
  ASSERT_EQ(Preview(bytes, {"--statement", "1"}), kCliOk) << err.str();
  // Rows keep the order of the file, the 5th before the 1st. NOMINA still gets its counter-account
  // from the journal.
  EXPECT_EQ(Rows(), "2024-03-05,-1500.00,ALQUILER,0,\r\n2024-03-01,2100.00,NOMINA,0,Sueldo\r\n");
  EXPECT_EQ(err.str(), "");  // the card's ending balance is not the account's
  ASSERT_EQ(Preview(bytes, {"--statement", "2"}), kCliOk) << err.str();
  EXPECT_EQ(Rows(), "2024-03-04,-20.00,GASOLINERA,0,\r\n");
  EXPECT_EQ(err.str(), "Saldo final del extracto: -1.234,50 el 2024-03-10.\n");
  // Numbers start at 1, so with two statements 3 is out of range.
  EXPECT_EQ(Preview(bytes, {"--statement", "3"}), kCliError);
}

TEST_F(CliStatementsTest, AMinusReadsTheStatementFromStandardInput) {
  std::istringstream in("Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n");
  // `in` must outlive its use by std::cin.
  std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
  const int status = Run({"import-preview", "-", "--format", "csv"});
  // Restored before the status is asserted: a failed ASSERT leaves the test at once, and std::cin
  // would keep a pointer to the buffer of the destroyed `in`.
  std::cin.rdbuf(saved);
  ASSERT_EQ(status, kCliOk) << err.str();
  EXPECT_EQ(Rows(), "2024-03-05,-1.00,A,0,\r\n");
  // Help is a success and goes to `out`. The loop fails with the name of the option the text
  // lacks.
  ASSERT_EQ(Run({"import-preview", "--help"}), kCliOk);
  for (const char* option : {"--date-order", "--date-column", "--delimiter", "--decimal", "--encoding",
                             "--skip-lines", "--statement", "--skip-bad"})
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

}  // namespace
