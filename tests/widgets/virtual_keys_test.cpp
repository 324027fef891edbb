// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

// Qt::Key values, written out because the core knows no Qt.
constexpr int kQtF1 = 0x01000030;
constexpr int kQtEscape = 0x01000000;

struct KeyCase {
  int qtKey;
  bool keypad;
  uint16_t virtualKey;
  const char* name;
};

// Keys that map both ways.
const KeyCase kKeys[] = {
    {'A', false, 0x41, "A"},
    {'Z', false, 0x5A, "Z"},
    {'0', false, 0x30, "0"},
    {'9', false, 0x39, "9"},
    {kQtF1, false, 0x70, "F1"},
    {kQtF1 + 4, false, 0x74, "F5"},
    {kQtF1 + 23, false, 0x87, "F24"},
    {'0', true, 0x60, "Num 0"},
    {'7', true, 0x67, "Num 7"},
    {'*', true, 0x6A, "Num *"},
    {'+', true, 0x6B, "Num +"},
    {'-', true, 0x6D, "Num -"},
    {'.', true, 0x6E, "Num ."},
    {'/', true, 0x6F, "Num /"},
    {0x01000012, false, 0x25, "Izquierda"},
    {0x01000013, false, 0x26, "Arriba"},
    {0x01000014, false, 0x27, "Derecha"},
    {0x01000015, false, 0x28, "Abajo"},
    {0x01000006, false, 0x2D, "Insert"},
    {0x01000007, false, 0x2E, "Supr"},
    {0x01000010, false, 0x24, "Inicio"},
    {0x01000011, false, 0x23, "Fin"},
    {0x01000016, false, 0x21, "Re P\xC3\xA1g"},
    {0x01000017, false, 0x22, "Av P\xC3\xA1g"},
    {' ', false, 0x20, "Espacio"},
    {0x01000004, false, 0x0D, "Entrar"},
    {0x01000001, false, 0x09, "Tab"},
    {0x01000003, false, 0x08, "Retroceso"},
    {kQtEscape, false, 0x1B, "Esc"},
    {0x01000008, false, 0x13, "Pausa"},
    {';', false, 0xBA, ";"},
    {'=', false, 0xBB, "="},
    {',', false, 0xBC, ","},
    {'-', false, 0xBD, "-"},
    {'.', false, 0xBE, "."},
    {'/', false, 0xBF, "/"},
    {'`', false, 0xC0, "`"},
    {'[', false, 0xDB, "["},
    {'\\', false, 0xDC, "\\"},
    {']', false, 0xDD, "]"},
    {'\'', false, 0xDE, "'"},
};

TEST(VirtualKeysTest, QtKeysAndVirtualKeysMapBothWays) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.keypad), c.virtualKey);
    bool keypad = !c.keypad;
    EXPECT_EQ(QtKeyFromVirtualKey(c.virtualKey, &keypad), c.qtKey);
    EXPECT_EQ(keypad, c.keypad);
    EXPECT_EQ(VirtualKeyName(c.virtualKey), c.name);
  }
}

TEST(VirtualKeysTest, OtherFormsOfTheSameKey) {
  struct Case {
    int qtKey;
    bool keypad;
    uint16_t virtualKey;
  };
  const Case cases[] = {
      {'a', false, 0x41},         // lower case letter
      {':', false, 0xBA},         // shifted punctuation is the same key
      {'+', false, 0xBB},
      {'<', false, 0xBC},
      {'_', false, 0xBD},
      {'?', false, 0xBF},
      {'"', false, 0xDE},
      {'|', false, 0xDC},
      {'!', false, 0x31},         // shifted digits
      {')', false, 0x30},
      {'*', false, 0x38},
      {',', true, 0x6E},          // the keypad's decimal key printing a comma
      {0x01000005, true, 0x0D},   // keypad Enter
      {0x01000010, true, 0x24},   // keypad Home with Num Lock off
      {0x01000002, false, 0x09},  // Shift+Tab
      {0x01000020, false, 0},     // Shift alone
      {0x01000021, false, 0},     // Control alone
      {0x01000023, false, 0},     // Alt alone
      {0x00D1, false, 0},         // a letter outside the US layout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qtKey);
    EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.keypad), c.virtualKey);
  }
  EXPECT_EQ(QtKeyFromVirtualKey(0xFF), 0);
}

TEST(VirtualKeysTest, PairTexts) {
  struct Case {
    KeyCombo combo;
    const char* text;
  };
  const Case cases[] = {
      {{0, 0}, "Ninguno"},
      {{3, 0x74}, "Ctrl + Shift + F5"},
      {{2, 0x41}, "Ctrl + A"},
      {{7, 0x67}, "Ctrl + Shift + Alt + Num 7"},
      {{0, 0x70}, "F1"},
      {{4, 0}, "Alt"},
      {{0, 0xE5}, "0xE5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HotKeyText(c.combo), c.text);
  }
}

}  // namespace

namespace {

// X key symbols (keysymdef.h) of keys outside Latin-1.
constexpr uint32_t kDeadGrave = 0xFE50;
constexpr uint32_t kDeadAcute = 0xFE51;
constexpr uint32_t kCyrillicShortI = 0x6CA;

struct PositionCase {
  const char* layout;
  uint32_t nativeKeyCode;  // X11 key code: evdev code + 8
  uint32_t keySymbol;      // what the layout gives for the key, Shift applied
  uint16_t virtualKey;     // what Windows stores for the same key on that layout
};

// Key codes and symbols as xkb's "us" and "es" layouts report them; the codes
// expected are those of the Windows US and Spanish layouts.
const PositionCase kPositions[] = {
    // Digits and letters by place, whatever they print.
    {"us", 11, '2', 0x32},
    {"us", 11, '@', 0x32},  // Shift+2
    {"es", 11, '"', 0x32},  // Shift+2 prints a double quote
    {"es", 19, '=', 0x30},  // Shift+0
    {"us", 10, '1', 0x31},
    {"us", 24, 'q', 0x51},
    {"us", 33, 'P', 0x50},
    {"us", 38, 'a', 0x41},
    {"us", 46, 'l', 0x4C},
    {"us", 52, 'z', 0x5A},
    {"us", 58, 'm', 0x4D},
    {"ru", 24, kCyrillicShortI, 0x51},  // a non-Latin layout keeps the places too
    // The punctuation keys, one row per key and layout.
    {"us", 49, '`', 0xC0},
    {"es", 49, 0xBA, 0xDC},  // º
    {"es", 49, 0xAA, 0xDC},  // ª
    {"us", 20, '-', 0xBD},
    {"us", 20, '_', 0xBD},
    {"es", 20, '\'', 0xDB},
    {"es", 20, '?', 0xDB},
    {"us", 21, '=', 0xBB},
    {"es", 21, 0xA1, 0xDD},  // ¡
    {"es", 21, 0xBF, 0xDD},  // ¿
    {"us", 34, '[', 0xDB},
    {"us", 34, '{', 0xDB},
    {"es", 34, kDeadGrave, 0xBA},
    {"es(nodeadkeys)", 34, '`', 0xBA},
    {"us", 35, ']', 0xDD},
    {"es", 35, '+', 0xBB},
    {"es", 35, '*', 0xBB},
    {"us", 47, ';', 0xBA},
    {"us", 47, ':', 0xBA},
    {"es", 47, 0xF1, 0xC0},  // ñ
    {"es", 47, 0xD1, 0xC0},  // Ñ, Shift or Caps Lock
    {"us", 48, '\'', 0xDE},
    {"es", 48, kDeadAcute, 0xDE},
    {"us", 51, '\\', 0xDC},
    {"es", 51, 0xE7, 0xBF},  // ç
    {"us", 59, ',', 0xBC},
    {"es", 59, ';', 0xBC},  // Shift+, is ; there, not the US ; key
    {"us", 60, '.', 0xBE},
    {"es", 60, ':', 0xBE},
    {"us", 61, '/', 0xBF},
    {"us", 61, '?', 0xBF},
    {"es", 61, '-', 0xBD},
    {"es", 61, '_', 0xBD},
    {"es", 94, '<', 0xE2},
    {"us", 47, 0, 0xBA},  // no symbol known: the US code
    // Keys whose code the Qt key gives on every layout.
    {"us", 67, 0xFFBE, 0},  // F1
    {"us", 79, 0xFFB7, 0},  // keypad 7, which Num Lock turns into Home
    {"us", 50, 0xFFE1, 0},  // Shift alone
    {"us", 65, ' ', 0},     // space
    {"us", 0, 'a', 0},      // no key code
};

TEST(VirtualKeysTest, KeyPositionsOfTheUsAndSpanishLayouts) {
  for (const PositionCase& c : kPositions) {
    SCOPED_TRACE(std::string(c.layout) + " key code " + std::to_string(c.nativeKeyCode) + " symbol " +
                 std::to_string(c.keySymbol));
    EXPECT_EQ(VirtualKeyFromKeyPosition(c.nativeKeyCode, c.keySymbol), c.virtualKey);
  }
}

}  // namespace
