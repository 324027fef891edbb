// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_reader.h"

#include <gtest/gtest.h>

#include "import/csv_layout.h"

namespace {

// Statements as banks write them.
const char* const kSpanishBank =
    "Cuenta;ES12 0081 0000 0000 0000 1234\n"
    "Periodo;01/03/2024;31/03/2024\n"
    "\n"
    "Fecha operaci\xC3\xB3n;Fecha valor;Concepto;Importe;Saldo\n"
    "05/03/2024;06/03/2024;COMPRA MERCADONA;-54,30;1.945,70\n"
    "01/03/2024;01/03/2024;\"NOMINA; EMPRESA SL\";2.100,00;2.000,00\n";

// The comma is both delimiter and thousands mark here, so the amount 1,200.00 has to be quoted to
// stay in one field.
const char* const kEnglishBank =
    "Date,Description,Amount,Balance\r\n"
    "2024-03-05,\"Coffee, large\",-3.50,96.50\r\n"
    "2024-03-01,Salary,\"1,200.00\",100.00\r\n";

// A payment fills the third column and a receipt the fourth, both without a sign; the other cell
// is empty. Day and month come without leading zeros, and 15/3 can only be day first.
const char* const kDebitCredit =
    "Fecha\tMovimiento\tCargo\tAbono\n"
    "5/3/2024\tRecibo luz\t61,20\t\n"
    "15/3/2024\tTransferencia recibida\t\t300,00\n";

// The first line ends in a delimiter, which makes a fourth, empty field. On the second line the
// debit cell holds only spaces and must count as empty too. The lone byte F3 is not valid UTF-8,
// which gives the encoding away.
const char* const kNoHeaderTwoColumns =
    "05-03-24|Recibo agua|12.40|\n"
    "06-03-24|Devoluci\xF3n|   |3.10\n";  // Windows-1252

CsvLayout Guess(const std::string& bytes) { return GuessCsvLayout(bytes); }

TEST(CsvReaderTest, GuessesEverySettingOfCommonStatements) {
  struct Case {
    const char* name;
    std::string bytes;
    CsvLayout layout;
    StatementRow first;
  };
  // Only the settings that matter are assigned. The comparison covers the whole layout, so the
  // rest must equal the defaults: the order of day and month, for one, is left alone here.
  CsvLayout spanish;
  spanish.delimiter = ';';
  spanish.skipLines = 3;
  spanish.dateColumn = 0;
  spanish.amountColumn = 3;
  spanish.descriptionColumn = 2;
  spanish.decimal = ',';
  spanish.balanceColumn = 4;
  CsvLayout english;
  english.delimiter = ',';
  english.dateColumn = 0;
  english.dateOrder = DateOrder::Ymd;
  english.amountColumn = 2;
  english.descriptionColumn = 1;
  english.decimal = '.';
  english.balanceColumn = 3;
  CsvLayout debitCredit;
  debitCredit.delimiter = '\t';
  debitCredit.dateColumn = 0;
  debitCredit.amounts = AmountColumns::DebitCredit;
  debitCredit.debitColumn = 2;
  debitCredit.creditColumn = 3;
  debitCredit.descriptionColumn = 1;
  CsvLayout noHeader;
  noHeader.encoding = TextEncoding::Windows1252;
  noHeader.delimiter = '|';
  noHeader.hasHeader = false;
  noHeader.dateColumn = 0;
  noHeader.amounts = AmountColumns::DebitCredit;
  noHeader.debitColumn = 2;
  noHeader.creditColumn = 3;
  noHeader.descriptionColumn = 1;
  noHeader.decimal = '.';
  // The expected amounts are whole cents, negative for money going out: "-54,30" becomes -5430,
  // and the unsigned 61,20 in the debit column becomes -6120. Line numbers count from 1 in the
  // file, header included.
  const Case cases[] = {
      {"spanish", kSpanishBank, spanish, {5, "2024-03-05", -5430, "COMPRA MERCADONA", ""}},
      {"english", kEnglishBank, english, {2, "2024-03-05", -350, "Coffee, large", ""}},
      {"debit and credit", kDebitCredit, debitCredit, {2, "2024-03-05", -6120, "Recibo luz", ""}},
      {"no header", kNoHeaderTwoColumns, noHeader, {1, "2024-03-05", -1240, "Recibo agua", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvLayout layout = Guess(c.bytes);
    EXPECT_EQ(layout, c.layout);
    const StatementRead read = ReadCsv(c.bytes, layout);
    ASSERT_TRUE(read.ok()) << read.error->message;
    // Fatal, because the checks below index the rows.
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].line, c.first.line);
    EXPECT_EQ(read.rows[0].date, c.first.date);
    EXPECT_EQ(read.rows[0].cents, c.first.cents);
    EXPECT_EQ(read.rows[0].description, c.first.description);
  }
  // The second rows: quoted delimiters, grouped thousands, the abono, the accent.
  EXPECT_EQ(ReadCsv(kSpanishBank, Guess(kSpanishBank)).rows[1].description, "NOMINA; EMPRESA SL");
  // With a decimal comma the dot only groups thousands, so 2.100,00 is 210000 cents; the English
  // file below has the marks the other way round.
  EXPECT_EQ(ReadCsv(kSpanishBank, Guess(kSpanishBank)).rows[1].cents, 210000);
  EXPECT_EQ(ReadCsv(kEnglishBank, Guess(kEnglishBank)).rows[1].cents, 120000);
  EXPECT_EQ(ReadCsv(kDebitCredit, Guess(kDebitCredit)).rows[1].cents, 30000);
  EXPECT_EQ(ReadCsv(kNoHeaderTwoColumns, Guess(kNoHeaderTwoColumns)).rows[1].description, "Devoluci\xC3\xB3n");
}

TEST(CsvReaderTest, ColumnNamesComeFromTheHeaderRow) {
  const CsvLayout layout = Guess(kSpanishBank);
  const CsvRecords records = SplitCsv(kSpanishBank, ';');
  // The split keeps the lines above the header, so the layout is needed to tell which record holds
  // the names.
  EXPECT_EQ(CsvColumnNames(records, layout),
            (std::vector<std::string>{"Fecha operaci\xC3\xB3n", "Fecha valor", "Concepto", "Importe", "Saldo"}));
  const CsvLayout none = Guess(kNoHeaderTwoColumns);
  // Without a header the names are numbered from 1 while the layout counts columns from 0:
  // "Columna 1" is column 0.
  EXPECT_EQ(CsvColumnNames(SplitCsv(kNoHeaderTwoColumns, '|'), none),
            (std::vector<std::string>{"Columna 1", "Columna 2", "Columna 3", "Columna 4"}));
}

TEST(CsvReaderTest, ChangedSettingsAreObeyed) {
  CsvLayout layout = Guess(kSpanishBank);
  layout.dateColumn = 1;  // the value date
  // Any column can serve as the description; a balance cell is taken over as text, with its marks
  // untouched.
  layout.descriptionColumn = 4;
  StatementRead read = ReadCsv(kSpanishBank, layout);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.rows[0].date, "2024-03-06");
  EXPECT_EQ(read.rows[0].description, "1.945,70");

  // A second column of amounts read as signed: the balance.
  layout = Guess(kSpanishBank);
  layout.amountColumn = 4;
  read = ReadCsv(kSpanishBank, layout);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.rows[0].cents, 194570);

  // Windows-1252 chosen for UTF-8 text keeps the bytes but reads them as single characters.
  layout = Guess(kSpanishBank);
  layout.encoding = TextEncoding::Windows1252;
  ASSERT_TRUE(ReadCsv(kSpanishBank, layout).ok());

  // The header taken for a movement: a refused row, the others still read.
  layout = Guess(kSpanishBank);
  layout.hasHeader = false;
  read = ReadCsv(kSpanishBank, layout);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.rows.size(), 2u);
  ASSERT_EQ(read.Count(SkippedLine::Kind::Refused), 1);
  EXPECT_EQ(read.skipped.back().line, 4);
}

TEST(CsvReaderTest, AFileThatCannotBeReadGivesNoRows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"broken quote",
       "Fecha;Concepto;Importe\n05/03/2024;\"Compra;-1,00\n06/03/2024;Otra;-2,00\n",
       "Línea 2: unas comillas abiertas no se cierran hasta el final del archivo."},
      {"text after a closing quote",
       "Fecha;Concepto;Importe\n05/03/2024;\"Compra\" tienda;-1,00\n",
       "Línea 2: hay texto después de unas comillas de cierre."},
      {"dates proving both orders",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n13/03/2024;B;-2,00\n03/14/2024;C;-3,00\n",
       "Las fechas se contradicen: la de la línea 3 («13/03/2024») solo se lee como día/mes y la de la línea 4 "
       "(«03/14/2024») solo como mes/día."},
      {"not a statement",
       "Querida Ana:\nte escribo para contarte\nque todo va bien.\n",
       "No se encontró ninguna columna de fechas: el archivo no parece un extracto bancario."},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       "Línea 3: el archivo no es de texto, así que no es un extracto bancario."},
      {"too big", std::string(21 * 1024 * 1024, 'a'),
       "El archivo es demasiado grande para ser un extracto bancario (ocupa más de 20 MB)."},
      {"header only", "Fecha;Concepto;Importe\n", "El archivo no tiene ningún movimiento que importar."},
      {"header and blank lines", "\xEF\xBB\xBF" "Fecha;Concepto;Importe;Saldo\r\n\r\n;;;\r\n",
       "El archivo no tiene ningún movimiento que importar."},
      {"no bytes", "", "El archivo está vacío: no tiene ningún movimiento que importar."},
      {"blank lines only", "\r\n\n  \n\t;\n", "El archivo está vacío: no tiene ningún movimiento que importar."},
      {"a byte order mark only", "\xEF\xBB\xBF\n", "El archivo está vacío: no tiene ningún movimiento que importar."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Guessing must give some layout even for a file that is no statement; the refusal comes from
    // the read.
    const StatementRead read = ReadCsv(c.bytes, Guess(c.bytes));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->message, c.message);
    EXPECT_TRUE(read.rows.empty());
  }
}

// Every line after the header is a movement or a line left out with its reason.
TEST(CsvReaderTest, NoRowIsDroppedInSilence) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t rows;
    std::vector<std::string> skipped;  // SkippedText of each
  };
  const std::string head = "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n";
  const Case cases[] = {
      {"impossible date", head + "31/02/2024;B;-2,00\n", 1, {"Línea 3: «31/02/2024» no es una fecha válida."}},
      {"a date that does not parse", head + "ayer;B;-2,00\n06/03/2024;C;-3,00\n", 2,
       {"Línea 3: «ayer» no es una fecha válida."}},
      {"unreadable amount", head + "06/03/2024;B;doce\n", 1,
       {"Línea 3: el importe «doce» no se puede leer (separador decimal «,»)."}},
      {"a fraction of a cent", head + "06/03/2024;B;-2,0050\n", 1,
       {"Línea 3: el importe «-2,0050» tiene fracciones de céntimo, que el diario no guarda."}},
      {"missing amount", head + "06/03/2024;B;\n", 1, {"Línea 3: falta el importe."}},
      {"missing date", head + ";B;-2,00\n", 1, {"Línea 3: falta la fecha."}},
      {"a footer", head + ";Saldo final;\n", 1, {"Línea 3: falta la fecha."}},
      {"too few fields", head + "06/03/2024;B\n", 1, {"Línea 3: tiene 2 campos y se esperaban al menos 3."}},
      {"an empty cell past the header", head + "06/03/2024;B;-2,00;\n", 2, {}},
      {"a filled cell past the header", head + "06/03/2024;B;-2,00;x\n", 1,
       {"Línea 3: tiene 4 campos y el encabezado 3; sobra «x»."}},
      {"a first row whose date does not read", "Fecha;Concepto;Importe\nayer;A;-1,00\n05/03/2024;B;-2,00\n", 1,
       {"Línea 2: «ayer» no es una fecha válida."}},
      {"lines above the header", "Cuenta;ES12\n\n" + head, 1, {"Línea 1: antes del encabezado: «Cuenta;ES12»"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadCsv(c.bytes, Guess(c.bytes));
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(read.rows.size(), c.rows);
    std::vector<std::string> skipped;
    for (const SkippedLine& line : read.skipped) skipped.push_back(SkippedText(line));
    EXPECT_EQ(skipped, c.skipped);
  }
}

TEST(CsvReaderTest, QuotedLineBreaksKeepTheLineNumbersOfLaterRecords) {
  const std::string bytes = "Fecha;Concepto;Importe\r\n05/03/2024;\"dos\r\nl\xC3\xADneas\";-1,00\r\n06/03/2024;B;x\r\n";
  const StatementRead read = ReadCsv(bytes, Guess(bytes));
  ASSERT_EQ(read.skipped.size(), 1u);
  EXPECT_EQ(read.skipped[0].line, 4);
}

// What the guess takes from the whole file: the date column by its name, the
// order of day and month, the amounts' columns and marks.
TEST(CsvReaderTest, GuessesFromTheWholeFileAsBanksWriteIt) {
  struct Case {
    const char* name;
    std::string bytes;
    int dateColumn;
    DateOrder order;
    std::vector<std::int64_t> cents;
    bool ambiguous = false;
  };
  // 3/18/2016 comes after rows that read either way: month first from the whole column.
  std::string us = "Date,Description,Amount\n";
  for (int day = 1; day <= 12; ++day) us += "3/" + std::to_string(day) + "/2016,SHOP,-1.00\n";
  us += "3/18/2016,PAYROLL,100.00\n";
  // Several cases turn on what counts as a sign. In a zero-filled pair the 0,00 is treated as an
  // empty cell, so 850,00 beside it is a debit of -85000. The marks D, S and DR make an amount
  // negative, as do parentheses and a trailing minus, and an amount with no mark stays positive.
  // Where two columns hold dates, the operation date wins over the value date, and the date that
  // changes wins over the repeated start of a period.
  const Case cases[] = {
      {"US, month first proven on line 14", us, 0, DateOrder::Mdy, std::vector<std::int64_t>(12, -100), false},
      {"Sparkasse: Buchungstag before Valutadatum, dd.mm.yy",
       "\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Betrag\"\n\"21.06.23\";\"22.06.23\";\"LASTSCHRIFT\";\"-61,20\"\n"
       "\"30.06.23\";\"29.06.23\";\"GUTSCHRIFT\";\"1.000,00\"\n",
       0, DateOrder::Dmy, {-6120, 100000}},
      {"the value date left of the operation date",
       "Fecha valor;Fecha operaci\xC3\xB3n;Concepto;Importe\n16/03/2024;15/03/2024;A;-1,00\n",
       1, DateOrder::Dmy, {-100}},
      {"a statement period beside each movement",
       "Desde;Fecha;Concepto;Importe\n01/03/2024;15/03/2024;A;-1,00\n01/03/2024;16/03/2024;B;-2,00\n",
       1, DateOrder::Dmy, {-100, -200}},
      {"one day's statement: the one date column is the date",
       "Fecha;Concepto;Importe\n15/03/2024;A;-1,00\n15/03/2024;B;-2,00\n", 0, DateOrder::Dmy, {-100, -200}},
      {"zero-filled Soll and Haben",
       "Datum;Text;Soll;Haben\n15.03.2024;Miete;850,00;0,00\n16.03.2024;Lohn;0,00;2.000,00\n", 0, DateOrder::Dmy,
       {-85000, 200000}},
      {"unnamed zero-filled pair",
       "Datum;Text;A;B\n15.03.2024;Miete;850,00;0,00\n16.03.2024;Lohn;0,00;2.000,00\n", 0, DateOrder::Dmy,
       {-85000, 200000}},
      {"a D/C column", "Date,Memo,Amount,Type\n2024-03-15,A,12.00,D\n2024-03-16,B,5.00,C\n", 0, DateOrder::Ymd,
       {-1200, 500}},
      {"marks after the number", "Datum;Text;Betrag\n15.03.2024;A;12,00 S\n16.03.2024;B;5,00 H\n17.03.2024;C;3,00\n",
       0, DateOrder::Dmy, {-1200, 500, 300}},
      {"CR and DR", "Date,Memo,Amount\n15/03/2024,A,12.00DR\n16/03/2024,B,5.00 CR\n", 0, DateOrder::Dmy,
       {-1200, 500}},
      {"symbols, parentheses and a trailing minus",
       "Date;Memo;Amount\n2024-03-15;A;($12.00)\n2024-03-16;B;$1,005.00\n2024-03-17;C;3.00-\n", 0,
       DateOrder::Ymd, {-1200, 100500, -300}},
      {"every date either way", "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n06/04/2024;B;-2,00\n", 0,
       DateOrder::Dmy, {-100, -200}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvLayout layout = Guess(c.bytes);
    EXPECT_EQ(layout.dateColumn, c.dateColumn);
    EXPECT_EQ(layout.dateOrder, c.order);
    const StatementRead read = ReadCsv(c.bytes, layout);
    ASSERT_TRUE(read.ok()) << read.error->message;
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.skipped.empty()) << SkippedText(read.skipped.front());
    std::vector<std::int64_t> cents;
    for (const StatementRow& row : read.rows) cents.push_back(row.cents);
    // Cut to the shorter length, because the first case lists twelve of its thirteen amounts. Too
    // few rows still fail, since the expected list is not cut; rows beyond the listed ones are not
    // compared.
    cents.resize(std::min(cents.size(), c.cents.size()));
    EXPECT_EQ(cents, c.cents);
    // True only when no date settles the order: 05/03 and 06/04 read either way, so day first is
    // assumed and the reader says so.
    EXPECT_EQ(read.ambiguousDates, c.ambiguous);
  }
  EXPECT_EQ(ReadCsv(us, Guess(us)).rows.back().date, "2016-03-18");
}

TEST(CsvReaderTest, ADebitBesideACreditAndAMarkAgainstTheSignAreRefused) {
  const std::string bytes =
      "Fecha;Concepto;Debe;Haber\n15/03/2024;A;1,00;0,00\n16/03/2024;B;2,00;3,00\n17/03/2024;C;;\n";
  const StatementRead read = ReadCsv(bytes, Guess(bytes));
  ASSERT_TRUE(read.ok()) << read.error->message;
  std::vector<std::string> skipped;
  for (const SkippedLine& line : read.skipped) skipped.push_back(SkippedText(line));
  EXPECT_EQ(skipped, (std::vector<std::string>{"Línea 3: tiene cargo («2,00») y abono («3,00») a la vez.",
                                               "Línea 4: falta el importe."}));
  const std::string marked = "Datum;Text;Betrag\n15.03.2024;A;12,00 S\n16.03.2024;B;-5,00 H\n";
  const StatementRead against = ReadCsv(marked, Guess(marked));
  ASSERT_EQ(against.skipped.size(), 1u);
  EXPECT_EQ(SkippedText(against.skipped[0]), "Línea 3: el importe «-5,00 H» es negativo y su marca dice abono.");
}

// The ending balance "Conciliar…" proposes: the balance after the latest
// movement, whichever way the bank lists them.
TEST(CsvReaderTest, TheBalanceColumnGivesTheBalanceAfterTheLatestMovement) {
  // Where the latest movements lack a balance it is carried forward: 1.100,00 less 30,00 and 20,00
  // gives 105000 cents on the last date. Within one day the balances must show the order: 100,00
  // less 5,00 is 95,00, so B follows A. With B's balance missing, the day could end at 100,00 or
  // 95,00, and no balance is given.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<StatementBalance> balance;
  } cases[] = {
      {"newest first", kSpanishBank, StatementBalance{"2024-03-05", 194570}},
      {"newest first, English", kEnglishBank, StatementBalance{"2024-03-05", 9650}},
      {"oldest first",
       "Fecha;Concepto;Importe;Saldo\n01/03/2024;NOMINA;2.100,00;2.100,00\n05/03/2024;MERCADONA;-54,30;2.045,70\n"
       "09/03/2024;LUZ;-61,20;1.984,50\n",
       StatementBalance{"2024-03-09", 198450}},
      {"Kontostand, with Soll and Haben",
       "Buchungstag;Verwendungszweck;Soll;Haben;Kontostand\n28.03.2024;Miete;800,00;;-1.250,00\n"
       "15.03.2024;Gehalt;;2.000,00;-450,00\n",
       StatementBalance{"2024-03-28", -125000}},
      {"Solde", "Date;Libell\xC3\xA9;Montant;Solde\n02/04/2024;CB;-10,00;90,00\n01/04/2024;VIR;100,00;100,00\n",
       StatementBalance{"2024-04-02", 9000}},
      // Only the day's last movement has a balance: the later ones are added to it.
      {"the latest movements without a balance",
       "Fecha;Concepto;Importe;Saldo\n01/03/2024;A;100,00;1.100,00\n02/03/2024;B;-30,00;\n03/03/2024;C;-20,00;\n",
       StatementBalance{"2024-03-03", 105000}},
      // One day, newest first: the balances alone tell the order.
      {"one day, newest first",
       "Fecha;Concepto;Importe;Saldo\n05/03/2024;B;-5,00;95,00\n05/03/2024;A;-100,00;100,00\n",
       StatementBalance{"2024-03-05", 9500}},
      {"one day, the order untold",
       "Fecha;Concepto;Importe;Saldo\n05/03/2024;B;-5,00;;\n05/03/2024;A;-100,00;100,00\n", std::nullopt},
      {"no balance column", kDebitCredit, std::nullopt},
      {"no header", kNoHeaderTwoColumns, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadCsv(c.bytes, Guess(c.bytes));
    // A balance that cannot be told is no error: the movements are still read, and the balance has
    // no value instead of being zero.
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(read.balance, c.balance);
  }
}

}  // namespace
