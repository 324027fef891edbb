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

const char* const kEnglishBank =
    "Date,Description,Amount,Balance\r\n"
    "2024-03-05,\"Coffee, large\",-3.50,96.50\r\n"
    "2024-03-01,Salary,\"1,200.00\",100.00\r\n";

const char* const kDebitCredit =
    "Fecha\tMovimiento\tCargo\tAbono\n"
    "5/3/2024\tRecibo luz\t61,20\t\n"
    "15/3/2024\tTransferencia recibida\t\t300,00\n";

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
  CsvLayout spanish;
  spanish.delimiter = ';';
  spanish.skipLines = 3;
  spanish.dateColumn = 0;
  spanish.amountColumn = 3;
  spanish.descriptionColumn = 2;
  spanish.decimal = ',';
  CsvLayout english;
  english.delimiter = ',';
  english.dateColumn = 0;
  english.dateForm = DateForm::YyyyMmDd;
  english.amountColumn = 2;
  english.descriptionColumn = 1;
  english.decimal = '.';
  CsvLayout debitCredit;
  debitCredit.delimiter = '\t';
  debitCredit.dateColumn = 0;
  debitCredit.dateForm = DateForm::DMYyyy;
  debitCredit.amounts = AmountColumns::DebitCredit;
  debitCredit.debitColumn = 2;
  debitCredit.creditColumn = 3;
  debitCredit.descriptionColumn = 1;
  CsvLayout noHeader;
  noHeader.encoding = TextEncoding::Windows1252;
  noHeader.delimiter = '|';
  noHeader.hasHeader = false;
  noHeader.dateColumn = 0;
  noHeader.dateForm = DateForm::DdMmYy;
  noHeader.amounts = AmountColumns::DebitCredit;
  noHeader.debitColumn = 2;
  noHeader.creditColumn = 3;
  noHeader.descriptionColumn = 1;
  noHeader.decimal = '.';
  const Case cases[] = {
      {"spanish", kSpanishBank, spanish, {5, "2024-03-05", -5430, "COMPRA MERCADONA"}},
      {"english", kEnglishBank, english, {2, "2024-03-05", -350, "Coffee, large"}},
      {"debit and credit", kDebitCredit, debitCredit, {2, "2024-03-05", -6120, "Recibo luz"}},
      {"no header", kNoHeaderTwoColumns, noHeader, {1, "2024-03-05", -1240, "Recibo agua"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvLayout layout = Guess(c.bytes);
    EXPECT_EQ(layout, c.layout);
    const StatementRead read = ReadCsv(c.bytes, layout);
    ASSERT_TRUE(read.ok()) << read.error->message;
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].line, c.first.line);
    EXPECT_EQ(read.rows[0].date, c.first.date);
    EXPECT_EQ(read.rows[0].cents, c.first.cents);
    EXPECT_EQ(read.rows[0].description, c.first.description);
  }
  // The second rows: quoted delimiters, grouped thousands, the abono, the accent.
  EXPECT_EQ(ReadCsv(kSpanishBank, Guess(kSpanishBank)).rows[1].description, "NOMINA; EMPRESA SL");
  EXPECT_EQ(ReadCsv(kSpanishBank, Guess(kSpanishBank)).rows[1].cents, 210000);
  EXPECT_EQ(ReadCsv(kEnglishBank, Guess(kEnglishBank)).rows[1].cents, 120000);
  EXPECT_EQ(ReadCsv(kDebitCredit, Guess(kDebitCredit)).rows[1].cents, 30000);
  EXPECT_EQ(ReadCsv(kNoHeaderTwoColumns, Guess(kNoHeaderTwoColumns)).rows[1].description, "Devoluci\xC3\xB3n");
}

TEST(CsvReaderTest, ColumnNamesComeFromTheHeaderRow) {
  const CsvLayout layout = Guess(kSpanishBank);
  const CsvRecords records = SplitCsv(kSpanishBank, ';');
  EXPECT_EQ(CsvColumnNames(records, layout),
            (std::vector<std::string>{"Fecha operaci\xC3\xB3n", "Fecha valor", "Concepto", "Importe", "Saldo"}));
  const CsvLayout none = Guess(kNoHeaderTwoColumns);
  EXPECT_EQ(CsvColumnNames(SplitCsv(kNoHeaderTwoColumns, '|'), none),
            (std::vector<std::string>{"Columna 1", "Columna 2", "Columna 3", "Columna 4"}));
}

TEST(CsvReaderTest, ChangedSettingsAreObeyed) {
  CsvLayout layout = Guess(kSpanishBank);
  layout.dateColumn = 1;  // the value date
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

  // The header taken for a movement: its date cannot be read.
  layout = Guess(kSpanishBank);
  layout.hasHeader = false;
  read = ReadCsv(kSpanishBank, layout);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error->line, 4);
}

TEST(CsvReaderTest, BadInputNamesTheLineAndGivesNoRows) {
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
      {"mixed date forms",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n06/03/2024;B;-2,00\n2024-03-07;C;-3,00\n",
       "Línea 4: la fecha «2024-03-07» no tiene la forma dd/mm/aaaa de las demás: el archivo mezcla formas de "
       "fecha."},
      {"impossible date",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n31/02/2024;B;-2,00\n",
       "Línea 3: «31/02/2024» no es una fecha válida de la forma dd/mm/aaaa."},
      {"unreadable amount",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n06/03/2024;B;doce\n",
       "Línea 3: el importe «doce» no se puede leer (separador decimal «,»)."},
      {"missing amount",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n06/03/2024;B;\n",
       "Línea 3: falta el importe."},
      {"missing date",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n;B;-2,00\n",
       "Línea 3: falta la fecha."},
      {"too few fields",
       "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n06/03/2024;B\n",
       "Línea 3: tiene 2 campos y se esperaban al menos 3."},
      {"not a statement",
       "Querida Ana:\nte escribo para contarte\nque todo va bien.\n",
       "No se encontró ninguna columna de fechas: el archivo no parece un extracto bancario."},
      {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       "Línea 3: el archivo no es de texto, así que no es un extracto bancario."},
      {"too big", std::string(21 * 1024 * 1024, 'a'),
       "El archivo es demasiado grande para ser un extracto bancario (ocupa más de 20 MB)."},
      {"header only", "Fecha;Concepto;Importe\n", "No se encontró ninguna columna de fechas: el archivo no parece "
                                                   "un extracto bancario."},
      {"no bytes", "", "El archivo está vacío: no tiene ningún movimiento que importar."},
      {"blank lines only", "\r\n\n  \n\t;\n", "El archivo está vacío: no tiene ningún movimiento que importar."},
      {"a byte order mark only", "\xEF\xBB\xBF\n", "El archivo está vacío: no tiene ningún movimiento que importar."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadCsv(c.bytes, Guess(c.bytes));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->message, c.message);
    EXPECT_TRUE(read.rows.empty());
  }
}

TEST(CsvReaderTest, FillerRecordsArePassedOver) {
  // Blank lines, a line of delimiters, and a record with neither date nor amount.
  const std::string bytes =
      "Fecha;Concepto;Importe\n05/03/2024;A;-1,00\n\n;;\n;Saldo final;\n06/03/2024;B;-2,00\n";
  const StatementRead read = ReadCsv(bytes, Guess(bytes));
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[1].line, 6);
}

TEST(CsvReaderTest, QuotedLineBreaksKeepTheLineNumbersOfLaterRecords) {
  const std::string bytes = "Fecha;Concepto;Importe\r\n05/03/2024;\"dos\r\nl\xC3\xADneas\";-1,00\r\n06/03/2024;B;x\r\n";
  const StatementRead read = ReadCsv(bytes, Guess(bytes));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error->line, 4);
}

}  // namespace
