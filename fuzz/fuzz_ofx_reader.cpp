// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_import_checks.h"
#include "import/ofx_reader.h"
#include "import/sgml_catalogs.h"
#include "import/statement_reader.h"

namespace {

// The input inside one movement of a statement, behind as many nested tags as
// its first byte says (up to a little past the depth the reader accepts), so
// that deep nesting and what follows it are tried on every run.
std::string NestedInMovement(std::string_view bytes) {
  const int depth = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front()) % (kMaxOfxDepth + 8);
  std::string text =
      "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>1</BANKACCTFROM>"
      "<BANKTRANLIST>\n<STMTTRN><DTPOSTED>20240301<TRNAMT>-1.00";
  for (int i = 0; i < depth; ++i) text += "<T" + std::to_string(i % 7) + ">";
  text += bytes.empty() ? std::string_view() : bytes.substr(1);
  return text + "</STMTTRN>\n</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

}  // namespace

// As the programs do first thing: what another user left in the temporary
// folder must not steer the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IgnoreCatalogsBesideStatements();
  return 0;
}

// The tag check in front of libofx and the joining of its results with it;
// pieces of two movements, so that the cutting of long statements runs on the
// small files a fuzzer makes (with fewer movements the file goes whole); each
// of up to two accounts; and the input nested deep inside a movement.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LooksLikeOfx(bytes);
  const StatementRead read = ReadOfx(bytes, 1, nullptr, 2);
  CheckStatementRead(read, bytes);
  StatementOptions options;
  options.format = StatementFormat::Ofx;
  options.statement = 1;
  CheckDescriptionsAndKey(read, bytes, options);
  if (size % 3 == 0) CheckStatementRead(ReadOfx(bytes, 2, nullptr, 2), bytes);
  const std::string nested = NestedInMovement(bytes);
  CheckStatementRead(ReadOfx(nested), nested);
  return 0;
}
