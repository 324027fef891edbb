// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/text_encoding.h"
#include "import/statement.h"

// The largest statement file read. A year of daily movements is far below it;
// anything bigger is not a statement and would only fill memory.
inline constexpr std::size_t kMaxStatementBytes = 20u * 1024u * 1024u;

// A file's bytes, or why they could not be read.
struct StatementBytes {
  std::string bytes;
  std::optional<StatementError> error;
};

// Reads a whole file: an error for one that does not exist, cannot be read, is
// a folder, or is bigger than kMaxStatementBytes (then nothing is read).
StatementBytes LoadStatementFile(const std::string& path);

// The same size limit for bytes already in memory.
std::optional<StatementError> CheckStatementSize(std::size_t size);

// UTF-8 when the bytes are well-formed UTF-8 (pure ASCII included), else
// Windows-1252, which every byte sequence is.
TextEncoding GuessEncoding(std::string_view bytes);

// A statement's text as UTF-8.
struct DecodedText {
  std::string text;
  std::optional<StatementError> error;
};

// Decodes the bytes from `encoding`, dropping a UTF-8 byte-order mark. Errors:
// a NUL byte (not a text file), and UTF-8 chosen for bytes that are not, with
// the first line that is not. Line breaks are kept, so lines keep their numbers.
DecodedText DecodeStatement(std::string_view bytes, TextEncoding encoding);
