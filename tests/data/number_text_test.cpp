// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "data/number_separators.h"
#include "data/number_text.h"

namespace {

const NumberSeparators kSpanish{",", "."};
const NumberSeparators kEnglish{".", ","};

// Puts the process's separators (and, where asked, the C library's numeric
// locale) back as they were, so no test leaks its settings into the next.
class SeparatorsRestored : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = CurrentSeparators();
    m_savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
  }
  void TearDown() override {
    SetCurrentSeparators(m_saved);
    std::setlocale(LC_NUMERIC, m_savedNumeric.c_str());
  }

 private:
  NumberSeparators m_saved;
  std::string m_savedNumeric;
};

struct NumberCase {
  double value;
  const char* amount;
  const char* factor;
};

// With "," and ".": the worked examples, then the edges around zero, 1000 and
// 1000000, rounding across a boundary, and negative values of every size.
constexpr NumberCase kSpanishCases[] = {
    {5, "    5,00", "  5,0000"},
    {12.5, "   12,50", " 12,5000"},
    {1000, " 1.000,00", "1.000,0000"},
    {1234.5678, " 1.234,57", "1.234,5678"},
    {99999.99, "99.999,99", "99.999,9900"},
    {1234567.891, "1.234.567,89", "1.234.567,8910"},
    {1234567890.5, "1234.567.890,50", "1234.567.890,5000"},
    {999.996, " 1000,00", "999,9960"},
    {-1234.5, "-1234,50", "-1234,5000"},
    {-5, "   -5,00", " -5,0000"},
    {0, "    0,00", "  0,0000"},
    {0.004, "    0,00", "  0,0040"},
    {-0.004, "   -0,00", " -0,0040"},
    // Factors show at least four decimals and up to ten, as many as they have.
    {0.0061234, "    0,01", "0,0061234"},
    {1234.5678901234, " 1.234,57", "1.234,5678901234"},
    {0.00000000004, "    0,00", "  0,0000"},
    {999.99, "  999,99", "999,9900"},
    {999.99999, " 1000,00", "999,99999"},  // a factor keeps the decimals it has
    {1000000, "1.000.000,00", "1.000.000,0000"},
    {999999.999, "1000.000,00", "999.999,9990"},  // rounds up to a million but x < 1000000
    {-1234567, "-1234567,00", "-1234567,0000"},
    {-1000000000, "-1000000000,00", "-1000000000,0000"},
    {12345678901234.0, "12345678.901.234,00", "12345678.901.234,0000"},
};

TEST(FormatNumberTest, SpanishSeparatorsGiveTheWorkedExamples) {
  for (const NumberCase& c : kSpanishCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatAmount(c.value, kSpanish), c.amount);
    EXPECT_EQ(FormatFactor(c.value, kSpanish), c.factor);
  }
}

struct SeparatorCase {
  const char* label;
  NumberSeparators separators;
  double value;
  const char* amount;
  const char* factor;
};

const SeparatorCase kSeparatorCases[] = {
    {"English", kEnglish, 1234.5, " 1,234.50", "1,234.5000"},
    {"English millions", kEnglish, 1234567.891, "1,234,567.89", "1,234,567.8910"},
    // A decimal point that is already "." is left as it is; no thousands
    // separator means the text keeps its printed length.
    {"point, no thousands", {".", ""}, 1234567.891, "1234567.89", "1234567.8910"},
    {"point, no thousands, small", {".", ""}, 5, "    5.00", "  5.0000"},
    {"comma, no thousands", {",", ""}, 1000, " 1000,00", "1000,0000"},
    // Separators of more than one byte (U+066B, U+202F) still go before the
    // last three and six digits of the integer part.
    {"multi-byte", {"\u066B", "\u202F"}, 1234567.5, "1\u202F234\u202F567\u066B50", "1\u202F234\u202F567\u066B5000"},
    {"multi-byte thousands only", {",", "\u202F"}, 1234.5, " 1\u202F234,50", "1\u202F234,5000"},
};

TEST(FormatNumberTest, OtherSeparators) {
  for (const SeparatorCase& c : kSeparatorCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FormatAmount(c.value, c.separators), c.amount);
    EXPECT_EQ(FormatFactor(c.value, c.separators), c.factor);
  }
}

// Amounts outside the lists are written as the locale writes them: negative
// ones grouped too, no padding, and no "-0,00".
TEST(FormatGroupedAmountTest, GroupsNegativeAmountsToo) {
  const struct {
    double value;
    NumberSeparators separators;
    const char* text;
  } cases[] = {
      {-1234.56, {",", "."}, "-1.234,56"},
      {1234.56, {",", "."}, "1.234,56"},
      {-1234567.891, {",", "."}, "-1.234.567,89"},
      {-1000000000.0, {",", "."}, "-1.000.000.000,00"},
      {999.995, {",", "."}, "1.000,00"},  // grouped as rounded
      {-999.99, {",", "."}, "-999,99"},
      {0.0, {",", "."}, "0,00"},
      {-0.004, {",", "."}, "0,00"},
      {-0.005, {",", "."}, "-0,01"},
      {12.5, {",", "."}, "12,50"},
      {-1234.5, {".", ","}, "-1,234.50"},
      {-1234.5, {",", ""}, "-1234,50"},
      {-1234567.0, {",", "\u202F"}, "-1\u202F234\u202F567,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatGroupedAmount(c.value, c.separators), c.text);
  }
}

// Counts in sentences group every three digits, as the lists' amounts do.
TEST(FormatCountTest, GroupsEveryThreeDigits) {
  const struct {
    std::int64_t count;
    NumberSeparators separators;
    const char* text;
  } cases[] = {
      {0, {",", "."}, "0"},
      {999, {",", "."}, "999"},
      {1000, {",", "."}, "1.000"},
      {8162, {",", "."}, "8.162"},
      {1234567, {",", "."}, "1.234.567"},
      {-1234, {",", "."}, "-1.234"},
      {-123, {",", "."}, "-123"},
      {8162, {".", ","}, "8,162"},
      {8162, {".", ""}, "8162"},
      {1234567, {",", "\u202F"}, "1\u202F234\u202F567"},
      {INT64_MIN, {",", "."}, "-9.223.372.036.854.775.808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(FormatCount(c.count, c.separators), c.text);
  }
}

TEST_F(SeparatorsRestored, OneArgumentFormsUseTheCurrentSeparators) {
  SetCurrentSeparators(kSpanish);
  EXPECT_EQ(FormatAmount(1234567.891), "1.234.567,89");
  EXPECT_EQ(FormatFactor(12.5), " 12,5000");
  SetCurrentSeparators(kEnglish);
  EXPECT_EQ(FormatAmount(1234.5), " 1,234.50");
  EXPECT_EQ(FormatFactor(1000), "1,000.0000");
}

struct LiteralCase {
  double value;
  const char* amount;
  const char* factor;
  double amountStored;
  double factorStored;
};

// What goes into SQL must carry a point and the database keeps the rounded
// value that the text denotes (2.675 is just below 2.675 in binary).
constexpr LiteralCase kLiteralCases[] = {
    {1234.5, " 1234.50", "1234.5000", 1234.5, 1234.5},
    {0.5, "    0.50", "  0.5000", 0.5, 0.5},
    {-5, "   -5.00", " -5.0000", -5, -5},
    {2.675, "    2.67", "  2.6750", 2.67, 2.675},
    {1.23456, "    1.23", " 1.23456", 1.23, 1.2346},
    {123456789.125, "123456789.12", "123456789.1250", 123456789.12, 123456789.125},
    {0.00004, "    0.00", " 0.00004", 0.0, 0.0},
    {0.0061234, "    0.01", "0.0061234", 0.01, 0.0061},
};

TEST_F(SeparatorsRestored, LiteralsKeepAPointUnderASpanishCLocale) {
  // The test main already takes the environment's locale; force a Spanish one
  // as well so the case is real under LC_ALL=C too.
  if (std::setlocale(LC_NUMERIC, "es_ES.UTF-8") == nullptr) GTEST_SKIP() << "es_ES.UTF-8 not installed";
  SetCurrentSeparators(kSpanish);
  for (const LiteralCase& c : kLiteralCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(AmountLiteral(c.value), c.amount);
    EXPECT_EQ(FactorLiteral(c.value), c.factor);
    EXPECT_DOUBLE_EQ(RoundedAsLiteral(c.value, 2), c.amountStored);
    EXPECT_DOUBLE_EQ(RoundedAsLiteral(c.value, 4), c.factorStored);
    // The literal must read back as the same number in C's own parser.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_DOUBLE_EQ(std::strtod(AmountLiteral(c.value).c_str(), nullptr), c.amountStored);
    std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
  }
}

struct LocaleCase {
  const char* locale;
  const char* decimal;
  const char* thousands;
};

constexpr LocaleCase kLocaleCases[] = {
    {"es_ES.UTF-8", ",", "."},
    {"en_US.UTF-8", ".", ","},
    {"C", ".", ""},
    {"C.UTF-8", ".", ""},
    {"xx_NOWHERE.UTF-8", ".", ""},
};

TEST(SeparatorsOfLocaleTest, ReadsTheNamedLocaleOnly) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  for (const LocaleCase& c : kLocaleCases) {
    SCOPED_TRACE(c.locale);
    const NumberSeparators separators = SeparatorsOfLocale(c.locale);
    EXPECT_EQ(separators.decimal, c.decimal);
    EXPECT_EQ(separators.thousands, c.thousands);
  }
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

struct FirstCharacterCase {
  const char* text;
  const char* first;
};

constexpr FirstCharacterCase kFirstCharacterCases[] = {
    {"", ""},
    {",", ","},
    {".,", "."},
    {"\u00A0x", "\u00A0"},          // two bytes
    {"\u202F\u202F", "\u202F"},     // three bytes
    {"\U0001F600.", "\U0001F600"},  // four bytes
    {"\xE2\x80", "\xE2\x80"},       // cut short: what is there
};

TEST(FirstCharacterTest, TakesACharacterNotAByte) {
  for (const FirstCharacterCase& c : kFirstCharacterCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FirstCharacter(c.text), c.first);
  }
}

// Sets or clears the three variables the numeric locale comes from, and puts
// them back afterwards.
class LocaleEnvironment : public SeparatorsRestored {
 protected:
  void SetUp() override {
    SeparatorsRestored::SetUp();
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      m_saved.emplace_back(value != nullptr, value != nullptr ? value : "");
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], m_saved[i].first ? m_saved[i].second.c_str() : nullptr);
    SeparatorsRestored::TearDown();
  }
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

 private:
  std::vector<std::pair<bool, std::string>> m_saved;
};

struct EnvironmentCase {
  const char* lcAll;
  const char* lcNumeric;
  const char* lang;
  const char* decimal;
  const char* thousands;
};

// LC_ALL wins over LC_NUMERIC, which wins over LANG; empty values don't count.
constexpr EnvironmentCase kEnvironmentCases[] = {
    {"es_ES.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ",", "."},
    {nullptr, "es_ES.UTF-8", "en_US.UTF-8", ",", "."},
    {nullptr, "en_US.UTF-8", "es_ES.UTF-8", ".", ","},
    {"", "", "es_ES.UTF-8", ",", "."},
    {nullptr, nullptr, nullptr, ".", ""},
};

TEST_F(LocaleEnvironment, ReadLocaleSeparatorsFollowsTheEnvironmentAndSetsTheCurrentOnes) {
  for (const EnvironmentCase& c : kEnvironmentCases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lcNumeric ? c.lcNumeric : "-") + " / " +
                 (c.lang ? c.lang : "-"));
    Set("LC_ALL", c.lcAll);
    Set("LC_NUMERIC", c.lcNumeric);
    Set("LANG", c.lang);
    SetCurrentSeparators({"?", "?"});
    const NumberSeparators read = ReadLocaleSeparators();
    EXPECT_EQ(read.decimal, c.decimal);
    EXPECT_EQ(read.thousands, c.thousands);
    EXPECT_EQ(CurrentSeparators().decimal, c.decimal);
    EXPECT_EQ(CurrentSeparators().thousands, c.thousands);
  }
}

}  // namespace
