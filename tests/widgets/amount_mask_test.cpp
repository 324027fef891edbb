// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/amount_mask.h"

#include <gtest/gtest.h>

namespace {

// Checks the text functions behind an amount field: whether a text may stand while it is typed,
// what number it gives, what a paste keeps, how a refusal is explained and how a value is written
// back. An AmountSyntax carries the decimal separator, the thousands separator and the number of
// decimals, and most of the functions take it with the text. The tests walk tables of cases and
// name the running one with SCOPED_TRACE. Syntaxes are written by hand where the rules are tested
// and asked from the system where locales matter, so those tests need the named locales installed.
const AmountSyntax kSpanish{",", ".", 2};
const AmountSyntax kPlain{".", "", 2};
// A count of -1 lifts the limit on decimals: "1.234.567,891" has a value under this syntax and
// none under kSpanish, which stops at two.
const AmountSyntax kAnyDecimals{",", ".", -1};

// Acceptable means only that the text may stay in the field, not that it is a number: "-" and
// "1,234" pass here, yet ParseAmount gives neither a value under kSpanish.
TEST(AmountMaskTest, TypedTextsAcceptedOrRefused) {
  struct Case {
    const char* text;
    const AmountSyntax* syntax;
    bool accepted;
  };
  // The euro sign and the "5" are separate literals because a hex escape takes every hex digit
  // that follows it; joined, the 5 would become part of the last escape.
  const Case cases[] = {
      {"", &kSpanish, true},
      {"-", &kSpanish, true},
      {"12,", &kSpanish, true},
      {",5", &kSpanish, true},
      {"1.234,50", &kSpanish, true},
      {"   1.234,50", &kSpanish, true},
      {"-1234,5", &kSpanish, true},
      {"123456789,99", &kSpanish, true},
      {"1234567890", &kSpanish, false},     // ten integer digits
      {"123.456.789.0", &kSpanish, false},  // ten, separators not counted
      {"1,234", &kSpanish, true},           // three decimals: shown and marked, never cut
      {"1,234.5", &kSpanish, true},         // typed the English way: every digit stays
      {"1,2.", &kSpanish, true},
      {"1,.2", &kSpanish, false},           // but a separator needs a digit before it
      {"1,2,3", &kSpanish, false},
      {"--1", &kSpanish, false},
      {"1-", &kSpanish, false},
      {".5", &kSpanish, false},  // a thousands separator needs a digit before it
      {"1..2", &kSpanish, false},
      {"1.,5", &kSpanish, false},
      {"12a", &kSpanish, false},
      {"1 2", &kSpanish, false},
      {"\xE2\x82\xAC" "5", &kSpanish, false},  // no currency symbol
      {"1234.5", &kPlain, true},
      {"1,234.5", &kPlain, false},  // no thousands separator in this locale
      {"1234,5", &kPlain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(amount_mask::IsAcceptableInput(c.text, *c.syntax), c.accepted);
  }
  // With no decimals allowed the decimal separator itself is refused, so "12," fails here though
  // it passes with two. Grouping is unaffected.
  const AmountSyntax whole{",", ".", 0};
  EXPECT_TRUE(amount_mask::IsAcceptableInput("1.234", whole));
  EXPECT_FALSE(amount_mask::IsAcceptableInput("12,", whole));
  // The fifth decimal makes the text Incomplete, not Refused: the digit stays visible and the text
  // just has no value.
  const AmountSyntax factor{",", ".", 4};
  EXPECT_TRUE(amount_mask::IsAcceptableInput("0,0001", factor));
  EXPECT_EQ(amount_mask::ClassifyInput("0,00001", factor), amount_mask::InputState::Incomplete);
}

// A text is read whole or not at all. "12," and ",5" lack one side and still give 12 and 0.5, but
// "0.005" gives nothing: the point can only group thousands, and a lone zero does not lead a
// group.
TEST(AmountMaskTest, ValuesOfTexts) {
  struct Case {
    const char* text;
    const AmountSyntax* syntax;
    std::optional<double> value;
  };
  const Case cases[] = {
      {" 1.234,50", &kSpanish, 1234.5},
      {"   -5,00", &kSpanish, -5.0},
      {"1.234.567,891", &kSpanish, std::nullopt},  // a decimal too many: no value, nothing rounded
      {"1.234.567,891", &kAnyDecimals, 1234567.891},
      {"12,", &kSpanish, 12.0},
      {",5", &kSpanish, 0.5},
      {"-,5", &kSpanish, -0.5},
      {"0", &kSpanish, 0.0},
      {"", &kSpanish, std::nullopt},
      {"-", &kSpanish, std::nullopt},
      {",", &kSpanish, std::nullopt},
      {"1234567890,50", &kSpanish, std::nullopt},
      {"12.50", &kSpanish, std::nullopt},  // the point only groups thousands
      {"1.2.3,45", &kSpanish, std::nullopt},
      {"0.005", &kSpanish, std::nullopt},
      {"1,234.50", &kPlain, std::nullopt},
      {" 1234.50", &kPlain, 1234.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = amount_mask::ParseAmount(c.text, *c.syntax);
    // Presence is compared first, so that no value stays distinct from zero: "0" gives 0.0 while
    // "" gives nothing. ASSERT leaves the test on a mismatch, before an empty optional could be
    // dereferenced below.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      // Amounts such as 1234567.891 have no exact binary form, so the comparison allows the few
      // last-place units of EXPECT_DOUBLE_EQ.
      EXPECT_DOUBLE_EQ(*value, *c.value);
    }
  }
}

// What the one text typed under each of five locales stands for. es_ES groups
// with ".", en_US with ",", C not at all, de_CH with "’" and fr_FR with a narrow
// no-break space; a text is read only as the number it shows there.
struct Reading {
  enum Kind { kRefused, kIncomplete, kValue } kind;
  // Compared only for kValue; the other two kinds leave it at 0.
  double value = 0;
};
constexpr Reading kRef{Reading::kRefused};
constexpr Reading kInc{Reading::kIncomplete};
constexpr Reading V(double value) { return {Reading::kValue, value}; }

TEST(AmountMaskTest, EachTextIsReadAsItShowsUnderFiveLocales) {
  // The order must stay that of the columns es, en, c, ch, fr in Case, because the loop pairs
  // locale and expectation by index.
  const char* const locales[] = {"es_ES.UTF-8", "en_US.UTF-8", "C.UTF-8", "de_CH.UTF-8", "fr_FR.UTF-8"};
  struct Case {
    const char* text;
    int decimals;
    Reading es, en, c, ch, fr;
  };
  const Case cases[] = {
      {"12.50", 2, kInc, V(12.5), V(12.5), V(12.5), kRef},  // Spain: not 1250
      {"12,50", 2, V(12.5), kInc, kRef, kRef, V(12.5)},
      {"1.234,56", 2, V(1234.56), kInc, kRef, kRef, kRef},
      {"1,234.56", 2, kInc, V(1234.56), kRef, kRef, kRef},  // Spain: shown whole, marked
      {"1.2.3,45", 2, kInc, kRef, kRef, kRef, kRef},  // not 123,45
      {"1.23", 2, kInc, V(1.23), V(1.23), V(1.23), kRef},
      {"1234.567", 2, kInc, kInc, kInc, kInc, kRef},  // a third decimal stands, marked
      {"01.234", 2, kInc, kInc, kInc, kInc, kRef},
      {"12.345.678,9", 2, V(12345678.9), kRef, kRef, kRef, kRef},
      {"-1.234,5", 2, V(-1234.5), kInc, kRef, kRef, kRef},
      {"1.", 2, kInc, V(1), V(1), V(1), kRef},
      {",5", 2, V(0.5), kRef, kRef, kRef, V(0.5)},
      {"1’234.50", 2, kRef, kRef, kRef, V(1234.5), kRef},
      {"1'234.50", 2, kRef, kRef, kRef, V(1234.5), kRef},  // the keyboard's apostrophe
      {"1'23.50", 2, kRef, kRef, kRef, kInc, kRef},
      {"1 234,50", 2, kRef, kRef, kRef, kRef, V(1234.5)},
      {"1 234,50", 2, kRef, kRef, kRef, kRef, V(1234.5)},  // the keyboard's space
      {"1 234,50", 2, kRef, kRef, kRef, kRef, V(1234.5)},
      {"  12", 2, V(12), V(12), V(12), V(12), V(12)},
      {"", 2, kInc, kInc, kInc, kInc, kInc},
      {"-", 2, kInc, kInc, kInc, kInc, kInc},
      {"12a", 2, kRef, kRef, kRef, kRef, kRef},
      {"0.00004", 4, kInc, kInc, kInc, kInc, kRef},  // not 4
      {"0,00004", 4, kInc, kInc, kRef, kRef, kInc},
      {"12,345", 2, kInc, V(12345), kRef, kRef, kInc},  // Spain: not 12,34
      {"1.5", 4, kInc, V(1.5), V(1.5), V(1.5), kRef},  // not 15
      {"0,0001", 4, V(0.0001), kInc, kRef, kRef, V(0.0001)},
  };
  for (const Case& c : cases) {
    const Reading expected[] = {c.es, c.en, c.c, c.ch, c.fr};
    for (size_t i = 0; i < std::size(locales); ++i) {
      SCOPED_TRACE(std::string(c.text) + " under " + locales[i]);
      AmountSyntax syntax = amount_mask::MonetarySyntaxOfLocale(locales[i]);
      // The case's count replaces the locale's own. "0,0001" has a value under es_ES only because
      // its row asks for four decimals; with two it would be Incomplete.
      syntax.decimals = c.decimals;
      const amount_mask::InputState state = amount_mask::ClassifyInput(c.text, syntax);
      const std::optional<double> value = amount_mask::ParseAmount(c.text, syntax);
      switch (expected[i].kind) {
        case Reading::kRefused:
          // Only the state is checked, since a refused text may still be readable: "-5" in a field
          // without minus is Refused when typed, yet ParseAmount returns -5.
          EXPECT_EQ(state, amount_mask::InputState::Refused);
          break;
        case Reading::kIncomplete:
          EXPECT_EQ(state, amount_mask::InputState::Incomplete);
          // An Incomplete text must not yield a best guess. "12.50" under es_ES could otherwise be
          // saved as 1250 or 12.5 without the user noticing.
          EXPECT_FALSE(value.has_value());
          break;
        case Reading::kValue:
          EXPECT_EQ(state, amount_mask::InputState::Readable);
          ASSERT_TRUE(value.has_value());
          EXPECT_DOUBLE_EQ(*value, expected[i].value);
          break;
      }
    }
  }
}

// What a paste leaves of an amount copied from a bank's page or a receipt.
TEST(AmountMaskTest, APastedAmountLosesItsCurrencyAndBlanks) {
  const struct {
    const char* pasted;
    const char* kept;
  } cases[] = {
      {"45,90 €", "45,90"},
      {"-1.234,56 EUR", "-1.234,56"},
      {"EUR 12,00", "12,00"},
      {"\u20AC\u00A012,50", "12,50"},
      {"$1,234.56", "1,234.56"},
      {"+ 7,5 £", "7,5"},
      {" 1 234,56\t", "1234,56"},
      {"12 euros", "12euros"},  // no currency code: left for the field to refuse
      {"1e5", "1e5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    // The cleaning takes no syntax and so judges no number: separators stay as they were copied, a
    // leading plus goes, and "1e5" comes through whole for the later check to refuse.
    EXPECT_EQ(amount_mask::CleanPastedAmount(c.pasted), c.kept);
  }
}

// The two reasons for having no value are told apart: "12,345" breaks the limit of decimals and
// gets the message about the limit, while "12.50" misuses the point and gets the one about
// separators. A limit of one has its own singular wording.
TEST(AmountMaskTest, ADecimalTooManyIsSaidAsSuch) {
  EXPECT_TRUE(amount_mask::HasTooManyDecimals("12,345", kSpanish));
  EXPECT_FALSE(amount_mask::HasTooManyDecimals("12,34", kSpanish));
  EXPECT_EQ(amount_mask::WhyNoNumber("12,345", kSpanish), "lleva como mucho 2 decimales; nada se redondea");
  EXPECT_EQ(amount_mask::WhyNoNumber("12.50", kSpanish),
            "no es un número: los decimales van tras «,» y «.» solo separa grupos de tres cifras, como en 1.234,56");
  EXPECT_EQ(amount_mask::WhyNoNumber("1,55", AmountSyntax{",", ".", 1}), "lleva como mucho un decimal; nada se redondea");
}

TEST(AmountMaskTest, AFieldWithoutMinusRefusesItAsTypedButReadsIt) {
  // The last member, false here, bars a typed minus. Syntaxes that leave it out accept one, as "-"
  // under kSpanish shows.
  AmountSyntax factor{",", ".", 4, false};
  EXPECT_EQ(amount_mask::ClassifyInput("-", factor), amount_mask::InputState::Refused);
  EXPECT_EQ(amount_mask::ClassifyInput("-5", factor), amount_mask::InputState::Refused);
  // An old file's negative factor is shown as it is, so the check can name it.
  EXPECT_EQ(amount_mask::ParseAmount("-5,0000", factor), -5.0);
}

// The example in the hint is written with the syntax's own separators. A space is named in words,
// as it could not be seen between the quotation marks, and an empty thousands separator changes
// the sentence as well as the example.
TEST(AmountMaskTest, WritingHintShowsTheSeparators) {
  EXPECT_EQ(amount_mask::WritingHint({",", ".", 2}),
            "los decimales van tras «,» y «.» solo separa grupos de tres cifras, como en 1.234,56");
  EXPECT_EQ(amount_mask::WritingHint({".", "", 2}), "los decimales van tras «.», sin separar los miles, como en 1234.56");
  EXPECT_EQ(amount_mask::WritingHint({",", " ", 2}),
            "los decimales van tras «,» y el espacio solo separa grupos de tres cifras, como en 1 234,56");
}

// Writing rounds to the set decimals, where parsing refuses to. Rounding comes before grouping and
// sign: 999.999 carries into a new group as "1.000,00", and -0.001 becomes "0,00" with no minus
// left over.
TEST(AmountMaskTest, FieldTextOfValues) {
  struct Case {
    double value;
    AmountSyntax syntax;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, kSpanish, "1.234,50"},
      {123456789.126, kSpanish, "123.456.789,13"},
      {-1234567.0, kSpanish, "-1.234.567,00"},
      {0.0, kSpanish, "0,00"},
      {-0.001, kSpanish, "0,00"},
      {999.999, kSpanish, "1.000,00"},
      {1234.5, kPlain, "1234.50"},
      {2.0, AmountSyntax{",", ".", 4}, "2,0000"},
      {7.6, AmountSyntax{",", ".", 0}, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(amount_mask::FormatForField(c.value, c.syntax), c.text);
  }
}

// Separators are strings and not single characters because the Swiss apostrophe and the French
// space take several bytes in UTF-8. A name the system does not know gives the same result as C: a
// point, no grouping and two decimals.
TEST(AmountMaskTest, MonetarySyntaxOfLocales) {
  struct Case {
    const char* locale;
    const char* decimal;
    const char* thousands;
    int decimals;
  };
  const Case cases[] = {
      {"es_ES.UTF-8", ",", ".", 2},
      {"en_US.UTF-8", ".", ",", 2},
      {"C.UTF-8", ".", "", 2},  // no monetary point and no currency digits in C
      {"de_CH.UTF-8", ".", "’", 2},
      {"fr_FR.UTF-8", ",", " ", 2},
      {"no_SUCH.locale", ".", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const AmountSyntax syntax = amount_mask::MonetarySyntaxOfLocale(c.locale);
    EXPECT_EQ(syntax.decimal, c.decimal);
    EXPECT_EQ(syntax.thousands, c.thousands);
    EXPECT_EQ(syntax.decimals, c.decimals);
  }
}

}  // namespace
