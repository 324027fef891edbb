// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>

#include "data/date_text.h"
#include "data/received_amounts.h"
#include "page_fixture.h"
#include "picker/ui/combo_tree.h"
#include "picker/ui/tree_combo_box.h"
#include "res/string_table.h"
#include "support/ui/scoped_locale.h"
#include "transactions/transaction_rules.h"
#include "transactions/ui/dlg_info_add.h"
#include "transactions/ui/remark_edit.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/field_mark.h"
#include "widgets/ui/qt_text.h"

namespace {

class EditorTest : public PageTest {
 protected:
  // Returns the page's own editor. Later openings show the same object, so tests go on using a
  // reference taken at the first one.
  CDlgInfoAdd& PressNew() {
    QTest::mouseClick(page->NewButton(), Qt::LeftButton);
    EXPECT_NE(page->Editor(), nullptr);
    return *page->Editor();
  }
  // Row 0 of the grid is its header, so the first transaction is row 1.
  CDlgInfoAdd& PressModify(int row) {
    Grid().SelectRow(row);
    QTest::mouseClick(page->ModifyButton(), Qt::LeftButton);
    EXPECT_NE(page->Editor(), nullptr);
    return *page->Editor();
  }
  // Takes the path of a mouse user: open the list, select, commit. Selecting an item alone does
  // not stand for a choice; CommitSelection ends it. The name must occur once in the whole tree,
  // nested levels included. ASSERT_EQ needs the function to return void, and on failure it leaves
  // only this function, not the test.
  static void ChooseInTree(CTreeComboBox* picker, const QString& name) {
    picker->ToggleDropDown();
    const QList<QTreeWidgetItem*> items =
        picker->Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << ToUtf8(name);
    picker->Tree()->setCurrentItem(items.front());
    picker->CommitSelection();
  }
  static void PressShortcut(CTreeComboBox* picker, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    picker->Edit()->setFocus();
    // Sent by hand: QTest has no text for keys such as F24.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers the event before it returns, so the picker's text can be checked right
    // after the call.
    QApplication::sendEvent(picker->Edit(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(picker->Edit(), &release);
  }
  // Types the decimal separator the field itself reports, so the helper holds under any locale:
  // "1234" and "5" become 1234,5 where the separator is a comma.
  void TypeAmount(CDlgInfoAdd& editor, const char* integer, const char* decimals) {
    CAmountField* amount = editor.AmountField();
    amount->setFocus();
    QTest::keyClicks(amount, QString::fromLatin1(integer));
    QTest::keyClicks(amount, FromUtf8(amount->Syntax().decimal));
    QTest::keyClicks(amount, QString::fromLatin1(decimals));
  }
  struct Row {
    std::string date;
    int from, to;
    double amount;
    std::string obs;
  };
  Row Read(int id) {
    CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO WHERE ID = " + std::to_string(id));
    EXPECT_FALSE(q.eof()) << "no transaction " << id;
    return {q.getStringField("ID_DATE"), q.getIntField("ACCOUNT_FROM"), q.getIntField("ACCOUNT_TO"),
            q.getFloatField("AMOUNT"), q.getStringField("OBS")};
  }
};

TEST_F(EditorTest, NewTransactionTypedAndChosenIsStoredAndListedInDateOrder) {
  AddTransaction(7, "2030-01-01", 1, 2, "1", "");
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_FALSE(page->isEnabled());  // the page is its own main window here
  EXPECT_EQ(editor.DateField()->GetText(), FromUtf8(TodayText()));
  EXPECT_TRUE(editor.AmountField()->GetText().isEmpty());
  EXPECT_TRUE(editor.FromPicker()->GetText().isEmpty());

  editor.DateField()->clear();
  editor.DateField()->setFocus();
  QTest::keyClicks(editor.DateField(), QStringLiteral("05032007"));
  ASSERT_EQ(ToStoredDate(ToUtf8(editor.DateField()->GetText())), "2007-03-05");
  PressShortcut(editor.FromPicker(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(editor.FromPicker()->GetText(), QStringLiteral("Caja"));
  ChooseInTree(editor.ToPicker(), QStringLiteral("Banco"));
  EXPECT_EQ(editor.ToPicker()->GetText(), QStringLiteral("Banco"));
  TypeAmount(editor, "1234", "5");
  editor.RemarkField()->setFocus();
  TypeText(editor.RemarkField(), QStringLiteral("L'été \"50%\""));
  QTest::keyClick(editor.RemarkField(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(editor.RemarkField(), QStringLiteral("fin"));
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);

  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(page->isEnabled());
  const Row row = Read(8);
  EXPECT_EQ(row.date, "2007-03-05");
  EXPECT_EQ(row.from, 1);
  EXPECT_EQ(row.to, 2);
  EXPECT_DOUBLE_EQ(row.amount, 1234.5);
  EXPECT_EQ(row.obs, "L'été \"50%\"\nfin");
  // In its place by date, before the one of 2030, and selected.
  ASSERT_EQ(Grid().GetRowCount(), 3);
  const QStringList shown{"2007-03-05", "Caja", "Banco", " 1.234,50", "L'été \"50%\"\nfin", "8"};
  for (int column = 0; column < 6; ++column) EXPECT_EQ(Cell(1, column), shown[column]) << column;
  EXPECT_TRUE(Grid().IsItemRightAligned(1, 3));
  EXPECT_EQ(Cell(2, 5), "7");
  EXPECT_EQ(Grid().GetSelectedRow(), 1);
  EXPECT_EQ(page->SelectedRow(), 1);
}

// Back-entry of a week of receipts: each new transaction starts on the date of
// the one entered before it; the first of the run on today's date.
TEST_F(EditorTest, ANewTransactionStartsOnTheLastDateEntered) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  EXPECT_EQ(editor.DateField()->GetText(), FromUtf8(TodayText()));
  editor.DateField()->SetText("02/03/2024");
  editor.FromPicker()->SetText("Caja");
  editor.ToPicker()->SetText("Banco");
  editor.AmountField()->SetText("4,50");
  editor.OnOk();
  ASSERT_FALSE(editor.isVisible());
  PressNew();
  EXPECT_EQ(editor.DateField()->GetText(), QString("02/03/2024").replace('/', editor.DateField()->Separator()));
  EXPECT_TRUE(editor.AmountField()->GetText().isEmpty());
  // Cancelled or changed, no date counts as entered.
  editor.DateField()->SetText("09/03/2024");
  editor.OnCancel();
  PressNew();
  EXPECT_EQ(editor.DateField()->GetText(), QString("02/03/2024").replace('/', editor.DateField()->Separator()));
  editor.OnCancel();
}

// Typing a remark offers the remarks used before (accents and case aside, the
// most recent first); choosing one fills what is still empty from its latest transaction.
TEST_F(EditorTest, TheRemarkOffersEarlierRemarksAndFillsTheEmptyFields) {
  AddTransaction(1, "2024-01-05", 1, 4, "2.8", "CAFETERÍA");
  AddTransaction(2, "2024-02-07", 2, 4, "3.2", "Cafetería");
  AddTransaction(3, "2024-01-20", 1, 4, "9", "Café con leche");
  AddTransaction(4, "2024-02-01", 1, 2, "50", "Cine");
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  editor.show();
  editor.activateWindow();
  editor.RemarkField()->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  auto* completer = editor.findChild<QCompleter*>();
  ASSERT_NE(completer, nullptr);
  QTest::keyClicks(editor.RemarkField(), "cafe");
  ASSERT_TRUE(completer->popup()->isVisible());
  QStringList offered;
  for (int row = 0; row < completer->model()->rowCount(); ++row)
    offered << completer->model()->index(row, 0).data().toString();
  EXPECT_EQ(offered, (QStringList{"Cafetería", "Café con leche", "CAFETERÍA"}));

  editor.FromPicker()->SetText("Caja");  // chosen before: it stays
  emit completer->activated(QString::fromUtf8("Cafetería"));
  EXPECT_EQ(editor.RemarkField()->Remark(), QString::fromUtf8("Cafetería"));
  EXPECT_EQ(editor.FromPicker()->GetText(), "Caja");
  EXPECT_EQ(editor.ToPicker()->GetText(), "Comida");
  EXPECT_EQ(editor.AmountField()->GetValue(), 3.2);
  EXPECT_FALSE(completer->popup()->isVisible());
  editor.OnCancel();
}

TEST_F(EditorTest, EnterInTheRemarkAccepts) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  editor.FromPicker()->SetText(QStringLiteral("Caja"));
  editor.ToPicker()->SetText(QStringLiteral("Banco"));
  editor.AmountField()->SetText(QStringLiteral("3,00"));
  editor.RemarkField()->setFocus();
  QTest::keyClicks(editor.RemarkField(), QStringLiteral("ok"));
  QTest::keyClick(editor.RemarkField(), Qt::Key_Return);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(Read(1).obs, "ok");
  // The date was never touched, so the day the editor opened with is the one stored.
  EXPECT_EQ(Read(1).date, ToStoredDate(TodayText()));
}

// Every opening: only a close box, centred on the main window, the focus in
// the date whatever had it when the editor was last closed.
TEST_F(EditorTest, EachOpeningIsCentredWithTheFocusInTheDate) {
  AddTransaction(1, "2024-01-01", 1, 2, "5", "");
  OpenPage();
  // Moved away from its default place, so that an editor placed without regard to the page would
  // be noticed.
  page->move(40, 30);
  for (int opening = 0; opening < 2; ++opening) {
    // Opens once by each button, so both ways in are held to the same placement and focus.
    CDlgInfoAdd& editor = opening == 0 ? PressNew() : PressModify(1);
    EXPECT_EQ(editor.focusWidget(), editor.DateField());
    const QPoint offset = editor.frameGeometry().center() - page->frameGeometry().center();
    // The centre of a rectangle is a whole pixel, so sizes of different parity can put the two
    // centres slightly apart.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    EXPECT_TRUE(editor.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Leaves the focus on a button at closing; the next opening has to bring it back to the date
    // by itself.
    editor.CancelButton()->setFocus();
    QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
    ASSERT_FALSE(editor.isVisible());
  }
}

// After a shortcut key the focus stays in the picker; Enter there is "Aceptar"
// and Escape "Cancelar", as in every other field.
TEST_F(EditorTest, EnterAndEscapeInAPickerAcceptAndCancel) {
  // Amount and destination are filled in beforehand, so the form is complete as soon as the
  // shortcut sets the source, and Enter can store it from there.
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  editor.AmountField()->SetText(QStringLiteral("3,00"));
  editor.ToPicker()->SetText(QStringLiteral("Banco"));
  PressShortcut(editor.FromPicker(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(editor.FromPicker()->Edit(), Qt::Key_Return);
  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(Read(1).from, 1);

  PressNew();
  PressShortcut(editor.FromPicker(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(editor.FromPicker()->Edit(), Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(page->isEnabled());
  // Only the accepted transaction is there; Escape stored nothing although a source was chosen.
  EXPECT_EQ(Count(), 1);
}

// What the user types into the remark is what is stored and listed, the
// characters a plain-text document would normalise included.
TEST_F(EditorTest, TypedRemarkIsStoredAsTyped) {
  OpenPage();
  // The second remark holds a no-break space, which QTextDocument::toPlainText turns into an
  // ordinary one, so reading the field that way would fail here. The third needs a line break
  // typed in the middle.
  const char* remarks[] = {
      "L'été \"50%\"", "10\u00A0000 pesos", "dos\nlíneas", "€ 5 \u2014 ok",
  };
  int id = 0;
  for (const char* remark : remarks) {
    SCOPED_TRACE(remark);
    CDlgInfoAdd& editor = PressNew();
    editor.FromPicker()->SetText(QStringLiteral("Caja"));
    editor.ToPicker()->SetText(QStringLiteral("Banco"));
    editor.AmountField()->SetText(QStringLiteral("3,00"));
    editor.RemarkField()->setFocus();
    for (const QString& piece : QString::fromUtf8(remark).split(QLatin1Char('\n'))) {
      TypeText(editor.RemarkField(), piece);
      QTest::keyClick(editor.RemarkField(), Qt::Key_Return, Qt::ShiftModifier);
    }
    // textCursor() returns a copy, but edits made through it change the document itself; the
    // visible cursor does not have to move.
    QTextCursor end = editor.RemarkField()->textCursor();
    end.movePosition(QTextCursor::End);
    end.deletePreviousChar();  // the break typed after the last piece
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
    ++id;
    EXPECT_EQ(Read(id).obs, remark);
    // The table starts empty and the grid has a header, so the transaction with a given ID stands
    // in the row of the same number.
    EXPECT_EQ(Cell(id, 4), QString::fromUtf8(remark));
  }
}

// Typed as users of each locale type, the amount is stored as the field shows
// it, or refused with a message that names the field; never as another number.
// The keypad's decimal key gives the locale's decimal separator.
TEST_F(EditorTest, TypedAmountIsStoredAsItShowsUnderEachLocale) {
  struct Case {
    const char* locale;
    const char* typed;    // "K" is the keypad's decimal key
    const char* stored;   // a literal, so the locale cannot shape it; nullptr: refused
    const char* why = "no es un número: ";
  };
  const Case cases[] = {
      {"es_ES.UTF-8", "12,50", "12.5"},
      {"es_ES.UTF-8", "1.234,56", "1234.56"},
      {"es_ES.UTF-8", "12.50", nullptr},  // not 1250
      {"es_ES.UTF-8", "1.2.3,45", nullptr},  // not 123,45
      // Every digit stays, and nothing is rounded: not 1,23 nor 12,34.
      {"es_ES.UTF-8", "1,234.56", nullptr},
      {"es_ES.UTF-8", "12,345", nullptr, "lleva como mucho 2 decimales; nada se redondea."},
      {"es_ES.UTF-8", "12K5", "12.5"},
      {"en_US.UTF-8", "12.50", "12.5"},
      {"en_US.UTF-8", "1,234.56", "1234.56"},
      {"en_US.UTF-8", "12,50", nullptr},
      {"C.UTF-8", "12K50", "12.5"},
      {"de_CH.UTF-8", "1’234.50", "1234.5"},
      {"de_CH.UTF-8", "1'234K5", "1234.5"},
      {"fr_FR.UTF-8", "1 234,56", "1234.56"},
      {"fr_FR.UTF-8", "12K5", "12.5"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
    const ScopedLocale locale(c.locale);
    prompt.told.clear();
    page.reset();
    OpenPage();
    CDlgInfoAdd& editor = PressNew();
    editor.FromPicker()->SetText(QStringLiteral("Caja"));
    editor.ToPicker()->SetText(QStringLiteral("Banco"));
    CAmountField* amount = editor.AmountField();
    amount->setFocus();
    QString shown;
    for (const QString& piece : QString::fromUtf8(c.typed).split(QLatin1Char('K'))) {
      if (!shown.isNull()) {
        QTest::keyClick(amount, Qt::Key_Period, Qt::KeypadModifier);
        shown += FromUtf8(amount->Syntax().decimal);
      }
      TypeText(amount, piece);
      shown += piece;
    }
    EXPECT_EQ(amount->GetText(), shown);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    if (c.stored == nullptr) {
      ASSERT_EQ(prompt.told.size(), 1);
      EXPECT_TRUE(prompt.told.front().startsWith(QStringLiteral("El monto «%1» %2").arg(shown, c.why)))
          << ToUtf8(prompt.told.front());
      EXPECT_EQ(editor.focusWidget(), amount);
      EXPECT_TRUE(editor.isVisible());
      EXPECT_EQ(Count(), id);
      continue;
    }
    EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
    ++id;
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = " + std::to_string(id) +
                            " AND AMOUNT = " + c.stored),
              1);
  }
}

// The date typed as people type it is stored as the day it shows; a date that
// is no day is marked as it stands and refused on "Aceptar".
TEST_F(EditorTest, TypedDateIsPaddedOrMarkedAndRefused) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
    const char* why = nullptr;  // what the refusal says after the rule's text
  };
  const Case cases[] = {{"1/3/2024", "2024-03-01"},
                        {"05032007", "2007-03-05"},
                        {"2026-01-03", "2026-01-03"},  // year first, as files write it
                        {"31/04/2024", nullptr, ": ese día no existe."},
                        {"3/1/26", nullptr, ": escríbala como dd/mm/aaaa, con el año entero (03/01/2026)."}};
  OpenPage();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    prompt.told.clear();
    CDlgInfoAdd& editor = PressNew();
    editor.FromPicker()->SetText(QStringLiteral("Caja"));
    editor.ToPicker()->SetText(QStringLiteral("Banco"));
    editor.AmountField()->SetText(QStringLiteral("3,00"));
    editor.DateField()->setFocus();
    editor.DateField()->selectAll();
    QTest::keyClicks(editor.DateField(), QString::fromLatin1(c.typed));
    EXPECT_EQ(IsFieldMarked(editor.DateField()), c.stored == nullptr);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    if (c.stored == nullptr) {
      EXPECT_EQ(prompt.told, QStringList{Tr(ids::kDateInvalid) + QString::fromUtf8(c.why)});
      EXPECT_EQ(editor.focusWidget(), editor.DateField());
      EXPECT_EQ(Count(), id);
      editor.OnCancel();
      continue;
    }
    ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
    EXPECT_EQ(Read(++id).date, c.stored);
  }
}

// The month of a shown date mended to "4" and Enter pressed in the date field:
// the transaction is stored on that day, not refused as an incomplete date.
TEST_F(EditorTest, DateMendedInPlaceIsStoredByEnter) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  editor.FromPicker()->SetText(QStringLiteral("Caja"));
  editor.ToPicker()->SetText(QStringLiteral("Banco"));
  editor.AmountField()->SetText(QStringLiteral("3,00"));
  editor.DateField()->SetText(QStringLiteral("15/03/2024"));
  editor.DateField()->setFocus();
  // Selects the two characters from position 3, the "03" of 15/03/2024. Typing "4" leaves
  // 15/4/2024, and Enter comes without the focus leaving the field, so the padding to 15/04/2024
  // has to happen on accepting too.
  editor.DateField()->setSelection(3, 2);
  QTest::keyClicks(editor.DateField(), QStringLiteral("4"));
  QTest::keyClick(editor.DateField(), Qt::Key_Return);
  ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(Read(1).date, "2024-04-15");
}

// With the cursor at its end a field shows its whole text when its first
// character still stands at the left edge.
bool ShowsWholeText(QLineEdit* field) {
  field->end(false);
  field->grab();  // the line edit scrolls its text when it paints
  const QRect inside = field->contentsRect();
  // The point lies three pixels inside the left edge, at half height. Position 0 there means the
  // text has not scrolled; a text that starts further to the right gives 0 as well.
  return field->cursorPositionAt(QPoint(inside.left() + 3, inside.center().y())) == 0;
}

// The largest amounts the field takes, ten million and more, are shown whole:
// with a digit scrolled out of sight it would show another number.
TEST_F(EditorTest, TheLargestAmountsAreShownWhole) {
  for (const char* locale : {"es_ES.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    const ScopedLocale scoped(locale);
    OpenPage();
    CDlgInfoAdd& editor = PressNew();
    // The minus sign makes the last amount the longest text of the three.
    for (const double amount : {12345678.9, 999999999.99, -999999999.99}) {
      SCOPED_TRACE(amount);
      editor.AmountField()->SetValue(amount);
      // Makes sure the field took the amount without changing it; otherwise the width check would
      // say nothing about this number.
      ASSERT_EQ(editor.AmountField()->GetValue(), amount);
      EXPECT_TRUE(ShowsWholeText(editor.AmountField())) << ToUtf8(editor.AmountField()->text());
    }
    // Closes the editor so that the next locale starts from a fresh opening.
    editor.OnCancel();
  }
}

TEST_F(EditorTest, RefusalShowsItsMessageFocusesAndKeepsTheForm) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  struct Case {
    const char* from;
    const char* to;
    QString message;
    QWidget* focus;
  };
  const Case cases[] = {
      {"Caja", "", Tr(ids::kToAccountMissing), editor.ToPicker()},
      {"Comida", "Caja",
       Tr(ids::kFromCannotBeRMinus) +
           QString::fromUtf8(". Si es una devolución de «Comida», anótela con un monto negativo desde «Caja» hacia «Comida»."),
       editor.FromPicker()},
      {"Sueldo", "Sueldo", Tr(ids::kToMustBeNormal), editor.ToPicker()},
      {"Caja", "Caja", Tr(ids::kSameAccount), editor.ToPicker()},
  };
  editor.AmountField()->SetText(QStringLiteral("3,00"));
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.message));
    prompt.told.clear();
    editor.FromPicker()->SetText(QString::fromUtf8(c.from));
    editor.ToPicker()->SetText(QString::fromUtf8(c.to));
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompt.told, QStringList{c.message});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(page->isEnabled());
    QWidget* focus = editor.focusWidget();
    EXPECT_TRUE(focus == c.focus || c.focus->isAncestorOf(focus)) << (focus ? ToUtf8(focus->objectName()) : "none");
    EXPECT_EQ(editor.FromPicker()->GetText(), QString::fromUtf8(c.from));
  }
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Grid().GetRowCount(), 1);
}

// The account was deleted after the pickers were filled.
TEST_F(EditorTest, AccountThatNoLongerExistsIsRefused) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  ChooseInTree(editor.FromPicker(), QStringLiteral("Caja"));
  ChooseInTree(editor.ToPicker(), QStringLiteral("Banco"));
  editor.AmountField()->SetText(QStringLiteral("3,00"));
  // Done behind the editor's back: its tree still offers Banco, so the refusal can only come from
  // looking the name up in the database on accepting.
  db.execDML("DELETE FROM ACCOUNTS WHERE ID = 2");
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  EXPECT_EQ(prompt.told, QStringList{FromUtf8(AccountGoneText("Banco"))});
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorTest, ShortcutsFillThePickerWithTheFocusOnly) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  struct Case {
    const char* label;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;  // what the source picker shows afterwards
  };
  // The cases run in this order on one picker and build on each other: Ctrl+X matches nothing and
  // must leave the Sueldo of the case before, and F24 comes after Backspace, so a name appearing
  // there would belong to an account without a shortcut.
  const Case cases[] = {
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Caja"},
      {"Alt+B", Qt::Key_B, Qt::AltModifier, "Banco"},
      {"Ctrl+Alt+S", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, "Sueldo"},
      {"no such shortcut keeps the choice", Qt::Key_X, Qt::ControlModifier, "Sueldo"},
      {"Backspace empties", Qt::Key_Backspace, Qt::NoModifier, ""},
      {"plain key: no account without shortcut", Qt::Key_F24, Qt::NoModifier, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PressShortcut(editor.FromPicker(), c.key, c.modifiers);
    EXPECT_EQ(editor.FromPicker()->GetText(), QString::fromUtf8(c.name));
    EXPECT_TRUE(editor.ToPicker()->GetText().isEmpty());
  }

  // In the date field the same key only reaches the date field.
  editor.DateField()->setFocus();
  // Both pickers are empty by now, so a shortcut that reached either of them from here would leave
  // a name in it.
  QTest::keyClick(editor.DateField(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(editor.FromPicker()->GetText().isEmpty());
  EXPECT_TRUE(editor.ToPicker()->GetText().isEmpty());
}

// Shortcuts stored by the Windows program on a Spanish keyboard: Shift with the
// "2" key, and Ctrl with the "ñ" key.
TEST_F(EditorTest, ShortcutsMatchThePhysicalKeyOfASpanishKeyboard) {
  AddAccount({.id = 5, .name = "Ahorro", .shortcut1 = 1, .shortcut2 = 0x32});
  AddAccount({.id = 6, .name = "Tarjeta", .shortcut1 = 2, .shortcut2 = 0xC0});
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  // The Qt key follows the character the layout gives, here the double quote for Shift with the
  // "2" key. It no longer tells which key was pressed, so the match has to come from the key code:
  // 11 for "2" and 47 for "ñ".
  const struct {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 keyCode;  // as X11 reports the key
    quint32 symbol;
    const char* name;
  } cases[] = {
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, '"', "Ahorro"},
      {0xD1, Qt::ControlModifier, 47, 0xF1, "Tarjeta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor.FromPicker()->Edit()->setFocus();
    QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, c.keyCode, c.symbol, 0);
    QApplication::sendEvent(editor.FromPicker()->Edit(), &press);
    EXPECT_EQ(editor.FromPicker()->GetText(), QString::fromUtf8(c.name));
  }
}

TEST_F(EditorTest, ModifyWithoutChangesRewritesTheSameValues) {
  // The remark holds \r\n, which a text edit shows as a plain line break. An untouched remark must
  // go back with the \r still in it.
  AddTransaction(3, "2024-02-29", 2, 1, "1234.5", "a 'b' \"c\" 50%\r\nd");
  AddTransaction(4, "2024-03-01", 1, 2, "2", "otro");
  OpenPage();
  const Row before = Read(3);
  CDlgInfoAdd& editor = PressModify(1);
  EXPECT_EQ(editor.FromPicker()->GetText(), QStringLiteral("Banco"));
  EXPECT_EQ(editor.ToPicker()->GetText(), QStringLiteral("Caja"));
  EXPECT_EQ(ToStoredDate(ToUtf8(editor.DateField()->GetText())), "2024-02-29");
  EXPECT_DOUBLE_EQ(editor.AmountField()->GetValue(), 1234.5);
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));

  const Row after = Read(3);
  EXPECT_EQ(after.date, before.date);
  EXPECT_EQ(after.from, before.from);
  EXPECT_EQ(after.to, before.to);
  // Exact comparison: filling the field and reading it again must not shift the stored number at
  // all.
  EXPECT_EQ(after.amount, before.amount);
  EXPECT_EQ(after.obs, before.obs);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Grid().GetRowCount(), 3);
  // The row is replaced in place, with the amount written as the list writes it, and keeps its ID.
  EXPECT_EQ(Cell(1, 3), QStringLiteral(" 1.234,50"));
  EXPECT_EQ(Cell(1, 5), QStringLiteral("3"));
}

TEST_F(EditorTest, ModifyReplacesTheSelectedRowAndCancelWritesNothing) {
  AddTransaction(3, "2024-02-29", 2, 1, "10", "viejo");
  AddTransaction(4, "2024-03-01", 1, 2, "2", "otro");
  OpenPage();

  CDlgInfoAdd& editor = PressModify(2);
  editor.RemarkField()->setPlainText(QStringLiteral("cambiado"));
  editor.AmountField()->SetText(QStringLiteral("99,00"));
  // Sent to the editor window itself and not to a field, after two fields were changed, so the
  // entries have to be dropped.
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(Read(4).obs, "otro");
  EXPECT_EQ(Cell(2, 4), QStringLiteral("otro"));

  PressModify(2);  // refilled from the row, not from the cancelled entries
  EXPECT_EQ(editor.RemarkField()->toPlainText(), QStringLiteral("otro"));
  editor.RemarkField()->setFocus();
  editor.RemarkField()->selectAll();
  QTest::keyClicks(editor.RemarkField(), QStringLiteral("nuevo"));
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  EXPECT_EQ(Read(4).obs, "nuevo");
  // The neighbouring row is checked in the file and in the grid, since a wrong index in either
  // would overwrite it.
  EXPECT_EQ(Read(3).obs, "viejo");
  EXPECT_EQ(Cell(2, 4), QStringLiteral("nuevo"));
  EXPECT_EQ(Cell(1, 4), QStringLiteral("viejo"));
  EXPECT_EQ(Grid().GetRowCount(), 3);
}

TEST_F(EditorTest, StaleEditorReloadsRenamedAccountsAtItsNextOpening) {
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  editor.OnCancel();
  db.execDML("UPDATE ACCOUNTS SET NAME = 'Caja chica' WHERE ID = 1");

  PressNew();  // not stale yet: the old name
  PressShortcut(editor.FromPicker(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(editor.FromPicker()->GetText(), QStringLiteral("Caja"));
  editor.OnCancel();

  ASSERT_TRUE(page->EditorCreated());
  page->MarkEditorStale();
  PressNew();
  EXPECT_FALSE(page->EditorStale());
  PressShortcut(editor.FromPicker(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(editor.FromPicker()->GetText(), QStringLiteral("Caja chica"));
  EXPECT_EQ(editor.FromPicker()->Tree()->findItems("Caja chica", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}

TEST_F(EditorTest, FirstOpeningByModifyFillsTheForm) {
  AddTransaction(3, "2024-02-29", 2, 1, "7.5", "uno");
  OpenPage();
  CDlgInfoAdd& editor = PressModify(1);
  EXPECT_TRUE(editor.Modifying());
  EXPECT_EQ(editor.FromPicker()->GetText(), QStringLiteral("Banco"));
  EXPECT_EQ(editor.RemarkField()->toPlainText(), QStringLiteral("uno"));
  EXPECT_FALSE(page->isEnabled());
  editor.OnCancel();
  PressNew();
  EXPECT_FALSE(editor.Modifying());
  EXPECT_TRUE(editor.FromPicker()->GetText().isEmpty());
  EXPECT_TRUE(editor.RemarkField()->toPlainText().isEmpty());
}

}  // namespace

namespace {

// A peso and a dollar account: the editor shows both abbreviations, proposes
// what arrives at today's factor, keeps what the user typed instead, shows it
// again when the transaction is changed, and forgets it for one currency.
TEST_F(EditorTest, ATransferBetweenTwoCurrenciesKeepsTheAmountThatArrived) {
  AddCurrency(2, "Dolar", "0.92");
  AddAccount({.id = 5, .name = "Cuenta USD", .currency = 2});
  OpenPage();
  CDlgInfoAdd& editor = PressNew();
  ChooseInTree(editor.FromPicker(), QStringLiteral("Caja"));
  ChooseInTree(editor.ToPicker(), QStringLiteral("Banco"));
  EXPECT_FALSE(editor.ReceivedField()->isVisible());
  EXPECT_EQ(editor.FromAbrLabel()->text(), "Pes");
  ChooseInTree(editor.ToPicker(), QStringLiteral("Cuenta USD"));
  ASSERT_TRUE(editor.ReceivedField()->isVisible());
  EXPECT_EQ(editor.ToAbrLabel()->text(), "Dol");
  // Each abbreviation right of its field, which grows to its widest amount.
  EXPECT_GT(editor.FromAbrLabel()->x(), editor.AmountField()->geometry().right());
  EXPECT_GT(editor.ToAbrLabel()->x(), editor.ReceivedField()->geometry().right());
  EXPECT_GT(editor.ReceivedField()->y(), editor.AmountField()->geometry().bottom());
  EXPECT_GT(editor.RemarkField()->y(), editor.ReceivedField()->geometry().bottom());
  TypeAmount(editor, "100", "00");
  const QString point = FromUtf8(editor.ReceivedField()->Syntax().decimal);
  EXPECT_EQ(editor.ReceivedField()->GetText(), "108" + point + "70");  // 100 / 0,92

  // Something no number is refused there, with the focus on it.
  editor.ReceivedField()->setText(QStringLiteral("1.0.8"));
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told.front().startsWith("El importe recibido «1.0.8» no es un número"));
  EXPECT_EQ(editor.focusWidget(), editor.ReceivedField());
  prompt.told.clear();

  editor.ReceivedField()->setText("108" + point + "50");
  ChooseInTree(editor.ToPicker(), QStringLiteral("Cuenta USD"));  // chosen again: what was typed stays
  QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_DOUBLE_EQ(Read(1).amount, 100);
  EXPECT_EQ(ReadReceivedAmount(db, 1), 108.5);

  CDlgInfoAdd& again = PressModify(1);
  EXPECT_EQ(again.ReceivedField()->GetText(), "108" + point + "50");
  ChooseInTree(again.ToPicker(), QStringLiteral("Banco"));
  EXPECT_FALSE(again.ReceivedField()->isVisible());
  QTest::mouseClick(again.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_EQ(ReadReceivedAmount(db, 1), std::nullopt);
}

}  // namespace
