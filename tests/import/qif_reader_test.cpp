// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/qif_reader.h"

#include <gtest/gtest.h>

namespace {

const char* const kBank =
    "!Type:Bank\n"
    "D05/03/2024\n"
    "T-54.30\n"
    "PMERCADONA\n"
    "MCompra semanal\n"
    "LComida\n"
    "^\n"
    "D1/3'24\n"
    "U2,100.00\n"
    "T2,100.00\n"
    "MNomina sin beneficiario\n"
    "^\n";

TEST(QifReaderTest, ReadsMovementsWithPayeeOrMemoAsDescription) {
  const QifLayout layout = GuessQifLayout(kBank);
  EXPECT_EQ(layout, (QifLayout{TextEncoding::Utf8, QifDateOrder::DayMonth, '.'}));
  const StatementRead read = ReadQif(kBank, layout);
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].line, 2);
  EXPECT_EQ(read.rows[0].date, "2024-03-05");
  EXPECT_EQ(read.rows[0].cents, -5430);
  EXPECT_EQ(read.rows[0].description, "MERCADONA");
  EXPECT_EQ(read.rows[1].date, "2024-03-01");
  EXPECT_EQ(read.rows[1].cents, 210000);
  EXPECT_EQ(read.rows[1].description, "Nomina sin beneficiario");
}

TEST(QifReaderTest, DateOrderAndDecimalAreGuessedFromTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    QifDateOrder order;
    char decimal;
    const char* firstDate;
  };
  const Case cases[] = {
      {"day above 12", "!Type:Bank\nD25/03/2024\nT-1,50\n^\nD01/04/2024\nT-1.234,50\n^\n", QifDateOrder::DayMonth,
       ',', "2024-03-25"},
      {"month first", "!Type:CCard\nD03/25/2024\nT-1.50\n^\nD04/01/24\nT-2.00\n^\n", QifDateOrder::MonthDay, '.',
       "2024-03-25"},
      {"nothing tells: day first", "!Type:Cash\nD03/04/2024\nT-1.50\n^\n", QifDateOrder::DayMonth, '.',
       "2024-04-03"},
      {"year first", "!Type:Bank\nD2024-03-05\nT7\n^\n", QifDateOrder::DayMonth, '.', "2024-03-05"},
      {"two-digit year of the last century", "!Type:Bank\nD 5/ 3/98\nT7\n^\n", QifDateOrder::DayMonth, '.',
       "1998-03-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QifLayout layout = GuessQifLayout(c.bytes);
    EXPECT_EQ(layout.dateOrder, c.order);
    EXPECT_EQ(layout.decimal, c.decimal);
    const StatementRead read = ReadQif(c.bytes, layout);
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(read.rows[0].date, c.firstDate);
  }
}

TEST(QifReaderTest, AccountListsAndALastMovementWithoutItsEndAreRead) {
  const std::string bytes =
      "!Option:AutoSwitch\n!Account\nNCuenta corriente\nTBank\n^\n!Clear:AutoSwitch\n"
      "!Type:Bank\nD05/03/2024\nT-1.00\nPA\n^\nD06/03/2024\nT-2.00\nPB\n";
  const StatementRead read = ReadQif(bytes, GuessQifLayout(bytes));
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[1].description, "B");
  EXPECT_EQ(read.rows[1].line, 12);
}

TEST(QifReaderTest, BadInputNamesTheLineAndGivesNoRows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"no header", "D05/03/2024\nT-1.00\n^\n", "Línea 1: falta la cabecera «!Type:» de un archivo QIF."},
      {"investments", "!Type:Invst\nD05/03/2024\nNBuy\n^\n",
       "Línea 1: este QIF no es el extracto de una cuenta bancaria (!Type:Invst)."},
      {"no date", "!Type:Bank\nD05/03/2024\nT-1.00\n^\nT-2.00\nPB\n^\n",
       "Línea 5: el movimiento no tiene fecha (línea «D»)."},
      {"no amount", "!Type:Bank\nD05/03/2024\nPA\n^\n", "Línea 2: el movimiento no tiene importe (línea «T»)."},
      {"bad date", "!Type:Bank\nD05/03/2024\nT-1.00\n^\nD31/02/2024\nT-1.00\n^\n",
       "Línea 5: «31/02/2024» no es una fecha válida."},
      {"bad amount", "!Type:Bank\nD05/03/2024\nT-1.00\n^\nD06/03/2024\nTuno\n^\n",
       "Línea 6: el importe «uno» no se puede leer (separador decimal «.»)."},
      {"empty", "!Type:Bank\n", "El archivo no tiene ningún movimiento que importar."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadQif(c.bytes, GuessQifLayout(c.bytes));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->message, c.message);
    EXPECT_TRUE(read.rows.empty());
  }
}

}  // namespace
