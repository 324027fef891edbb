// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Loads a statement file within a size limit and turns its bytes into UTF-8 text.
// LoadStatementFile gives the raw bytes; DecodeStatement looks for UTF-16 by its mark, drops a
// UTF-8 mark, refuses NUL bytes and only then applies the chosen encoding. Refusals come back as
// values with a message for the user, naming a line, counted from 1, where the fault has a place
// in the text.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view WithoutBom(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  return bytes;
}

int LineOf(std::string_view text, size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The first line holding a byte sequence that is not UTF-8, or 0.
int FirstNonUtf8Line(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A line break byte never occurs inside a UTF-8 sequence, so cutting there cannot make a good
    // sequence look broken.
    if (!IsValidUtf8(text.substr(start, end - start))) return LineOf(text, start);
    start = end + 1;
  }
  return 0;
}

// Does not check for surrogates; the caller has ruled them out. U+20AC takes the three-byte branch
// and gives E2 82 AC.
void AppendCodePoint(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Excel's "Texto Unicode" (and the banks that save through it) writes UTF-16
// with its mark, which alone tells it; nothing for any other bytes. The error
// names the line of a lone half of a pair, or of an odd last byte.
std::optional<DecodedText> FromUtf16WithMark(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  // Through unsigned char, since a signed char holding 0xFF would not compare equal to 0xFF.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  bool little = false;
  if (byte(0) == 0xFF && byte(1) == 0xFE) little = true;
  else if (!(byte(0) == 0xFE && byte(1) == 0xFF)) return std::nullopt;
  const auto unit = [&](size_t i) -> char32_t {
    return little ? static_cast<char32_t>(byte(i) | (byte(i + 1) << 8)) : static_cast<char32_t>((byte(i) << 8) | byte(i + 1));
  };
  DecodedText decoded;
  int line = 1;
  size_t i = 2;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t code = unit(i);
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step then
      // passes over the second half.
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // Leaves i short of the end, which the check after the loop reports; an odd last byte ends
      // there too.
      break;
    }
    if (code == 0) return DecodedText{{}, LineError(line, "el archivo no es de texto, así que no es un extracto bancario.")};
    if (code == '\n') ++line;
    AppendCodePoint(decoded.text, code);
  }
  if (i < bytes.size()) return DecodedText{{}, LineError(line, "el texto UTF-16 del archivo está cortado o mal formado.")};
  return decoded;
}

}  // namespace

std::optional<StatementError> CheckStatementSize(std::size_t size) {
  if (size <= kMaxStatementBytes) return std::nullopt;
  return StatementError{0, "El archivo es demasiado grande para ser un extracto bancario (ocupa más de " +
                               std::to_string(kMaxStatementBytes / (1024 * 1024)) + " MB)."};
}

StatementBytes LoadStatementFile(const std::string& path) {
  std::error_code code;
  const std::filesystem::path file(path);
  if (!std::filesystem::exists(file, code)) return {{}, StatementError{0, "El archivo «" + path + "» no existe."}};
  if (std::filesystem::is_directory(file, code))
    return {{}, StatementError{0, "«" + path + "» es una carpeta, no un archivo."}};
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  if (code) return {{}, StatementError{0, "No se puede leer el archivo «" + path + "»."}};
  // Checked before the resize below, so an oversized file takes no memory.
  if (auto tooBig = CheckStatementSize(static_cast<std::size_t>(size))) return {{}, std::move(tooBig)};
  std::ifstream in(file, std::ios::binary);
  StatementBytes result;
  result.bytes.resize(static_cast<size_t>(size));
  // A file that shrank after it was sized gives fewer bytes than asked for, which fails the read
  // as well.
  if (!in || !in.read(result.bytes.data(), static_cast<std::streamsize>(size)))
    return {{}, StatementError{0, "No se puede leer el archivo «" + path + "»."}};
  return result;
}

TextEncoding GuessEncoding(std::string_view bytes) {
  return IsValidUtf8(WithoutBom(bytes)) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

DecodedText DecodeStatement(std::string_view bytes, TextEncoding encoding) {
  // Comes first, whatever encoding was chosen: UTF-16 holds a zero byte for each ASCII character,
  // which the NUL check below would refuse.
  if (std::optional<DecodedText> wide = FromUtf16WithMark(bytes)) return std::move(*wide);
  bytes = WithoutBom(bytes);
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    return {{}, LineError(LineOf(bytes, nul), "el archivo no es de texto, así que no es un extracto bancario.")};
  if (encoding == TextEncoding::Windows1252) return {Windows1252ToUtf8(bytes), std::nullopt};
  if (IsValidUtf8(bytes)) return {std::string(bytes), std::nullopt};
  return {{}, LineError(FirstNonUtf8Line(bytes),
                        "el texto no está en UTF-8; elija la codificación Windows-1252.")};
}
