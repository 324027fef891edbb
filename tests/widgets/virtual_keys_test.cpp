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
