// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/sgml_catalogs.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "import/ofx_reader.h"
#include "support/child_output.h"
#include "support/temp_dir.h"

namespace {

const char kStatement[] =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
    "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
    "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>0081<ACCTID>123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
    "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-54,30<FITID>1<NAME>MERCADONA &amp; CO</STMTTRN>\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240301<TRNAMT>2100.00<FITID>2<NAME>NOMINA<MEMO>Marzo</STMTTRN>\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";

// The statement read as the program reads it, with `folder` as the temporary
// folder, a row a line; none when the reading had not ended after half a
// minute (it takes a fraction of a second).
std::optional<std::string> ReadWithTemporaryFolder(const std::string& folder) {
  return ChildOutput(
      [&] {
        setenv("TMPDIR", folder.c_str(), 1);
        IgnoreCatalogsBesideStatements();
        const StatementRead read = ReadOfx(kStatement);
        if (!read.ok()) std::printf("%s\n", read.error->message.c_str());
        for (const StatementRow& row : read.rows)
          std::printf("%s %lld %s|%s\n", row.date.c_str(), static_cast<long long>(row.cents), row.description.c_str(),
                      row.memo.c_str());
      },
      30);
}

// What another user of the machine can leave in the shared temporary folder,
// where libofx puts its copy of the statement.
TEST(SgmlCatalogsTest, ACatalogInTheTemporaryFolderChangesNoReading) {
  struct Case {
    const char* name;
    const char* catalog;  // the text of the file "catalog"; null: a pipe nobody writes to
    bool pipeBeside;      // a pipe named "pipe" beside it
  };
  const Case cases[] = {
      {"none", "", false},
      {"a pipe nobody writes to", nullptr, false},
      {"a catalog that takes in such a pipe", "CATALOG \"pipe\"\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir shared;
    if (c.catalog == nullptr) {
      ASSERT_EQ(mkfifo(shared.file("catalog").c_str(), 0666), 0);
    } else if (*c.catalog != '\0') {
      std::ofstream(shared.file("catalog")) << c.catalog;
    }
    if (c.pipeBeside) {
      ASSERT_EQ(mkfifo(shared.file("pipe").c_str(), 0666), 0);
    }
    const auto rows = ReadWithTemporaryFolder(shared.path());
    if (!rows) {
      ADD_FAILURE() << "the reading never ended";
      continue;
    }
    EXPECT_EQ(*rows, "2024-03-05 -5430 MERCADONA & CO|\n2024-03-01 210000 NOMINA|Marzo\n");
  }
}

}  // namespace
