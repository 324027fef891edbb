// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Returns a UTF-8 text as searches compare it, so that "nomina" finds "Nómina"
// and "cafeteria" finds "CAFETERÍA": letters in upper case (as UpperCaseUtf8)
// and the accented Latin letters a Windows-1252 file can hold taken to their
// base letter (Á -> A, ñ -> N, Ç -> C, š -> S); combining accents (a text
// pasted in decomposed form) are dropped. Letters that are not a base letter
// with a mark (ß, Æ, Œ, Ð, Þ) keep their own upper case. Other characters, and
// bytes that are not valid UTF-8, are copied unchanged. Independent of the C
// library's locale. The result may be shorter than the text, never longer.
std::string SearchFolded(std::string_view text);

// The same, appended to `out` (no allocation per call when `out` has room).
void AppendSearchFolded(std::string_view text, std::string& out);

// True when `text` folded contains `foldedNeedle` (a SearchFolded text).
bool SearchFoldedContains(std::string_view text, std::string_view foldedNeedle, std::string& scratch);
