// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/hotkey_field.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Checks a field that records a key press as a pair, modifier flags and a key number, and shows
// that pair in Spanish. Key presses come in either simulated or built by hand with their native
// codes, and the tests compare the pair held with the text shown, since the two must agree. The
// others cover input that must leave the pair alone: modifiers by themselves, a disabled field,
// Escape and Enter, and text without a key press.
TEST(HotKeyFieldTest, KeyPressesGiveVirtualKeysAndFlags) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    KeyCombo combo;
    const char* text;
  };
  // Shift counts 1, Ctrl 2 and Alt 4, added up: Ctrl and Shift give 3, Ctrl and Alt 6. The keypad
  // adds no flag but changes the key, so its 7 is 0x67. "!" is held as Shift with the key of the
  // 1.
  const Case cases[] = {
      {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, {3, 116}, "Ctrl + Shift + F5"},
      {Qt::Key_A, Qt::ControlModifier, {2, 65}, "Ctrl + A"},
      {Qt::Key_F1, Qt::NoModifier, {0, 0x70}, "F1"},
      {Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier, {4, 0x67}, "Alt + Num 7"},
      {Qt::Key_Asterisk, Qt::KeypadModifier, {0, 0x6A}, "Num *"},
      {Qt::Key_Exclam, Qt::ShiftModifier, {1, 0x31}, "Shift + 1"},
      {Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, {6, 0x2E}, "Ctrl + Alt + Supr"},
      {Qt::Key_PageDown, Qt::NoModifier, {0, 0x22}, "Av P\xC3\xA1g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CHotKeyField field;
    QSignalSpy spy(&field, &CHotKeyField::hotKeyChanged);
    QTest::keyClick(&field, c.key, c.modifiers);
    EXPECT_EQ(field.GetHotKey(), c.combo);
    EXPECT_EQ(field.text(), QString::fromUtf8(c.text));
    // A click is a press and a release, but only one change may be signalled.
    EXPECT_EQ(spy.count(), 1);
  }
}

TEST(HotKeyFieldTest, ModifierAloneWaitsAndBackspaceClears) {
  CHotKeyField field;
  field.SetHotKey({2, 65});
  // A modifier on its own is only the start of a combination, so the pair already held stays.
  QTest::keyClick(&field, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyClick(&field, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(field.GetHotKey(), (KeyCombo{2, 65}));
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.GetHotKey(), (KeyCombo{0, 0}));
  EXPECT_EQ(field.text(), "Ninguno");
  // With a modifier Backspace is a key like any other.
  QTest::keyClick(&field, Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(field.GetHotKey(), (KeyCombo{2, 0x08}));
}

TEST(HotKeyFieldTest, DisabledFieldOnlyShows) {
  CHotKeyField field;
  // Only the keyboard is shut out; SetHotKey must go on changing the pair and its text.
  field.setEnabled(false);
  field.SetHotKey({3, 116});
  QTest::keyClick(&field, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(field.GetHotKey(), (KeyCombo{3, 116}));
  EXPECT_EQ(field.text(), "Ctrl + Shift + F5");
  field.SetHotKey({0, 0});
  EXPECT_EQ(field.text(), "Ninguno");
}

TEST(HotKeyFieldTest, EscapeAndEnterAloneGoOnToTheDialog) {
  CHotKeyField field;
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    // Built by hand so that its state can be read afterwards. An event starts out accepted, so
    // finding it not accepted shows that the field passed it on.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &press);
    EXPECT_FALSE(press.isAccepted());
  }
  EXPECT_EQ(field.GetHotKey(), (KeyCombo{0, 0}));
}

// Dead keys and input methods deliver text without a key press; it must not
// turn the shown pair into something the field does not hold.
TEST(HotKeyFieldTest, TextFromAnInputMethodChangesNothing) {
  CHotKeyField field;
  field.SetHotKey({2, 65});
  QInputMethodEvent compose;
  compose.setCommitString(QString::fromUtf8("\xC3\xA1"));
  QCoreApplication::sendEvent(&field, &compose);
  EXPECT_EQ(field.GetHotKey(), (KeyCombo{2, 65}));
  EXPECT_EQ(field.text(), "Ctrl + A");
}

TEST(HotKeyFieldTest, ComboFromKeyEventLeavesTheKeypadFlagOut) {
  const QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(ComboFromKeyEvent(plus), (KeyCombo{2, 0x6B}));
  // Key 0 tells the caller that no full combination has been pressed yet.
  const QKeyEvent shiftAlone(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(ComboFromKeyEvent(shiftAlone).key, 0);
}

}  // namespace

namespace {

TEST(HotKeyFieldTest, TakesThePhysicalKeyWhateverTheLayoutPrints) {
  // Key presses as X11 delivers them: the X key code and symbol beside Qt's key.
  const struct {
    const char* label;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The code of the physical key decides. Code 11 gives 0x32 whether the layout prints a quote
    // or an at sign, and code 24 gives Q though Qt reports a Cyrillic letter. The keypad row
    // differs: there Qt's key is used.
    quint32 keyCode;
    quint32 symbol;
    KeyCombo combo;
    const char* text;
  } cases[] = {
      {"Spanish Shift+2", Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, '"', {1, 0x32}, "Shift + 2"},
      {"US Shift+2", Qt::Key_At, Qt::ShiftModifier, 11, '@', {1, 0x32}, "Shift + 2"},
      {"Spanish Ctrl+\u00F1", 0xD1, Qt::ControlModifier, 47, 0xF1, {2, 0xC0}, "Ctrl + `"},
      {"Russian Ctrl+Q", 0x419, Qt::ControlModifier, 24, 0x6CA, {2, 0x51}, "Ctrl + Q"},
      {"keypad 7 still by its Qt key", Qt::Key_7, Qt::KeypadModifier, 79, 0xFFB7, {0, 0x67}, "Num 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CHotKeyField field;
    // The key clicks of QTest have no place for native codes, so the event is built and sent
    // directly.
    QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, c.keyCode, c.symbol, 0);
    QCoreApplication::sendEvent(&field, &press);
    EXPECT_EQ(field.GetHotKey(), c.combo);
    EXPECT_EQ(field.text().toStdString(), c.text);
  }
}

}  // namespace
