// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Shortcuts are stored as Windows virtual-key codes with modifier flags, so that
// files made by the Windows program keep working. One mapping serves the hot-key
// field and the transaction editor.
namespace hotkey {
inline constexpr uint16_t kShift = 1;
inline constexpr uint16_t kCtrl = 2;
inline constexpr uint16_t kAlt = 4;
inline constexpr uint16_t kExtended = 8;
}  // namespace hotkey

struct KeyCombo {
  uint16_t modifiers = 0;  // SHORTCUT1
  uint16_t key = 0;        // SHORTCUT2
  bool operator==(const KeyCombo&) const = default;
};

// The virtual-key code of a Qt key (the integer value of Qt::Key); `keypad` is
// true when the key came from the numeric keypad. 0 for keys with no code
// (modifier keys alone, unknown keys).
uint16_t VirtualKeyFromQtKey(int qtKey, bool keypad);

// The virtual-key code of the physical key that an X11 or Wayland key code
// (the evdev code plus 8) names, as Windows gives it, so that a stored shortcut
// sits on the same key whatever the layout prints on it: letters and digits by
// their place on a US keyboard, and the punctuation keys as the Spanish Windows
// layout codes them when `keySymbol` (the X key symbol the key gave) is one the
// Spanish layout puts there, else as the US layout does. Returns 0 for the keys
// whose code does not depend on the layout (F keys, arrows, the keypad, ...);
// for those the Qt key decides.
uint16_t VirtualKeyFromKeyPosition(uint32_t nativeKeyCode, uint32_t keySymbol);

// The Qt key (integer value of Qt::Key) for a virtual-key code, and whether it is
// a keypad key; 0 when the code has no Qt key.
int QtKeyFromVirtualKey(uint16_t virtualKey, bool* keypad = nullptr);

// The text a user reads for a stored pair: "Ctrl + Shift + F5"; "Ninguno" for 0 and 0.
std::string HotKeyText(KeyCombo combo);

// The name of a virtual key alone ("F5", "A", "Num 7", "Supr"); the code in
// hexadecimal for keys without a name.
std::string VirtualKeyName(uint16_t virtualKey);
