// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/amount_field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "data/number_separators.h"
#include "data/number_text.h"
#include "support/ui/scoped_locale.h"
#include "widgets/ui/field_mark.h"

namespace {

// Tests write amounts with "D" for the field's decimal separator and "T" for its
// thousands separator, so they hold under every locale.
class AmountFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = CurrentSeparators();
    SetCurrentSeparators(NumberSeparators{",", "."});
  }
  void TearDown() override { SetCurrentSeparators(saved); }

  static QString Local(const char* text, const AmountSyntax& syntax) {
    QString result;
    for (const char* p = text; *p != '\0'; ++p) {
      if (*p == 'D') {
        result += QString::fromStdString(syntax.decimal);
      } else if (*p == 'T') {
        result += QString::fromStdString(syntax.thousands);
      } else {
        result += QChar::fromLatin1(*p);
      }
    }
    return result;
  }

  NumberSeparators saved;
};

TEST_F(AmountFieldTest, TypingAcceptsAndRefusesKeys) {
  struct Case {
    int decimals;
    const char* typed;
    const char* shown;
    double value;
  };
  const Case cases[] = {
      {2, "1234D5", "1234D5", 1234.5},
      {2, "-12D25", "-12D25", -12.25},
      {2, "123456789D12", "123456789D12", 123456789.12},
      {2, "1234567890", "123456789", 123456789},
      {2, "1D234", "1D234", 0},  // a third decimal stays, and the field has no value
      {2, "12a", "12", 12},
      {2, "--5", "-5", -5},
      {2, "5-", "5", 5},
      {2, "D5", "D5", 0.5},
      {2, "1T234D50", "1T234D50", 1234.5},
      {0, "12D3", "123", 123},
      {4, "0D00015", "0D00015", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CAmountField field;
    field.SetDecimalPlaces(c.decimals);
    if (QString(c.typed).contains('T') && field.Syntax().thousands.empty()) continue;
    QTest::keyClicks(&field, Local(c.typed, field.Syntax()));
    EXPECT_EQ(field.GetText(), Local(c.shown, field.Syntax()));
    EXPECT_DOUBLE_EQ(field.GetValue(), c.value);
  }
}

TEST_F(AmountFieldTest, SetTextTakesTheListsAmountText) {
  struct Case {
    const char* given;
    double value;
    bool empty;
  };
  const Case cases[] = {
      {" 1.234,50", 1234.5, false},
      {"    5,00", 5, false},
      {"   -5,00", -5, false},
      {"99.999,99", 99999.99, false},
      {"1.234.567,89", 1234567.89, false},
      {"", 0, true},
      {"abc", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    CAmountField field;
    field.SetText(QString::fromUtf8(c.given));
    EXPECT_DOUBLE_EQ(field.GetValue(), c.value);
    EXPECT_EQ(field.GetText().isEmpty(), c.empty);
  }
}

// The lists print amounts with the number separators; the field shows the
// monetary ones. Where the two differ the list's text must keep its value.
TEST_F(AmountFieldTest, SetTextReadsTheListsSeparatorsWhenTheMonetaryOnesDiffer) {
  struct Case {
    double value;
  };
  const Case cases[] = {{12.5}, {-5}, {1234.5}, {1234567.89}, {0.25}};
  CAmountField probe;
  // Number separators that swap the field's monetary decimal separator.
  const NumberSeparators swapped =
      probe.Syntax().decimal == "," ? NumberSeparators{".", ","} : NumberSeparators{",", "."};
  SetCurrentSeparators(swapped);
  for (const Case& c : cases) {
    const std::string listText = FormatAmount(c.value);
    SCOPED_TRACE(listText);
    CAmountField field;
    field.SetText(QString::fromStdString(listText));
    EXPECT_DOUBLE_EQ(field.GetValue(), c.value);
  }
}

TEST_F(AmountFieldTest, ShowsValuesGroupedWithTheSetDecimals) {
  CAmountField field;
  EXPECT_EQ(field.GetDecimalPlaces(), 2);  // both test locales give 2 currency digits
  field.SetValue(1234.5);
  const AmountSyntax& syntax = field.Syntax();
  EXPECT_EQ(field.GetText(), Local("1T234D50", syntax));

  // Changing the decimals redraws the text that is there.
  field.SetDecimalPlaces(4);
  EXPECT_EQ(field.GetText(), Local("1T234D5000", syntax));
  field.SetValue(0.0001);
  EXPECT_DOUBLE_EQ(field.GetValue(), 0.0001);

  field.clear();
  field.SetDecimalPlaces(2);
  EXPECT_TRUE(field.GetText().isEmpty());
  EXPECT_EQ(field.GetValue(), 0.0);
}

// "12.50" where the point groups thousands may stand while typed (it may
// become 12.500), but it holds no value and the field shows that it is none.
TEST_F(AmountFieldTest, TextThatIsNoNumberIsMarkedAndHoldsNoValue) {
  const ScopedLocale spanish("es_ES.UTF-8");
  CAmountField field;
  struct Step {
    const char* typed;
    bool marked;
    std::optional<double> value;
  };
  const Step steps[] = {
      {"12", false, 12.0}, {".", true, std::nullopt}, {"5", true, std::nullopt},
      {"0", true, std::nullopt}, {"0", false, 12500.0},
  };
  for (const Step& step : steps) {
    QTest::keyClicks(&field, step.typed);
    SCOPED_TRACE(field.GetText().toStdString());
    EXPECT_EQ(IsFieldMarked(&field), step.marked);
    EXPECT_EQ(field.Value(), step.value);
    EXPECT_EQ(field.toolTip().isEmpty(), !step.marked);
  }
  field.clear();
  EXPECT_FALSE(IsFieldMarked(&field));
}

// What people type and paste under Spanish separators: no digit is ever cut.
TEST_F(AmountFieldTest, NoTypedDigitIsCutAndAPastedAmountLosesItsCurrency) {
  const ScopedLocale spanish("es_ES.UTF-8");
  const struct {
    const char* text;
    bool pasted;
    const char* shown;
    std::optional<double> value;
    const char* tip;
  } cases[] = {
      {"1,234.56", false, "1,234.56", std::nullopt, "No es un número"},
      {"12,345", false, "12,345", std::nullopt, "Lleva como mucho 2 decimales; nada se redondea."},
      {"45,90 €", true, "45,90", 45.9, ""},
      {"-1.234,56 EUR", true, "-1.234,56", -1234.56, ""},
      {"Total: 3", true, "", std::nullopt, ""},  // no amount: the paste is refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CAmountField field;
    if (c.pasted) {
      QApplication::clipboard()->setText(QString::fromUtf8(c.text));
      field.paste();
    } else {
      QTest::keyClicks(&field, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(field.GetText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(field.Value(), c.value);
    EXPECT_EQ(IsFieldMarked(&field), *c.tip != '\0');
    if (*c.tip != '\0') {
      EXPECT_TRUE(field.toolTip().startsWith(QString::fromUtf8(c.tip))) << field.toolTip().toStdString();
    }
  }
}

TEST_F(AmountFieldTest, KeypadDecimalKeyTypesTheDecimalSeparator) {
  CAmountField field;
  QTest::keyClicks(&field, "12");
  QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier);
  QTest::keyClicks(&field, "5");
  EXPECT_EQ(field.GetText(), Local("12D5", field.Syntax()));
  EXPECT_DOUBLE_EQ(field.GetValue(), 12.5);
}

}  // namespace
