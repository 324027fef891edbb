// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_import_checks.h"
#include "import/ofx_reader.h"

// The tag check in front of libofx and the joining of its results with it;
// pieces of two movements, so that the cutting of long statements runs on the
// small files a fuzzer makes (with fewer movements the file goes whole).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LooksLikeOfx(bytes);
  CheckStatementRead(ReadOfx(bytes, 1, nullptr, 2), bytes);
  return 0;
}
