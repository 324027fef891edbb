#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_import_checks.h"
#include "import/ofx_reader.h"

// The tag check in front of libofx and the joining of its results with it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LooksLikeOfx(bytes);
  CheckStatementRead(ReadOfx(bytes), bytes);
  return 0;
}
