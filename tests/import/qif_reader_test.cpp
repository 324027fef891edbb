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
  // No date here has a number above 12 in its first two places, so day first is the fallback. The
  // point is the decimal sign because 2,100.00 ends in a point and two digits, with the comma as
  // thousands separator.
  EXPECT_EQ(layout, (QifLayout{TextEncoding::Utf8, DateOrder::Dmy, '.'}));
  const StatementRead read = ReadQif(kBank, layout);
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].line, 2);
  EXPECT_EQ(read.rows[0].date, "2024-03-05");
  EXPECT_EQ(read.rows[0].cents, -5430);
  EXPECT_EQ(read.rows[0].description, "MERCADONA");
  // The apostrophe before the year puts 24 in this century, so D1/3'24 is 1 March 2024. This
  // movement has no P line, and its M line gives the description.
  EXPECT_EQ(read.rows[1].date, "2024-03-01");
  EXPECT_EQ(read.rows[1].cents, 210000);
  EXPECT_EQ(read.rows[1].description, "Nomina sin beneficiario");
}

TEST(QifReaderTest, DateOrderAndDecimalAreGuessedFromTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    DateOrder order;
    char decimal;
    const char* firstDate;
  };
  // A number above 12 settles the order: 25/03 must be day first and 03/25 month first. 03/04/2024
  // fits both and is read as 3 April. A date that starts with the year reads the same whatever the
  // order. Two-digit years split by century, 98 being 1998, and spaces used as padding are
  // accepted.
  const Case cases[] = {
      {"day above 12", "!Type:Bank\nD25/03/2024\nT-1,50\n^\nD01/04/2024\nT-1.234,50\n^\n", DateOrder::Dmy,
       ',', "2024-03-25"},
      {"month first", "!Type:CCard\nD03/25/2024\nT-1.50\n^\nD04/01/24\nT-2.00\n^\n", DateOrder::Mdy, '.',
       "2024-03-25"},
      {"nothing tells: day first", "!Type:Cash\nD03/04/2024\nT-1.50\n^\n", DateOrder::Dmy, '.',
       "2024-04-03"},
      {"year first", "!Type:Bank\nD2024-03-05\nT7\n^\n", DateOrder::Dmy, '.', "2024-03-05"},
      {"two-digit year of the last century", "!Type:Bank\nD 5/ 3/98\nT7\n^\n", DateOrder::Dmy, '.',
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

TEST(QifReaderTest, AFileThatCannotBeReadGivesNoRows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  // These faults concern the file as a whole, so they refuse it instead of skipping lines. 13/03
  // can be read just as day first and 03/14 just as month first, so no single order fits both, and
  // the message names both lines.
  const Case cases[] = {
      {"not QIF", "Hola\nD05/03/2024\n", "Línea 1: falta la cabecera «!Type:» de un archivo QIF."},
      {"investments only", "!Type:Invst\nD05/03/2024\nNBuy\n^\n",
       "El archivo es un extracto de inversiones, no de una cuenta bancaria: no se puede importar."},
      {"dates proving both orders", "!Type:Bank\nD13/03/2024\nT-1.00\n^\nD03/14/2024\nT-1.00\n^\n",
       "Las fechas se contradicen: la de la línea 2 («13/03/2024») solo se lee como día/mes y la de la línea 5 "
       "(«03/14/2024») solo como mes/día."},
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

TEST(QifReaderTest, MovementsThatCannotBeReadAreListedWithTheirLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string skipped;
  };
  const std::string good = "!Type:Bank\nD05/03/2024\nT-1.00\n^\n";
  const Case cases[] = {
      {"no date", good + "T-2.00\nPB\n^\n", "Línea 5: el movimiento no tiene fecha (línea «D»)."},
      {"no amount", good + "D06/03/2024\nPA\n^\n", "Línea 5: el movimiento no tiene importe (línea «T»)."},
      {"bad date", good + "D31/02/2024\nT-1.00\n^\n", "Línea 5: «31/02/2024» no es una fecha válida."},
      {"bad amount", good + "D06/03/2024\nTuno\n^\n",
       "Línea 6: el importe «uno» no se puede leer (separador decimal «.»)."},
      // A leading thousands separator: 300.00 or 1,300.00 cut short, nobody can tell.
      {"a leading separator", good + "D06/03/2024\nT,300.00\n^\n",
       "Línea 6: el importe «,300.00» no se puede leer (separador decimal «.»)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadQif(c.bytes, GuessQifLayout(c.bytes));
    ASSERT_TRUE(read.ok()) << read.error->message;
    ASSERT_EQ(read.rows.size(), 1u);
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(SkippedText(read.skipped[0]), c.skipped);
  }
}

// A bank account and a card in one file, with prices between them: never merged.
TEST(QifReaderTest, EachAccountIsReadOnItsOwnAndOtherSectionsAreNamed) {
  const std::string bytes =
      "!Account\nNCuenta n\xC3\xB3mina\nTBank\n^\n"
      "!Type:Bank\nD03/18/2024\nT-10.00\nPLUZ\n^\nD03/20/2024\nT1,200.00\nPNOMINA\n^\n"
      "!Type:Prices\n\"ACME\",12.5,\"3/18/24\"\n^\n"
      "!Account\nNVisa\nTCCard\n^\n"
      "!Type:CCard\nD03/19/2024\nT-25.50\nPGASOLINA\n^\n";
  const QifLayout layout = GuessQifLayout(bytes);
  EXPECT_EQ(layout.dateOrder, DateOrder::Mdy);
  // Without a statement number a file with two accounts is refused, and the message lists what can
  // be chosen, with the numbers that the calls below pass. A single day is given as one date,
  // without an end.
  const StatementRead none = ReadQif(bytes, layout);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error->message,
            "El archivo tiene los extractos de 2 cuentas, que se importan de una en una; elija cuál:\n"
            "1. cuenta bancaria Cuenta n\xC3\xB3mina: 2 movimientos, del 2024-03-18 al 2024-03-20\n"
            "2. tarjeta de crédito Visa: 1 movimiento, del 2024-03-19");
  const StatementRead bank = ReadQif(bytes, layout, 1);
  ASSERT_TRUE(bank.ok()) << bank.error->message;
  ASSERT_EQ(bank.rows.size(), 2u);
  EXPECT_EQ(bank.rows[1].cents, 120000);
  ASSERT_EQ(bank.skipped.size(), 1u);
  EXPECT_EQ(SkippedText(bank.skipped[0]),
            "Línea 14: la sección «!Type:Prices» no tiene movimientos bancarios: se pasa por alto.");
  const StatementRead card = ReadQif(bytes, layout, 2);
  ASSERT_TRUE(card.ok());
  ASSERT_EQ(card.rows.size(), 1u);
  EXPECT_EQ(card.rows[0].description, "GASOLINA");
  // Numbers past the last account are refused, and do not fall back to one that exists.
  EXPECT_FALSE(ReadQif(bytes, layout, 3).ok());
}

TEST(QifReaderTest, AFileWithoutHeaderIsABanksAndAmbiguousDatesAreSaid) {
  const std::string bytes = "D1/5'24\nT-3.00\nPCAFE\n^\nD2/6'24\nT-4.00\n^\n";
  ASSERT_TRUE(LooksLikeQif(bytes));
  const StatementRead read = ReadQif(bytes, GuessQifLayout(bytes));
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].date, "2024-05-01");
  // Neither 1/5 nor 2/6 settles the order, so the rows are read day first and the flag tells the
  // caller that this was a guess.
  EXPECT_TRUE(read.ambiguousDates);
  // A first line that starts with D is not enough: what follows has to look like a date.
  EXPECT_FALSE(LooksLikeQif("Datum;Betrag\n"));
}

}  // namespace
