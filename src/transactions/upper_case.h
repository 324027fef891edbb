// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Returns a UTF-8 text with its letters in upper case, as the filter compares
// them: ASCII, the Latin-1 letters (à -> À, ÿ -> Ÿ) and the Latin Extended-A
// letters (š -> Š, œ -> Œ, ž -> Ž), which covers every letter a Windows-1252
// file can hold. Other characters, and bytes that are not valid UTF-8, are
// copied unchanged. Independent of the C library's locale.
std::string UpperCaseUtf8(std::string_view text);

// The same, appended to `out` (no allocation per call when `out` has room).
void AppendUpperCaseUtf8(std::string_view text, std::string& out);
