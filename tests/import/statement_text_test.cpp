// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/csv_layout.h"
#include "import/csv_reader.h"
#include "import/statement_amount.h"
#include "import/statement_date.h"
#include "import/statement_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

// Checks the steps that turn a statement's bytes into values: amounts and dates out of single
// cells, the decoding to UTF-8, and the size limit on loading. The parsers are told the decimal
// separator or the date order, so what guesses or proves these is tested beside them. In the
// tables nullopt means that the text must be refused, not read as some near value. The UTF-16 test
// also joins the steps, from encoded bytes through the guessed layout to a finished row.
TEST(StatementAmountTest, ReadsTheWaysBanksWriteAmounts) {
  struct Case {
    // Some literals come in two pieces because a hex escape takes in every hex digit after it:
    // joined, the 3 of "3,00" would become part of the byte before it.
    const char* text;
    char decimal;
    std::optional<std::int64_t> cents;
  };
  // The separator passed in decides, not the look of the text. With ',' the point can only group
  // thousands, so "12.50" is refused for its group of two; with '.' "12.000" is 12 units, 1200
  // cents. Decimals past the second must be zeros: "12,3400" gives 1234, "12,3450" nothing.
  const Case cases[] = {
      {"-12,50", ',', -1250},
      {"1.234,56", ',', 123456},
      {"  -1.234.567,8 ", ',', -123456780},
      {"12,5-", ',', -1250},  // minus behind
      {"(7,25)", ',', -725},
      {"\xE2\x88\x92" "3,00", ',', -300},  // U+2212 minus
      {"+40", ',', 4000},
      {"-12,50 \xE2\x82\xAC", ',', -1250},
      {"EUR 1.000,00", ',', 100000},
      {"1\xC2\xA0" "234,56", ',', 123456},  // non-breaking space groups
      {",5", ',', 50},
      {"1,234.56", '.', 123456},
      {"-0.99", '.', -99},
      {"1'234.50", '.', 123450},
      {"1\xE2\x80\x99" "234.50 CHF", '.', 123450},  // Swiss typographic apostrophe
      {"$1,234.50", '.', 123450},
      {"($12.00)", '.', -1200},
      {"-$5.00", '.', -500},
      {"-5,00 EUR", ',', -500},
      {"-1500.0000", '.', -150000},  // four decimals, zeros past the cents
      {"12,3400", ',', 1234},
      {"12.000", '.', 1200},  // three decimals of zeros
      // Not amounts.
      {"12,3450", ',', std::nullopt},  // a fraction of a cent
      {"12,34567", ',', std::nullopt},
      {"", ',', std::nullopt},
      {"-", ',', std::nullopt},
      {"12,345", ',', std::nullopt},  // a fraction of a cent
      {"1.23,45", ',', std::nullopt},  // groups of three only
      {"12.50", ',', std::nullopt},    // the other separator groups thousands
      {"--5", ',', std::nullopt},
      {"-5-", ',', std::nullopt},
      {"doce", ',', std::nullopt},
      {"12,5a", ',', std::nullopt},
      {"99999999999999", ',', std::nullopt},  // beyond any balance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseStatementAmount(c.text, c.decimal), c.cents);
  }
}

TEST(StatementAmountTest, DecimalSeparatorFollowsTheMajorityOfAmounts) {
  struct Case {
    std::vector<std::string_view> texts;
    char fallback;
    char decimal;
  };
  // Where the texts tell something, the fallback is the opposite of the right answer, so merely
  // returning it fails. "1.234" has three digits behind its point, which therefore groups
  // thousands and leaves the comma for decimals.
  const Case cases[] = {
      {{"-12,50", "1.234,56", "3,1"}, '.', ','},
      {{"-12.50", "1,234.56", "7"}, ',', '.'},
      {{"1.234", "2.345.678"}, '.', ','},  // points that group thousands
      {{"1,234"}, ',', '.'},
      {{"12", "40"}, ',', ','},  // nothing tells
      {{"12", "40"}, '.', '.'},
  };
  for (const Case& c : cases) EXPECT_EQ(GuessDecimalSeparator(c.texts, c.fallback), c.decimal);
  EXPECT_EQ(CentsText(-1250), "-12.50");
  EXPECT_EQ(CentsText(5), "0.05");
  // Below one unit the sign cannot come from the whole part: -5 / 100 is 0 in C++, which carries
  // no minus.
  EXPECT_EQ(CentsText(-5), "-0.05");
}

TEST(StatementDateTest, EveryCommonFormReadsAndDaysThatDoNotExistAreRefused) {
  struct Case {
    const char* text;
    DateOrder order;
    std::optional<std::string> stored;
  };
  // The order counts only where the text leaves it open: a year of four digits in front or a month
  // in letters reads the same under any order. Years of two digits turn at 70, so 69 is 2069 and
  // 70 is 1970. A time behind the date is dropped, but other words there refuse it, as does a day
  // the calendar lacks: 29/02 exists in 2024 and not in 2023.
  const Case cases[] = {
      {"05/03/2024", DateOrder::Dmy, "2024-03-05"},
      {"05/03/2024", DateOrder::Mdy, "2024-05-03"},
      {" 05/03/2024 10:22", DateOrder::Dmy, "2024-03-05"},
      {"2024-03-05T10:22:00Z", DateOrder::Mdy, "2024-03-05"},
      {"03/18/2016 11:40 PM", DateOrder::Mdy, "2016-03-18"},
      {"5/3/2024", DateOrder::Dmy, "2024-03-05"},
      {"21.06.23", DateOrder::Dmy, "2023-06-21"},  // German, Austrian, Swiss banks
      {"05-03-2024", DateOrder::Dmy, "2024-03-05"},
      {"2024/3/5", DateOrder::Dmy, "2024-03-05"},
      {"2024-03-05", DateOrder::Mdy, "2024-03-05"},
      {"20240305", DateOrder::Mdy, "2024-03-05"},
      {"05-ene-2024", DateOrder::Mdy, "2024-01-05"},
      {"5 Jan 2024", DateOrder::Mdy, "2024-01-05"},
      {"Jan 5, 2024", DateOrder::Dmy, "2024-01-05"},
      {"12 dic. 2023", DateOrder::Dmy, "2023-12-12"},
      {"3 M\xC3\xA4rz 2024", DateOrder::Dmy, "2024-03-03"},
      {"1 f\xC3\xA9vr. 2024", DateOrder::Dmy, "2024-02-01"},
      {"1/5'24", DateOrder::Mdy, "2024-01-05"},  // QIF
      {"24-03-05", DateOrder::Ymd, "2024-03-05"},
      {"05/03/2024", DateOrder::Ymd, std::nullopt},
      {"05-03-69", DateOrder::Dmy, "2069-03-05"},
      {"05-03-70", DateOrder::Dmy, "1970-03-05"},
      {"29/02/2024", DateOrder::Dmy, "2024-02-29"},
      {"29/02/2023", DateOrder::Dmy, std::nullopt},
      {"31/04/2024", DateOrder::Dmy, std::nullopt},
      {"00/01/2024", DateOrder::Dmy, std::nullopt},
      {"01/13/2024", DateOrder::Dmy, std::nullopt},
      {"13/01/2024", DateOrder::Mdy, std::nullopt},
      {"01/01/1899", DateOrder::Dmy, std::nullopt},
      {"05/03/2024x", DateOrder::Dmy, std::nullopt},
      {"05/03/2024 tarde", DateOrder::Dmy, std::nullopt},
      {"5 Foo 2024", DateOrder::Dmy, std::nullopt},
      {"12,50", DateOrder::Dmy, std::nullopt},
      {"1.234,56", DateOrder::Dmy, std::nullopt},
      {"", DateOrder::Dmy, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseStatementDate(c.text, c.order), c.stored);
  }
}

TEST(StatementDateTest, EachDateSaysWhatItProvesAboutTheOrder) {
  // A number above 12 can only be the day, so 13/02 proves day first and 3/18 month first. With
  // both at 12 or below nothing is proven, and with both above it, as in 31/31, there is no date
  // at all.
  const std::pair<const char*, DateEvidence> cases[] = {
      {"13/02/2024", DateEvidence::DayFirst}, {"3/18/2016", DateEvidence::MonthFirst},
      {"05/03/2024", DateEvidence::Either},   {"12/12/2024", DateEvidence::Either},
      {"2024-02-13", DateEvidence::Fixed},    {"5 Jan 2024", DateEvidence::Fixed},
      {"31/31/2024", DateEvidence::None},     {"texto", DateEvidence::None},
  };
  for (const auto& [text, evidence] : cases) EXPECT_EQ(DateOrderEvidence(text), evidence) << text;
}

TEST(StatementTextTest, EncodingIsGuessedAndAWrongChoiceNamesTheLine) {
  const std::string latin = "Fecha;Concepto\n05/03/2024;Caf\xE9\n";
  EXPECT_EQ(GuessEncoding(latin), TextEncoding::Windows1252);
  EXPECT_EQ(GuessEncoding("\xEF\xBB\xBF" "Caf\xC3\xA9"), TextEncoding::Utf8);
  EXPECT_EQ(DecodeStatement(latin, TextEncoding::Windows1252).text, "Fecha;Concepto\n05/03/2024;Caf\xC3\xA9\n");
  EXPECT_EQ(DecodeStatement("\xEF\xBB\xBF" "a", TextEncoding::Utf8).text, "a");

  const DecodedText wrong = DecodeStatement(latin, TextEncoding::Utf8);
  ASSERT_TRUE(wrong.error);
  EXPECT_EQ(wrong.error->line, 2);
  EXPECT_EQ(wrong.error->message, "Línea 2: el texto no está en UTF-8; elija la codificación Windows-1252.");

  // The length is given because a string built from the bare literal would end at the first NUL.
  // Windows-1252 is chosen so that the refusal cannot come from broken UTF-8.
  const DecodedText binary = DecodeStatement(std::string("\x89PNG\r\n\x1A\n\0\0", 10), TextEncoding::Windows1252);
  ASSERT_TRUE(binary.error);
  EXPECT_NE(binary.error->message.find("no es de texto"), std::string::npos);
}

// The bytes of `text` in UTF-16 with its mark, as Excel's "Texto Unicode" saves them.
std::string Utf16(const std::u16string& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  // Works unit by unit, so a character beyond U+FFFF goes out as its two halves, and a lone half
  // can be written too, which a broken case below needs.
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Refused before as "no es de texto" for the NUL bytes of its ASCII letters.
TEST(StatementTextTest, Utf16WithItsMarkIsReadWhateverEncodingIsChosen) {
  const std::u16string text = u"Fecha\tConcepto\tImporte\r\n13/01/2026\tCaf\u00e9 \u20ac \U0001F600\t-12,50\r\n";
  const std::string utf8 = "Fecha\tConcepto\tImporte\r\n13/01/2026\tCaf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\t-12,50\r\n";
  // The mark at the start has to win over the chosen encoding in both byte orders.
  for (const bool little : {true, false})
    for (const TextEncoding chosen : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
      SCOPED_TRACE(std::string(little ? "LE " : "BE ") + (chosen == TextEncoding::Utf8 ? "utf-8" : "1252"));
      const DecodedText decoded = DecodeStatement(Utf16(text, little), chosen);
      EXPECT_FALSE(decoded.error);
      EXPECT_EQ(decoded.text, utf8);
    }

  const std::string file = Utf16(text, true);
  const StatementRead read = ReadCsv(file, GuessCsvLayout(file));
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0].date, "2026-01-13");
  EXPECT_EQ(read.rows[0].cents, -1250);
  EXPECT_EQ(read.rows[0].description, "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");

  struct Broken {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // The line in each message is one more than the line breaks before the bad unit. The NUL is
  // added as a character of its own because a string built from a literal would end at it.
  const Broken broken[] = {
      {"an odd last byte", Utf16(u"a\nb", true) + "x", "L\xC3\xADnea 2: el texto UTF-16 del archivo est\xC3\xA1 cortado o mal formado."},
      {"half of a pair", Utf16(u"a\nb\n\xD83D;c", true), "L\xC3\xADnea 3: el texto UTF-16 del archivo est\xC3\xA1 cortado o mal formado."},
      {"a NUL character", Utf16(std::u16string(u"a\n") + char16_t{0}, false),
       "L\xC3\xADnea 2: el archivo no es de texto, as\xC3\xAD que no es un extracto bancario."},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.what);
    const DecodedText decoded = DecodeStatement(b.bytes, TextEncoding::Utf8);
    ASSERT_TRUE(decoded.error);
    EXPECT_EQ(decoded.error->message, b.message);
  }
}

TEST(StatementTextTest, FilesAboveTheLimitAreNotRead) {
  TempDir dir;
  const std::string big = dir.path() + "/grande.csv";
  {
    // Writing one byte at the last position makes a file of 100 MB without writing the rest. The
    // block closes the stream, so the byte is on its way to the file before it is loaded.
    std::ofstream out(big, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(100u * 1024u * 1024u) - 1);
    out.put('\n');
  }
  const StatementBytes read = LoadStatementFile(big);
  ASSERT_TRUE(read.error);
  EXPECT_TRUE(read.bytes.empty());
  EXPECT_EQ(read.error->message,
            "El archivo es demasiado grande para ser un extracto bancario (ocupa más de 20 MB).");
  EXPECT_TRUE(LoadStatementFile(dir.path() + "/no-existe.csv").error);
  // A folder exists, so finding the path is not enough: it must give an error too.
  EXPECT_TRUE(LoadStatementFile(dir.path()).error);
}

}  // namespace
