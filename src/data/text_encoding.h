// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The character set in which a database file holds its text. Files made by the
// Windows program hold single-byte Windows-1252 text; files made here hold UTF-8.
// The program itself works in UTF-8 throughout; the connection converts at its edge.
enum class TextEncoding { Utf8, Windows1252 };

// Returns the UTF-8 form of a Windows-1252 text. Never fails: the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same number, as Windows itself does.
std::string Windows1252ToUtf8(std::string_view text);

// Returns the Windows-1252 form of a UTF-8 text, or nothing when the text holds a
// character that Windows-1252 cannot hold or is not valid UTF-8.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of a code point below U+10000.
void AppendUtf8(std::string& out, char32_t codePoint);

// True when every byte is below 0x80.
bool IsAscii(std::string_view text);
