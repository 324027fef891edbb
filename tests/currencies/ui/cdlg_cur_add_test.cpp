// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "currencies/ui/cdlg_cur_add.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "support/ui/recording_prompt.h"
#include "support/ui/scoped_locale.h"
#include "support/ui/type_text.h"
#include "widgets/ui/amount_field.h"

namespace {

// Drives the currency editor through its own widgets and checks what it shows, says, signals and
// writes to an in-memory database. Entries go from the fields through a series of checks when
// "Aceptar" is pressed: a failed check gives one message, moves the focus and leaves the dialog
// open, while a pass stores the row and closes it. Messages land in a recording prompt instead of
// a message box, so nothing waits for a user. The number separators are shared by the whole
// program, so they must be set before an editor is built and put back after each test.
constexpr int kNew = 0;
constexpr int kModify = 1;

// Two currencies are the common starting point: row 1 is the default and row 2 is not. A refused
// or cancelled entry must therefore leave a count of 2, and the next new currency gets ID 3.
class CurrencyEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentSeparators({",", "."});
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML(
        "INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 1.0);"
        "INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 350.25);");
  }
  // GoogleTest runs this even after a failed ASSERT in the test body, so changed separators do not
  // leak into later tests.
  void TearDown() override { SetCurrentSeparators(saved); }
  // The condition is pasted into the SQL as it stands, so texts in it need their own quotes. The
  // default "1" is true for each row and counts the whole table.
  int Count(const std::string& where = "1") {
    return db.execScalar("SELECT COUNT(*) FROM CURRENCIES WHERE " + where);
  }
  // Leaves the conversion alone, because several tests need it untouched, typed key by key or set
  // by value.
  static void Fill(CDlgCurAdd& editor, const QString& name, const QString& abr, bool isDefault) {
    editor.NameField()->setText(name);
    editor.AbrField()->setText(abr);
    editor.DefaultBox()->setChecked(isDefault);
  }

  // Initialised while the fixture is constructed, which comes before SetUp replaces the
  // separators; read any later, it would save the replacements.
  const NumberSeparators saved = CurrentSeparators();
  CppSQLite3DB db;
  RecordingPrompt prompt;
};

TEST_F(CurrencyEditorTest, OpensWithTitleAndFieldsForItsMode) {
  struct Case {
    int mode;
    int id;
    const char* title;
    const char* name;
    const char* abr;
    bool isDefault;
    double conversion;
  };
  // A new currency ignores the ID it is given, so ID 1 does not bring in "Peso". Modifying an ID
  // without a row, 9, opens with empty fields under the modification title.
  for (const Case& c : {Case{kNew, 1, "Nueva Moneda", "", "", false, 0.0},
                        Case{kModify, 1, "Modificación de Moneda", "Peso", "ARS", true, 1.0},
                        Case{kModify, 2, "Modificación de Moneda", "Dólar", "USD", false, 350.25},
                        Case{kModify, 9, "Modificación de Moneda", "", "", false, 0.0}}) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.id));
    CDlgCurAdd editor(db, c.mode, c.id);
    EXPECT_EQ(editor.windowTitle(), c.title);
    EXPECT_EQ(editor.NameField()->text(), c.name);
    EXPECT_EQ(editor.AbrField()->text(), c.abr);
    EXPECT_EQ(editor.DefaultBox()->isChecked(), c.isDefault);
    EXPECT_EQ(editor.ConversionField()->GetValue(), c.conversion);
    EXPECT_EQ(editor.ConversionField()->GetDecimalPlaces(), 10);
    if (c.mode == kNew) {
      // The value of an empty field is 0.0, just like that of a typed zero. Only the text tells
      // them apart, and the editor has a different message for each.
      EXPECT_TRUE(editor.ConversionField()->GetText().isEmpty());
    }
  }
}

TEST_F(CurrencyEditorTest, AFailingCheckTellsFocusesAndKeepsTheEntries) {
  struct Case {
    const char* name;
    const char* abr;
    bool isDefault;
    bool conversionTyped;
    double conversion;
    const char* message;
    const char* focus;
  };
  // Each case breaks one rule and satisfies the others, so the message can come from that rule
  // alone. The factor 0.00000000004 is less than half a unit of the tenth decimal (0.00000000005),
  // so at ten decimals it is zero. The last case asks for a second default while row 1 already is
  // one.
  const Case cases[] = {
      {"", "BRL", false, true, 2.0, "El nombre está vacío", "name"},
      {"Peso", "BRL", false, true, 2.0, "Ya hay una moneda con ese nombre", "name"},
      {"Real", "", false, true, 2.0, "La abr no es válida", "abr"},
      {"Real", "USD", false, true, 2.0, "Ya hay una moneda con esa abr", "abr"},
      {"Real", "BRL", false, false, 0.0, "Falta ingresar la conversión", "conversion"},
      {"Real", "BRL", false, true, 0.00000000004, "La conversión no puede ser cero", "conversion"},
      {"Real", "BRL", true, true, 2.0, "Solo puede haber una sola moneda default", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The prompt lives as long as the fixture, so messages of the case before would otherwise be
    // counted here.
    prompt.told.clear();
    CDlgCurAdd editor(db, kNew, 0);
    editor.show();
    editor.activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus check below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    Fill(editor, c.name, c.abr, c.isDefault);
    if (c.conversionTyped) editor.ConversionField()->SetValue(c.conversion);
    editor.OkButton()->click();
    // The whole list is compared: one failing check gives exactly one message.
    EXPECT_EQ(prompt.told, QStringList{QString::fromUtf8(c.message)});
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
    EXPECT_TRUE(editor.isVisible());
    // Rejected is also the result of a dialog that has not been closed yet; with the visibility
    // check it shows that the entry was not accepted.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(editor.NameField()->text(), c.name);
    EXPECT_EQ(Count(), 2);
  }
}

TEST_F(CurrencyEditorTest, OkWritesTheRowAndCloses) {
  CDlgCurAdd editor(db, kNew, 0);
  editor.show();
  // The single quotes would end an SQL literal if the texts were pasted into the statement, and
  // the euro sign takes several bytes in UTF-8. Both must arrive unchanged.
  Fill(editor, "L'Euro \"€\"", "E'R", false);
  editor.ConversionField()->SetValue(0.0001);
  editor.OkButton()->click();
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_FALSE(editor.isVisible());
  // The IDs in use are 1 and 2, so the new row is looked up as 3.
  const CppSQLite3Query row = db.execQuery("SELECT * FROM CURRENCIES WHERE ID = 3");
  ASSERT_FALSE(row.eof());
  EXPECT_EQ(row.getStringField("NAME"), "L'Euro \"€\"");
  EXPECT_EQ(row.getStringField("ABR"), "E'R");
  EXPECT_EQ(row.getIntField("DEFAULT_CUR"), 0);
  EXPECT_EQ(row.getFloatField("CONVERSION"), 0.0001);
}

TEST_F(CurrencyEditorTest, ModifyKeepsTheDefaultOfItsOwnRowAndCanDropIt) {
  {
    // The rule of one default must not count the row being edited, or "Peso" could not be saved
    // without first giving up its own flag. The inner block destroys this editor before the second
    // one reads the row.
    CDlgCurAdd editor(db, kModify, 1);
    editor.OkButton()->click();
    EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Count("ID = 1 AND NAME = 'Peso' AND DEFAULT_CUR = 1 AND CONVERSION = 1.0"), 1);
  }
  CDlgCurAdd editor(db, kModify, 1);
  editor.DefaultBox()->setChecked(false);
  editor.OkButton()->click();
  // Clearing the flag is allowed even though it leaves the table with no default at all.
  EXPECT_EQ(Count("DEFAULT_CUR = 1"), 0);
}

TEST_F(CurrencyEditorTest, TypedFactorTextDecidesBetweenMissingZeroAndAccepted) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* message;  // nullptr: accepted
    const char* stored;   // a literal, so the locale cannot shape it
  };
  // A factor below zero would turn the sums round: its minus is refused as typed.
  for (const Case& c : {Case{"", "", "Falta ingresar la conversión", ""},
                        Case{"-", "", "Falta ingresar la conversión", ""},
                        Case{"0", "0", "La conversión no puede ser cero", ""}, Case{"3", "3", nullptr, "3.0"},
                        Case{"-7", "7", nullptr, "7.0"}}) {
    SCOPED_TRACE(c.typed);
    prompt.told.clear();
    CDlgCurAdd editor(db, kNew, 0);
    editor.show();
    Fill(editor, "Real", "BRL", false);
    // Keys pass through the field's handling of each character, which SetValue would skip. That is
    // how the minus of "-7" is dropped and "7" remains.
    QTest::keyClicks(editor.ConversionField(), c.typed);
    // Stops here if the field shows something else, since the outcome of pressing "Aceptar" would
    // then belong to another input.
    ASSERT_EQ(editor.ConversionField()->GetText(), c.shown);
    editor.OkButton()->click();
    if (c.message != nullptr) {
      EXPECT_EQ(prompt.told, QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(Count(), 2);
    } else {
      EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
      EXPECT_EQ(Count(std::string("NAME = 'Real' AND CONVERSION = ") + c.stored), 1);
      // The next case enters "Real" and "BRL" again, which would be refused as duplicates if this
      // row stayed.
      db.execDML("DELETE FROM CURRENCIES WHERE NAME = 'Real'");
    }
  }
}

// Typed as users of each locale type, the factor is stored as the field shows
// it, or refused with a message that names the field; never as another number.
TEST_F(CurrencyEditorTest, TypedFactorIsStoredAsItShowsUnderEachLocale) {
  struct Case {
    const char* locale;
    const char* typed;
    const char* shown;    // nullptr: as typed
    const char* stored;   // a literal, so the locale cannot shape it; nullptr: refused
    const char* message;  // the start of the message when refused
  };
  // Under es_ES the point only groups thousands, so "1.234,5678" is 1234.5678, while "1.5" is
  // refused and not read as 15 or 1.5. The same "1.5" is accepted under en_US and C. The Swiss and
  // French cases group with an apostrophe and a space. Ten decimals are the limit: 0.00004 passes
  // and 0.00000000004, with eleven, does not.
  const Case cases[] = {
      {"es_ES.UTF-8", "1,5", nullptr, "1.5", nullptr},
      {"es_ES.UTF-8", "1.234,5678", nullptr, "1234.5678", nullptr},
      {"es_ES.UTF-8", "1.5", nullptr, nullptr, "La conversión «1.5» no es un número: los decimales van tras «,»"},
      {"es_ES.UTF-8", "0.00004", nullptr, nullptr, "La conversión «0.00004» no es un número"},
      {"en_US.UTF-8", "1.5", nullptr, "1.5", nullptr},
      {"es_ES.UTF-8", "0,0061234", nullptr, "0.0061234", nullptr},
      {"es_ES.UTF-8", "1.234,5678901234", nullptr, "1234.5678901234", nullptr},
      {"en_US.UTF-8", "0.00004", nullptr, "0.00004", nullptr},
      // An eleventh decimal stays, and is refused by name rather than cut to zero.
      {"en_US.UTF-8", "0.00000000004", nullptr, nullptr,
       "La conversión «0.00000000004» lleva como mucho 10 decimales; nada se redondea."},
      {"C.UTF-8", "1.5", nullptr, "1.5", nullptr},
      {"de_CH.UTF-8", "1'234.5", nullptr, "1234.5", nullptr},
      {"fr_FR.UTF-8", "1 234,5", nullptr, "1234.5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
    // Must come before the editor, which is then built and destroyed within this locale; it ends
    // with each turn of the loop.
    const ScopedLocale locale(c.locale);
    prompt.told.clear();
    CDlgCurAdd editor(db, kNew, 0);
    editor.show();
    Fill(editor, "Real", "BRL", false);
    editor.ConversionField()->setFocus();
    TypeText(editor.ConversionField(), QString::fromUtf8(c.typed));
    EXPECT_EQ(editor.ConversionField()->GetText(), QString::fromUtf8(c.shown != nullptr ? c.shown : c.typed));
    editor.OkButton()->click();
    if (c.message == nullptr) {
      EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
      // SQLite compares the stored double with the literal exactly, so a factor rounded on the
      // way, such as 1234.5679 for 1234.5678901234, would not be counted.
      EXPECT_EQ(Count(std::string("NAME = 'Real' AND CONVERSION = ") + c.stored), 1);
      db.execDML("DELETE FROM CURRENCIES WHERE NAME = 'Real'");
    } else {
      ASSERT_EQ(prompt.told.size(), 1);
      EXPECT_TRUE(prompt.told.front().startsWith(QString::fromUtf8(c.message))) << prompt.told.front().toStdString();
      // This asks for the focus within the editor, which holds even if the window is not the
      // active one.
      EXPECT_EQ(editor.focusWidget(), editor.ConversionField());
      EXPECT_EQ(Count(), 2);
    }
  }
}

// A factor of a file of four decimals shows as before; one of more shows whole,
// and saving it unchanged keeps it exactly.
TEST_F(CurrencyEditorTest, AReopenedFactorShowsEveryDecimalItHasAndKeepsIt) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // Four decimals are the minimum shown, so 0.92 is filled up to "0,9200"; the longer factors show
  // all their digits.
  for (const Case& c : {Case{"0.92", "0,9200"}, Case{"0.0061234", "0,0061234"},
                        Case{"1234.5678901234", "1.234,5678901234"}}) {
    SCOPED_TRACE(c.stored);
    const ScopedLocale locale("es_ES.UTF-8");
    db.execDML(std::string("UPDATE CURRENCIES SET CONVERSION = ") + c.stored + " WHERE ID = 2");
    // Read back from the file and not converted from the text here, so the comparison at the end
    // is between two stored values.
    const double before = db.execQuery("SELECT CONVERSION FROM CURRENCIES WHERE ID = 2").getFloatField(0);
    CDlgCurAdd editor(db, kModify, 2);
    editor.show();
    EXPECT_EQ(editor.ConversionField()->GetText(), QString::fromUtf8(c.shown));
    editor.OkButton()->click();
    EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
    // Exact equality is meant: saving 0.0061234 by way of a four-decimal text would leave 0.0061.
    EXPECT_EQ(db.execQuery("SELECT CONVERSION FROM CURRENCIES WHERE ID = 2").getFloatField(0), before);
  }
}

// An old file may hold a factor below zero; shown as it is, it is refused.
TEST_F(CurrencyEditorTest, AnOldNegativeFactorIsShownAndRefused) {
  // Written with SQL because the editor itself accepts no minus from the keyboard.
  db.execDML("UPDATE CURRENCIES SET CONVERSION = -5 WHERE ID = 2");
  CDlgCurAdd editor(db, kModify, 2);
  editor.show();
  EXPECT_DOUBLE_EQ(editor.ConversionField()->GetValue(), -5.0);
  editor.OkButton()->click();
  EXPECT_EQ(prompt.told, QStringList{QStringLiteral("La conversión no puede ser negativa")});
  // The refusal leaves the old value in the file; it is neither made positive nor cleared.
  EXPECT_EQ(Count("ID = 2 AND CONVERSION = -5"), 1);
}

// Only a close box, and the focus in the name each time the editor opens.
TEST_F(CurrencyEditorTest, OpensWithACloseBoxAndTheFocusInTheName) {
  // Both modes get ID 2, which has an effect only when modifying.
  for (const int mode : {kNew, kModify}) {
    CDlgCurAdd editor(db, mode, 2);
    editor.show();
    EXPECT_EQ(editor.focusWidget(), editor.NameField());
    EXPECT_TRUE(editor.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  }
}

TEST_F(CurrencyEditorTest, CancelAndEscapeWriteNothing) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "cancel");
    CDlgCurAdd editor(db, kNew, 0);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The entries are complete and valid, so only the way of closing keeps them from being
    // written.
    Fill(editor, "Real", "BRL", false);
    editor.ConversionField()->SetValue(2.0);
    if (escape)
      QTest::keyClick(&editor, Qt::Key_Escape);
    else
      editor.CancelButton()->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(Count(), 2);
  }
}

// What the editor says it did is what the Monedas page shows: the ID it
// stored, the row found stale (the entries stay), or only that it closed.
TEST_F(CurrencyEditorTest, SaysWhatItStoredOrFoundStale) {
  // The field said lists the signals in the order they must arrive.
  struct Case {
    const char* label;
    int mode;
    int id;
    const char* name;
    const char* behind;  // written by another program before "Aceptar"
    QStringList said;
  };
  // "saved" comes before "closed", so a listener knows the ID before the editor goes. A stale row
  // gives neither of them, and a refused entry gives no signal at all. The special characters in
  // the second case must pass through unchanged.
  const Case cases[] = {
      {"new", kNew, 0, "Real", nullptr, {"saved 3", "closed"}},
      {"modified", kModify, 2, "Dólar \"<>&'%", nullptr, {"saved 2", "closed"}},
      {"stale", kModify, 2, "Dólar US", "UPDATE CURRENCIES SET CONVERSION = 400 WHERE ID = 2", {"stale"}},
      {"refused", kNew, 0, "Peso", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CDlgCurAdd editor(db, c.mode, c.id);
    QStringList said;
    QObject::connect(&editor, &CDlgCurAdd::saved, [&](std::int64_t id) { said << QString("saved %1").arg(id); });
    QObject::connect(&editor, &CDlgCurAdd::staleRowFound, [&] { said << "stale"; });
    QObject::connect(&editor, &CDlgCurAdd::closed, [&] { said << "closed"; });
    editor.show();
    editor.NameField()->setText(QString::fromUtf8(c.name));
    if (c.mode == kNew) {
      editor.AbrField()->setText("BRL");
      editor.ConversionField()->SetValue(2.0);
    }
    // The editor has already read the row by now, so this change makes what it holds out of date.
    if (c.behind != nullptr) db.execDML(c.behind);
    editor.accept();
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(editor.NameField()->text(), QString::fromUtf8(c.name));
    // The editor may disappear only together with its "closed" signal; after a stale row or a
    // refusal it stays with the entries in it.
    EXPECT_EQ(editor.isVisible(), !said.contains("closed"));
  }
}

}  // namespace
