// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/date_field.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "support/ui/scoped_locale.h"
#include "widgets/ui/field_mark.h"

namespace {

// Typed texts use "/" for the field's separator.
QString WithSeparator(const char* text, QChar separator) {
  return QString::fromLatin1(text).replace('/', separator);
}

TEST(DateFieldTest, TypingShowsTheDateAndMarksWhatIsNoneYet) {
  struct Case {
    const char* typed;
    const char* shown;
    bool marked;
  };
  const Case cases[] = {
      {"05032007", "05/03/2007", false},
      {"05/03/2007", "05/03/2007", false},
      {"05-03-2007", "05/03/2007", false},
      {"1/3/2024", "01/03/2024", false},
      {"5.3.2024", "05/03/2024", false},
      {"0503", "05/03", true},
      {"32", "32", true},
      {"3104", "31/04", true},
      {"29022023", "29/02/2023", true},
      {"0a5b", "05", true},
      {"050320071", "05/03/2007", false},
      // Year first, as files write it: shown as typed, marked, until whole.
      {"2026-01-03", "03/01/2026", false},
      {"2026-01", "2026-01", true},
      {"2026-1-3\r", "03/01/2026", false},  // Enter reads what is there
      {"2026-13-01", "2026-13-01", true},
      {"2026-01-0x", "2026-01-0", true},
      {"3/1/26", "03/01/26", true},  // a year of two digits stays incomplete
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CDateField field;
    QTest::keyClicks(&field, QString::fromLatin1(c.typed));
    EXPECT_EQ(field.GetText(), WithSeparator(c.shown, field.Separator()));
    EXPECT_EQ(IsFieldMarked(&field), c.marked);
  }
}

// What a user does to mend a date: overwrite the day, delete inside, move with
// the arrows. No edit is refused halfway.
TEST(DateFieldTest, EditsInPlaceWithTheKeyboard) {
  CDateField field;
  field.SetText("22/03/2024");
  field.setSelection(0, 2);
  QTest::keyClicks(&field, "05");
  EXPECT_EQ(field.GetText(), WithSeparator("05/03/2024", field.Separator()));

  QTest::keyClick(&field, Qt::Key_Home);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&field, Qt::Key_Right);
  QTest::keyClick(&field, Qt::Key_Delete);
  EXPECT_EQ(field.GetText(), WithSeparator("05/3/2024", field.Separator()));
  EXPECT_TRUE(IsFieldMarked(&field));
  QTest::keyClicks(&field, "0");
  EXPECT_EQ(field.GetText(), WithSeparator("05/03/2024", field.Separator()));
  EXPECT_FALSE(IsFieldMarked(&field));

  QTest::keyClick(&field, Qt::Key_End);
  QTest::keyClick(&field, Qt::Key_Left);
  QTest::keyClick(&field, Qt::Key_Backspace);
  QTest::keyClicks(&field, "3");
  EXPECT_EQ(field.GetText(), WithSeparator("05/03/2034", field.Separator()));
}

// A month or day mended down to one digit between separators names the date
// as plainly as "1/3/2024" does; leaving the field or pressing Enter pads it, so
// "Aceptar" does not refuse a date the user sees as whole.
TEST(DateFieldTest, APartMendedToOneDigitIsPaddedOnLeavingOrEnter) {
  struct Case {
    const char* typed;
    int from;  // the part selected and typed over
    const char* digit;
    const char* shown;
    const char* after;
  };
  const Case cases[] = {
      {"15042024", 3, "4", "15/4/2024", "15/04/2024"},
      {"01122024", 0, "1", "1/12/2024", "01/12/2024"},
      {"150424", 3, "4", "15/4/24", "15/4/24"},        // the year is not whole yet: left to the user
      {"31052024", 3, "4", "31/4/2024", "31/4/2024"},  // no such day: left marked
  };
  for (const bool byEnter : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.shown) + (byEnter ? ", Enter" : ", leaving"));
      CDateField field;
      QTest::keyClicks(&field, QString::fromLatin1(c.typed));
      field.setSelection(c.from, 2);
      QTest::keyClicks(&field, QString::fromLatin1(c.digit));
      ASSERT_EQ(field.GetText(), WithSeparator(c.shown, field.Separator()));
      if (byEnter) {
        QTest::keyClick(&field, Qt::Key_Return);
      } else {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &out);
      }
      EXPECT_EQ(field.GetText(), WithSeparator(c.after, field.Separator()));
      EXPECT_EQ(IsFieldMarked(&field), std::string(c.after).size() < 10);
    }
  }
}

TEST(DateFieldTest, BackspaceInAYearFirstDateGoesBackToTheMaskWithoutItsDash) {
  CDateField field;
  QTest::keyClicks(&field, "2026-0");
  EXPECT_EQ(field.GetText(), "2026-0");
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.GetText(), "2026-");
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.GetText(), WithSeparator("20/26", field.Separator()));
  QTest::keyClicks(&field, "-02-28");
  EXPECT_EQ(field.GetText(), WithSeparator("28/02/2026", field.Separator()));
  EXPECT_FALSE(IsFieldMarked(&field));
}

TEST(DateFieldTest, BackspaceShortensTheDate) {
  CDateField field;
  QTest::keyClicks(&field, "05032007");
  for (int i = 0; i < 5; ++i) QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.GetText(), WithSeparator("05/03", field.Separator()));
  EXPECT_LT(field.GetText().size(), 10);  // an incomplete date for the editor
}

TEST(DateFieldTest, PastedDateIsPutIntoTheFieldsForm) {
  CDateField field;
  QApplication::clipboard()->setText(QStringLiteral("1/3/2024"));
  field.paste();
  EXPECT_EQ(field.GetText(), WithSeparator("01/03/2024", field.Separator()));
  field.clear();
  QApplication::clipboard()->setText(QStringLiteral("2026-01-03"));
  field.paste();
  EXPECT_EQ(field.GetText(), WithSeparator("03/01/2026", field.Separator()));
  field.clear();
  QApplication::clipboard()->setText(QStringLiteral("marzo"));
  field.paste();
  EXPECT_TRUE(field.GetText().isEmpty());
}

TEST(DateFieldTest, SetTextTakesBothFormsOrEmpties) {
  struct Case {
    const char* given;
    const char* shown;
    bool marked;
  };
  const Case cases[] = {
      {"05/03/2007", "05/03/2007", false},
      {"05-03-2007", "05/03/2007", false},
      {" 05-03-2007 ", "05/03/2007", false},
      {"", "", false},
      {"2007-03-05", "05/03/2007", false},  // the stored form too
      {"30/02/2007", "30/02/2007", true},  // an old file's date that is no day is shown, marked
      {"05/03", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    CDateField field;
    field.SetText("01/01/2000");
    field.SetText(QString::fromLatin1(c.given));
    EXPECT_EQ(field.GetText(), WithSeparator(c.shown, field.Separator()));
    EXPECT_EQ(IsFieldMarked(&field), c.marked);
  }
}

TEST(DateFieldTest, SeparatorComesFromTheLocaleDateForm) {
  const struct {
    const char* locale;
    QChar separator;
  } cases[] = {{"es_ES.UTF-8", '/'}, {"en_US.UTF-8", '/'}, {"C.UTF-8", '/'}, {"de_CH.UTF-8", '.'}, {"fr_FR.UTF-8", '/'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const ScopedLocale locale(c.locale);
    CDateField field;
    EXPECT_EQ(field.Separator(), c.separator);
    QTest::keyClicks(&field, "1/3/2024");
    EXPECT_EQ(field.GetText(), WithSeparator("01/03/2024", c.separator));
  }
}

}  // namespace
