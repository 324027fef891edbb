// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/table_text.h"

#include <gtest/gtest.h>

namespace {

const NumberSeparators kSpanish{",", "."};
const NumberSeparators kEnglish{".", ","};
const NumberSeparators kC{".", ""};
const NumberSeparators kFrench{",", "\u202F"};

TEST(TableTextTest, ShownNumbersBecomePlainNumbersAndNothingElseDoes) {
  struct Case {
    const char* text;
    NumberSeparators shown;
    const char* decimal;
    std::optional<std::string> plain;
  };
  // A number needs the decimal separator with digits after it, which keeps "12" and "1.234" as
  // text. The separators shown and the decimal wanted are independent: " 1.234,50" comes out as
  // "1234.50" when a point is asked for.
  const Case cases[] = {
      {" 1.234,50", kSpanish, ",", "1234,50"},
      {"1234.567.890,50", kSpanish, ",", "1234567890,50"},  // only two separators are ever shown
      {"-1234567,00", kSpanish, ",", "-1234567,00"},
      {"   -0,00", kSpanish, ",", "-0,00"},
      {"1.234,5678", kSpanish, ",", "1234,5678"},  // conversion factors
      {" 1,234.50", kEnglish, ".", "1234.50"},
      {" 1.234,50", kSpanish, ".", "1234.50"},
      {"  999.99", kC, ".", "999.99"},
      {"1\u202F234,50", kFrench, ",", "1234,50"},
      // Texts that only look like numbers stay text.
      {"2007-03-05", kSpanish, ",", std::nullopt},
      {"12", kSpanish, ",", std::nullopt},
      {"1.234", kSpanish, ",", std::nullopt},
      {"12,", kSpanish, ",", std::nullopt},
      {"1.23,45", kSpanish, ",", std::nullopt},
      {"1.2345,00", kSpanish, ",", std::nullopt},
      {".234,00", kSpanish, ",", std::nullopt},
      {"--1,00", kSpanish, ",", std::nullopt},
      {"Pan 1,50", kSpanish, ",", std::nullopt},
      {"1,234.50", kSpanish, ",", std::nullopt},
      {"", kSpanish, ",", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlainNumber(c.text, c.shown, c.decimal), c.plain);
  }
}

TEST(TableTextTest, ClipboardAndCsvFollowTheDecimalSeparator) {
  const std::vector<std::vector<std::string>> rows = {
      {"Fecha", "Monto", "Obs"},
      {"2007-03-05", " 1.234,50", "pan; leche"},
      {"2007-03-06", "   -5,00", "dijo \"hola\"\nadiós"},
      {"2007-03-07", "   12,00", "a\tb, c"},
      {"2007-03-08", "   1,00", "Banco \"Caja\" <>&'%"},
      {"2007-03-09", "   2,00", "\"Caja\""},
  };
  struct Case {
    TableTextKind kind;
    NumberSeparators shown;
    std::string text;
  };
  // Quoting follows what would break each format: "pan; leche" is quoted only in the CSV, where
  // ";" separates fields, and the cell with a tab only on the clipboard, while a line break needs
  // quotes in both.
  const Case cases[] = {
      {TableTextKind::Clipboard, kSpanish,
       "Fecha\tMonto\tObs\n"
       "2007-03-05\t1234,50\tpan; leche\n"
       "2007-03-06\t-5,00\t\"dijo \"\"hola\"\"\nadiós\"\n"
       "2007-03-07\t12,00\t\"a\tb, c\"\n"
       // A quotation mark inside a pasted cell stays as it is; one at the start would open a quoted cell.
       "2007-03-08\t1,00\tBanco \"Caja\" <>&'%\n"
       "2007-03-09\t2,00\t\"\"\"Caja\"\"\"\n"},
      {TableTextKind::Csv, kSpanish,
       "Fecha;Monto;Obs\r\n"
       "2007-03-05;1234,50;\"pan; leche\"\r\n"
       "2007-03-06;-5,00;\"dijo \"\"hola\"\"\nadiós\"\r\n"
       "2007-03-07;12,00;a\tb, c\r\n"
       "2007-03-08;1,00;\"Banco \"\"Caja\"\" <>&'%\"\r\n"
       "2007-03-09;2,00;\"\"\"Caja\"\"\"\r\n"},
  };
  for (const Case& c : cases) {
    const TableTextWriter writer(c.kind, c.shown);
    std::string out;
    for (const auto& row : rows) writer.AppendRow(row, out);
    EXPECT_EQ(out, c.text);
  }

  // Under a point locale the CSV separates with commas and keeps the point.
  const TableTextWriter english(TableTextKind::Csv, kEnglish);
  std::string out;
  // The comma now separates fields, so "pan, leche" must be quoted, while "a\tb, c" in the
  // semicolon CSV above was not.
  english.AppendRow({"2007-03-05", " 1,234.50", "pan, leche"}, out);
  EXPECT_EQ(out, "2007-03-05,1234.50,\"pan, leche\"\r\n");
}

// Descriptions come from banks and shops: in a CSV none may start a formula,
// while amounts and dates stay numbers and dates, and the clipboard keeps cells as they are.
TEST(TableTextTest, ACsvNeverHandsASpreadsheetAFormula) {
  const std::vector<std::string> row = {"2007-03-05", "   -5,00", "=HYPERLINK(\"x\")", "+34 600", "-", "@SUM(A1)",
                                        "\tTAB", "\rCR", "a=b", "", "-10,00 Pes", "-1 =A1"};
  const struct {
    TableTextKind kind;
    const char* text;
  } cases[] = {
      {TableTextKind::Csv,
       "2007-03-05;-5,00;\"'=HYPERLINK(\"\"x\"\")\";'+34 600;'-;'@SUM(A1);'\tTAB;\"'\rCR\";a=b;;-10,00 Pes;'-1 =A1\r\n"},
      {TableTextKind::Clipboard,
       "2007-03-05\t-5,00\t=HYPERLINK(\"x\")\t+34 600\t-\t@SUM(A1)\t\"\tTAB\"\t\"\rCR\"\ta=b\t\t-10,00 Pes\t-1 =A1\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    TableTextWriter(c.kind, kSpanish).AppendRow(row, out);
    EXPECT_EQ(out, c.text);
  }
}

// Spreadsheets of a decimal-comma locale read a CSV's accents only after a byte-order mark.
TEST(TableTextTest, ACommaDecimalCsvBeginsWithAByteOrderMark) {
  EXPECT_EQ(TableTextWriter(TableTextKind::Csv, kSpanish).Preamble(), "\xEF\xBB\xBF");
  EXPECT_EQ(TableTextWriter(TableTextKind::Csv, kEnglish).Preamble(), "");
  EXPECT_EQ(TableTextWriter(TableTextKind::Clipboard, kSpanish).Preamble(), "");
}

}  // namespace
