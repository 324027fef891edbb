// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "cli_fixture.h"
#include "support/child_output.h"

namespace {

// The tool started as a user starts it, so that what its main() sets up counts.
class CliProcessTest : public CliFixture {};

// Another user of the machine has left a "catalog" in the shared temporary
// folder, where libofx puts its copy of the statement: a pipe that nobody
// writes to, which kept the preview waiting for ever.
TEST_F(CliProcessTest, AnOfxPreviewEndsWhateverCatalogTheTemporaryFolderHolds) {
  Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0), (0, 2, 'Supermercado', 0, 0, 1, 0, 1)",
        "INSERT INTO DUNRO VALUES (1, '2024-03-05', 1, 2, 54.3, 'MERCADONA')"});
  const std::string statement = dir.file("extracto.ofx");
  std::ofstream(statement, std::ios::binary)
      << "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n"
         "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>9<ACCTTYPE>CHECKING"
         "</BANKACCTFROM>\n<BANKTRANLIST>\n"
         "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-54.30<FITID>1<NAME>MERCADONA</STMTTRN>\n"
         "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  const TempDir shared;
  ASSERT_EQ(mkfifo(shared.file("catalog").c_str(), 0666), 0);
  const auto output = ChildOutput(
      [&] {
        setenv("TMPDIR", shared.path().c_str(), 1);
        execl(DUNRO_CLI_PROGRAM, "dunro-cli", "--db", path.c_str(), "--format", "csv", "import-preview",
              statement.c_str(), "--account", "Banco", static_cast<char*>(nullptr));
      },
      30);
  ASSERT_TRUE(output.has_value()) << "the preview never ended";
  EXPECT_EQ(*output, "Fecha,Monto,Descripcion,Duplicado,Contrapartida\r\n2024-03-05,-54.30,MERCADONA,1,Supermercado\r\n");
}

}  // namespace
