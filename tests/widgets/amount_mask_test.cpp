#include "widgets/amount_mask.h"

#include <gtest/gtest.h>

namespace {

const AmountSyntax kSpanish{",", ".", 2};
const AmountSyntax kPlain{".", "", 2};

TEST(AmountMaskTest, TypedTextsAcceptedOrRefused) {
  struct Case {
    const char* text;
    const AmountSyntax* syntax;
    bool accepted;
  };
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
      {"1,234", &kSpanish, false},          // three decimals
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
  const AmountSyntax whole{",", ".", 0};
  EXPECT_TRUE(amount_mask::IsAcceptableInput("1.234", whole));
  EXPECT_FALSE(amount_mask::IsAcceptableInput("12,", whole));
  const AmountSyntax factor{",", ".", 4};
  EXPECT_TRUE(amount_mask::IsAcceptableInput("0,0001", factor));
  EXPECT_FALSE(amount_mask::IsAcceptableInput("0,00001", factor));
}

TEST(AmountMaskTest, ValuesOfTexts) {
  struct Case {
    const char* text;
    const AmountSyntax* syntax;
    std::optional<double> value;
  };
  const Case cases[] = {
      {" 1.234,50", &kSpanish, 1234.5},
      {"   -5,00", &kSpanish, -5.0},
      {"1.234.567,891", &kSpanish, 1234567.891},  // any number of decimals when reading
      {"12,", &kSpanish, 12.0},
      {",5", &kSpanish, 0.5},
      {"-,5", &kSpanish, -0.5},
      {"0", &kSpanish, 0.0},
      {"", &kSpanish, std::nullopt},
      {"-", &kSpanish, std::nullopt},
      {",", &kSpanish, std::nullopt},
      {"1234567890,50", &kSpanish, std::nullopt},
      {"1,234.50", &kPlain, std::nullopt},
      {" 1234.50", &kPlain, 1234.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = amount_mask::ParseAmount(c.text, *c.syntax);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) EXPECT_DOUBLE_EQ(*value, *c.value);
  }
}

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
