#include "widgets/ui/date_field.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Typed texts use "/" for the field's separator.
QString WithSeparator(const char* text, QChar separator) {
  return QString::fromLatin1(text).replace('/', separator);
}

TEST(DateFieldTest, TypingKeepsOnlyWhatCanBecomeAValidDate) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"05032007", "05/03/2007"},
      {"05/03/2007", "05/03/2007"},
      {"05-03-2007", "05/03/2007"},
      {"32", "3"},
      {"00", "0"},
      {"3104", "31/0"},
      {"29021900", "29/02/190"},
      {"29022000", "29/02/2000"},
      {"01011899", "01/01/199"},  // 8 and the first 9 refused, the second 9 fits
      {"31129999", "31/12/999"},
      {"31129998", "31/12/9998"},
      {"0a5b", "05"},
      {"050320071", "05/03/2007"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CDateField field;
    QTest::keyClicks(&field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field.GetText(), WithSeparator(c.shown, field.Separator()));
  }
}

TEST(DateFieldTest, BackspaceShortensTheDate) {
  CDateField field;
  QTest::keyClicks(&field, "05032007");
  for (int i = 0; i < 5; ++i) QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.GetText(), WithSeparator("05/03", field.Separator()));
  EXPECT_LT(field.GetText().size(), 10);  // an incomplete date for the editor
}

TEST(DateFieldTest, SetTextTakesBothFormsOrEmpties) {
  struct Case {
    const char* given;
    const char* shown;
  };
  const Case cases[] = {
      {"05/03/2007", "05/03/2007"},
      {"05-03-2007", "05/03/2007"},
      {" 05-03-2007 ", "05/03/2007"},
      {"", ""},
      {"2007-03-05", ""},
      {"30/02/2007", ""},
      {"05/03", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    CDateField field;
    field.SetText("01/01/2000");
    field.SetText(QString::fromLatin1(c.given));
    EXPECT_EQ(field.GetText(), WithSeparator(c.shown, field.Separator()));
  }
}

TEST(DateFieldTest, SeparatorComesFromTheLocaleDateForm) {
  // Both locales the tests run under write dates with a slash.
  CDateField field;
  EXPECT_EQ(field.Separator(), QChar('/'));
}

}  // namespace
