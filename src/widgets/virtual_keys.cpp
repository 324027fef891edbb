// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/virtual_keys.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The values of Qt::Key that we need; the core may not include Qt.
namespace qt {
// Translates between Qt keys, X11 key positions and Windows virtual-key codes, and turns stored
// codes into the text a user reads. Letters, digits, keypad digits and F keys are computed from
// their ranges; the other named keys come from one table that serves both directions and the
// names. A key event can be resolved by position, which yields 0 outside the main block, or by its
// Qt key, which covers the arrows, the keypad and the F keys too. The tables are constant and the
// functions keep no state, so calls may come in any order.
constexpr int kEscape = 0x01000000, kTab = 0x01000001, kBacktab = 0x01000002, kBackspace = 0x01000003;
constexpr int kReturn = 0x01000004, kEnter = 0x01000005, kInsert = 0x01000006, kDelete = 0x01000007;
constexpr int kPause = 0x01000008, kPrint = 0x01000009, kClear = 0x0100000b;
constexpr int kHome = 0x01000010, kEnd = 0x01000011, kLeft = 0x01000012, kUp = 0x01000013;
constexpr int kRight = 0x01000014, kDown = 0x01000015, kPageUp = 0x01000016, kPageDown = 0x01000017;
constexpr int kCapsLock = 0x01000024, kNumLock = 0x01000025, kScrollLock = 0x01000026;
constexpr int kF1 = 0x01000030, kF24 = 0x01000047, kMenu = 0x01000055;
constexpr int kSpace = 0x20, k0 = 0x30, k9 = 0x39, kA = 0x41, kZ = 0x5a;
}  // namespace qt

// One row serves three lookups: Qt key to code, code to Qt key, and code to name. `keypad` tells
// apart rows that share a Qt key: '-' is 0x6D on the keypad and 0xBD in the main block.
struct KeyName {
  uint16_t virtualKey;
  int qtKey;
  bool keypad;
  const char* name;
};

// Named keys other than letters, digits and F keys. Names as the Spanish
// keyboard labels them.
constexpr std::array kNamedKeys = {
    KeyName{0x08, qt::kBackspace, false, "Retroceso"},
    KeyName{0x09, qt::kTab, false, "Tab"},
    KeyName{0x0C, qt::kClear, false, "Borrar"},
    KeyName{0x0D, qt::kReturn, false, "Entrar"},
    KeyName{0x13, qt::kPause, false, "Pausa"},
    KeyName{0x14, qt::kCapsLock, false, "Bloq May\xC3\xBAs"},
    KeyName{0x1B, qt::kEscape, false, "Esc"},
    KeyName{0x20, qt::kSpace, false, "Espacio"},
    KeyName{0x21, qt::kPageUp, false, "Re P\xC3\xA1g"},
    KeyName{0x22, qt::kPageDown, false, "Av P\xC3\xA1g"},
    KeyName{0x23, qt::kEnd, false, "Fin"},
    KeyName{0x24, qt::kHome, false, "Inicio"},
    KeyName{0x25, qt::kLeft, false, "Izquierda"},
    KeyName{0x26, qt::kUp, false, "Arriba"},
    KeyName{0x27, qt::kRight, false, "Derecha"},
    KeyName{0x28, qt::kDown, false, "Abajo"},
    KeyName{0x2C, qt::kPrint, false, "Impr Pant"},
    KeyName{0x2D, qt::kInsert, false, "Insert"},
    KeyName{0x2E, qt::kDelete, false, "Supr"},
    KeyName{0x5D, qt::kMenu, false, "Aplicaci\xC3\xB3n"},
    KeyName{0x6A, '*', true, "Num *"},
    KeyName{0x6B, '+', true, "Num +"},
    KeyName{0x6D, '-', true, "Num -"},
    KeyName{0x6E, '.', true, "Num ."},
    KeyName{0x6F, '/', true, "Num /"},
    KeyName{0x90, qt::kNumLock, false, "Bloq Num"},
    KeyName{0x91, qt::kScrollLock, false, "Bloq Despl"},
    // The punctuation keys of a US layout, by their unshifted character.
    KeyName{0xBA, ';', false, ";"},
    KeyName{0xBB, '=', false, "="},
    KeyName{0xBC, ',', false, ","},
    KeyName{0xBD, '-', false, "-"},
    KeyName{0xBE, '.', false, "."},
    KeyName{0xBF, '/', false, "/"},
    KeyName{0xC0, '`', false, "`"},
    KeyName{0xDB, '[', false, "["},
    KeyName{0xDC, '\\', false, "\\"},
    KeyName{0xDD, ']', false, "]"},
    KeyName{0xDE, '\'', false, "'"},
};

// Qt reports the character a shifted key gives; the key is the unshifted one.
int UnshiftedKey(int qtKey) {
  // The pairs are those of a US keyboard. '+' becomes '=', so a main-block plus ends at 0xBB; the
  // keypad plus has to be matched before this is called, or it would lose its own code 0x6B.
  switch (qtKey) {
    case ':': return ';';
    case '+': return '=';
    case '<': return ',';
    case '_': return '-';
    case '>': return '.';
    case '?': return '/';
    case '~': return '`';
    case '{': return '[';
    case '|': return '\\';
    case '}': return ']';
    case '"': return '\'';
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ')': return '0';
    default: return qtKey;
  }
}

// Gives 0 when the keypad has no code of its own for the key, which tells the caller to go on with
// the ordinary lookup. Digits move from 0x30 to 0x60: '7' is 0x37, so the result is 0x67.
uint16_t KeypadVirtualKey(int qtKey) {
  if (qtKey >= qt::k0 && qtKey <= qt::k9) return static_cast<uint16_t>(0x60 + (qtKey - qt::k0));
  if (qtKey == ',') return 0x6E;  // the decimal key prints a comma in some layouts
  // Both Enter keys share 0x0D, so the way back from that code gives Return with the keypad flag
  // off.
  if (qtKey == qt::kEnter) return 0x0D;
  for (const KeyName& entry : kNamedKeys) {
    if (entry.keypad && entry.qtKey == qtKey) return entry.virtualKey;
  }
  return 0;  // with Num Lock off the keypad sends arrows and Home: the plain codes
}

// The main block of a PC keyboard by X11 key code (evdev + 8). Letters and
// digits keep their US place on every layout, as on Windows.
constexpr uint32_t kFirstRowDigit = 10;  // "1" .. "9", then "0" at 19
// Each row is in ascending key-code order without gaps, because the code minus the row's first
// code is the index: 26 - 24 = 2 gives 'E'. The capital letter is itself the virtual-key code.
constexpr std::array<uint8_t, 10> kTopLetterRow = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P'};  // 24..33
constexpr std::array<uint8_t, 9> kHomeLetterRow = {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};       // 38..46
constexpr std::array<uint8_t, 7> kBottomLetterRow = {'Z', 'X', 'C', 'V', 'B', 'N', 'M'};                // 52..58

// A punctuation key: its code on the US layout, and on the Spanish one with the
// symbols (unshifted, shifted, and the forms without dead keys) that show the
// Spanish layout is in use.
struct PunctuationKey {
  uint32_t nativeKeyCode;
  uint16_t us;
  uint16_t spanish;
  std::array<uint32_t, 4> spanishSymbols;  // 0: unused
};

// Where the symbol list is empty both layouts give the same code, so the symbol cannot change the
// answer. A new row whose two codes differ needs at least one symbol, or its Spanish code is never
// chosen.
constexpr std::array kPunctuationKeys = {
    PunctuationKey{49, 0xC0, 0xDC, {0xBA, 0xAA}},                  // ` ~ | º ª
    PunctuationKey{20, 0xBD, 0xDB, {'\'', '?'}},                  // - _ | ' ?
    PunctuationKey{21, 0xBB, 0xDD, {0xA1, 0xBF}},                  // = + | ¡ ¿
    PunctuationKey{34, 0xDB, 0xBA, {0xFE50, 0xFE52, '`', '^'}},    // [ { | dead ` ^
    PunctuationKey{35, 0xDD, 0xBB, {'+', '*'}},                    // ] } | + *
    PunctuationKey{47, 0xBA, 0xC0, {0xF1, 0xD1}},                  // ; : | ñ Ñ
    PunctuationKey{48, 0xDE, 0xDE, {}},                            // ' " | dead ´ ¨
    PunctuationKey{51, 0xDC, 0xBF, {0xE7, 0xC7}},                  // \ | | ç Ç
    PunctuationKey{59, 0xBC, 0xBC, {}},                            // , < | , ;
    PunctuationKey{60, 0xBE, 0xBE, {}},                            // . > | . :
    PunctuationKey{61, 0xBF, 0xBD, {'-', '_'}},                    // / ? | - _
    PunctuationKey{94, 0xE2, 0xE2, {}},                            // the key beside left Shift: < >
};

}  // namespace

// The digit row, the letter rows and the punctuation table cover separate key codes, so at most
// one of them answers. The symbol matters only for punctuation.
uint16_t VirtualKeyFromKeyPosition(uint32_t nativeKeyCode, uint32_t keySymbol) {
  const auto inRow = [nativeKeyCode](uint32_t first, const auto& row) -> uint16_t {
    // The lower bound is tested first because the subtraction is unsigned and would wrap for a
    // code below `first`. 0 can mean "not in this row" since no row holds a zero.
    return nativeKeyCode >= first && nativeKeyCode < first + row.size() ? row[nativeKeyCode - first] : 0;
  };
  if (nativeKeyCode >= kFirstRowDigit && nativeKeyCode < kFirstRowDigit + 10)
    return static_cast<uint16_t>('0' + (nativeKeyCode - kFirstRowDigit + 1) % 10);
  if (const uint16_t letter = inRow(24, kTopLetterRow)) return letter;
  if (const uint16_t letter = inRow(38, kHomeLetterRow)) return letter;
  if (const uint16_t letter = inRow(52, kBottomLetterRow)) return letter;
  for (const PunctuationKey& key : kPunctuationKeys) {
    if (key.nativeKeyCode != nativeKeyCode) continue;
    // Unused slots hold 0, so a missing symbol must be ruled out before the search, or it would
    // match the padding and pick the Spanish code. Key 47 gives 0xC0 with the symbol 0xF1, and
    // 0xBA with symbol 0.
    const bool spanish = keySymbol != 0 && std::find(key.spanishSymbols.begin(), key.spanishSymbols.end(),
                                                     keySymbol) != key.spanishSymbols.end();
    return spanish ? key.spanish : key.us;
  }
  return 0;
}

uint16_t VirtualKeyFromQtKey(int qtKey, bool keypad) {
  if (keypad) {
    // A miss falls through, so an arrow or Home sent by the keypad still gets its plain code
    // below.
    if (const uint16_t code = KeypadVirtualKey(qtKey)) return code;
  }
  if (qtKey >= 'a' && qtKey <= 'z') qtKey -= 'a' - 'A';
  // Capital letters have the same value in Qt, ASCII and the virtual-key codes; this relies on the
  // folding of small letters just above.
  if (qtKey >= qt::kA && qtKey <= qt::kZ) return static_cast<uint16_t>(qtKey);
  if (qtKey == qt::kEnter) return 0x0D;
  if (qtKey == qt::kBacktab) return 0x09;  // Shift+Tab arrives as its own key
  // Both ranges run without gaps from F1 to F24: F5 is kF1 + 4, so 0x74.
  if (qtKey >= qt::kF1 && qtKey <= qt::kF24) return static_cast<uint16_t>(0x70 + (qtKey - qt::kF1));
  // Has to come before the digit test and the table search, which know only unshifted characters:
  // '!' turns into '1' and leaves as 0x31 on the next line.
  qtKey = UnshiftedKey(qtKey);
  if (qtKey >= qt::k0 && qtKey <= qt::k9) return static_cast<uint16_t>(qtKey);
  for (const KeyName& entry : kNamedKeys) {
    // Keypad rows are skipped because they stand earlier in the table: '*', '+' and '-' style
    // duplicates would otherwise give the keypad code to a main-block key.
    if (!entry.keypad && entry.qtKey == qtKey) return entry.virtualKey;
  }
  return 0;
}

// Computed ranges are tried first, then the table. `keypad` may be null; otherwise it is written
// on every call, and is false when the code is unknown and the result is 0.
int QtKeyFromVirtualKey(uint16_t virtualKey, bool* keypad) {
  bool fromKeypad = false;
  int qtKey = 0;
  if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
    qtKey = virtualKey;
  } else if (virtualKey >= 0x30 && virtualKey <= 0x39) {
    qtKey = virtualKey;
  } else if (virtualKey >= 0x60 && virtualKey <= 0x69) {
    qtKey = qt::k0 + (virtualKey - 0x60);
    fromKeypad = true;
  } else if (virtualKey >= 0x70 && virtualKey <= 0x87) {
    qtKey = qt::kF1 + (virtualKey - 0x70);
  } else {
    for (const KeyName& entry : kNamedKeys) {
      // No code appears twice in the table, so the first match is the only one.
      if (entry.virtualKey == virtualKey) {
        qtKey = entry.qtKey;
        fromKeypad = entry.keypad;
        break;
      }
    }
  }
  if (keypad != nullptr) *keypad = fromKeypad;
  return qtKey;
}

std::string VirtualKeyName(uint16_t virtualKey) {
  if ((virtualKey >= 0x41 && virtualKey <= 0x5A) || (virtualKey >= 0x30 && virtualKey <= 0x39)) {
    // These codes equal the ASCII characters, so the code is its own name.
    return std::string(1, static_cast<char>(virtualKey));
  }
  if (virtualKey >= 0x60 && virtualKey <= 0x69) return "Num " + std::to_string(virtualKey - 0x60);
  // 0x74 - 0x70 + 1 = 5, hence "F5".
  if (virtualKey >= 0x70 && virtualKey <= 0x87) return "F" + std::to_string(virtualKey - 0x70 + 1);
  for (const KeyName& entry : kNamedKeys) {
    if (entry.virtualKey == virtualKey) return entry.name;
  }
  // Room for the longest result: "0xFFFF" takes six characters and the terminator.
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(virtualKey));
  return code;
}

// Modifiers come in a fixed order, Ctrl, Shift, Alt, whatever their flag values. The extended flag
// adds no text: modifiers 2 | 8 with key 0x21 read as "Ctrl + Re Pág".
std::string HotKeyText(KeyCombo combo) {
  if (combo.modifiers == 0 && combo.key == 0) return "Ninguno";
  std::string text;
  const auto add = [&text](const std::string& part) {
    // The separator goes in only when something precedes, so a key without modifiers has no
    // leading plus.
    if (!text.empty()) text += " + ";
    text += part;
  };
  if (combo.modifiers & hotkey::kCtrl) add("Ctrl");
  if (combo.modifiers & hotkey::kShift) add("Shift");
  if (combo.modifiers & hotkey::kAlt) add("Alt");
  // Modifiers stored without a key show alone: 5 and 0 give "Shift + Alt".
  if (combo.key != 0) add(VirtualKeyName(combo.key));
  return text;
}
