// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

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
    if (!IsValidUtf8(text.substr(start, end - start))) return LineOf(text, start);
    start = end + 1;
  }
  return 0;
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
  if (auto tooBig = CheckStatementSize(static_cast<std::size_t>(size))) return {{}, std::move(tooBig)};
  std::ifstream in(file, std::ios::binary);
  StatementBytes result;
  result.bytes.resize(static_cast<size_t>(size));
  if (!in || !in.read(result.bytes.data(), static_cast<std::streamsize>(size)))
    return {{}, StatementError{0, "No se puede leer el archivo «" + path + "»."}};
  return result;
}

TextEncoding GuessEncoding(std::string_view bytes) {
  return IsValidUtf8(WithoutBom(bytes)) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

DecodedText DecodeStatement(std::string_view bytes, TextEncoding encoding) {
  bytes = WithoutBom(bytes);
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos)
    return {{}, LineError(LineOf(bytes, nul), "el archivo no es de texto, así que no es un extracto bancario.")};
  if (encoding == TextEncoding::Windows1252) return {Windows1252ToUtf8(bytes), std::nullopt};
  if (IsValidUtf8(bytes)) return {std::string(bytes), std::nullopt};
  return {{}, LineError(FirstNonUtf8Line(bytes),
                        "el texto no está en UTF-8; elija la codificación Windows-1252.")};
}
