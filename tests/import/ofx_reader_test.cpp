#include "import/ofx_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

// An OFX 1 statement around the given movement lines.
std::string Ofx(const std::string& movements, const std::string& charset = "1252") {
  return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:" + charset +
         "\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
         "<OFX>\n"
         "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20240310<LANGUAGE>SPA</SONRS>"
         "</SIGNONMSGSRSV1>\n"
         "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
         "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>0081<ACCTID>123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
         "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n" +  // line 15
         movements +
         "</BANKTRANLIST><LEDGERBAL><BALAMT>100<DTASOF>20240310</LEDGERBAL></STMTRS></STMTTRNRS>"
         "</BANKMSGSRSV1>\n</OFX>\n";
}

const std::string kMovements =
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-54,30<FITID>1<NAME>MERCADONA &amp; CO</STMTTRN>\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240301000000[+1:CET]<TRNAMT>2100.00<FITID>2<NAME>NOMINA<MEMO>Marzo"
    "</STMTTRN>\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240302235900[-5:EST]<TRNAMT>-1234.5<FITID>3<MEMO>Solo memo</STMTTRN>\n";

TEST(OfxReaderTest, ReadsMovementsWithTheDayTheFileWrites) {
  const std::string bytes = Ofx(kMovements);
  ASSERT_TRUE(LooksLikeOfx(bytes));
  const StatementRead read = ReadOfx(bytes);
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 3u);
  struct Expected {
    int line;
    const char* date;
    std::int64_t cents;
    const char* description;
  };
  const Expected expected[] = {
      {16, "2024-03-05", -5430, "MERCADONA & CO"},
      {17, "2024-03-01", 210000, "NOMINA"},
      {18, "2024-03-02", -123450, "Solo memo"},  // 23:59 in New York is the 3rd in UTC
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.rows[i].line, expected[i].line);
    EXPECT_EQ(read.rows[i].date, expected[i].date);
    EXPECT_EQ(read.rows[i].cents, expected[i].cents);
    EXPECT_EQ(read.rows[i].description, expected[i].description);
  }
}

TEST(OfxReaderTest, TextIsUtf8WhateverTheHeaderClaims) {
  const std::string utf8 = "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>Caf\xC3\xA9</STMTTRN>\n";
  const std::string latin = "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>Caf\xE9</STMTTRN>\n";
  for (const std::string& bytes : {Ofx(utf8), Ofx(latin), Ofx(utf8, "NONE")}) {
    const StatementRead read = ReadOfx(bytes);
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(read.rows[0].description, "Caf\xC3\xA9");
  }
}

TEST(OfxReaderTest, BrokenFilesAreRefusedWithTheLine) {
  const std::string whole = Ofx(kMovements);
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"cut inside a movement", whole.substr(0, whole.find("NOMINA")),
       "Línea 17: el movimiento que empieza aquí no se cierra: el archivo OFX está incompleto."},
      {"cut after the movements", whole.substr(0, whole.find("</BANKTRANLIST>")),
       "Línea 19: el archivo OFX termina sin cerrar <OFX>: está incompleto."},
      {"movement inside a movement",
       Ofx("<STMTTRN><DTPOSTED>20240305<TRNAMT>-1.00\n<STMTTRN><DTPOSTED>20240305<TRNAMT>-1.00</STMTTRN>\n"),
       "Línea 17: un movimiento <STMTTRN> empieza antes de cerrarse el de la línea 16."},
      {"bad date", Ofx("<STMTTRN><DTPOSTED>20240231<TRNAMT>-1.00<NAME>A</STMTTRN>\n"),
       "Línea 16: la fecha «20240231» no se puede leer."},
      {"no date", Ofx("<STMTTRN><TRNAMT>-1.00<NAME>A</STMTTRN>\n"),
       "Línea 16: el movimiento no tiene fecha (DTPOSTED)."},
      {"bad amount", Ofx("<STMTTRN><DTPOSTED>20240301<TRNAMT>diez<NAME>A</STMTTRN>\n"),
       "Línea 16: el importe «diez» no se puede leer."},
      {"no movements", Ofx(""), "El archivo OFX no tiene ningún movimiento que importar."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadOfx(c.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->message, c.message);
    EXPECT_TRUE(read.rows.empty());
  }
}

TEST(OfxReaderTest, AFileLibofxFindsIncompleteStillGivesItsMovements) {
  // No sign-on block: libofx reports the file as not valid OFX, and reads it all the same.
  const std::string bytes =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0"
      "<SEVERITY>INFO</STATUS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM>"
      "<BANKTRANLIST>\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>PAN</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240306<TRNAMT>-2.00<FITID>2<NAME>LECHE</STMTTRN>\n"
      "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  const StatementRead read = ReadOfx(bytes);
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[1].description, "LECHE");
  EXPECT_EQ(read.rows[1].cents, -200);
}

TEST(OfxReaderTest, RecognisesOfxHeadersOnly) {
  EXPECT_TRUE(LooksLikeOfx("\xEF\xBB\xBF\r\nOFXHEADER:100\n"));
  EXPECT_TRUE(LooksLikeOfx("<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX>"));
  EXPECT_TRUE(LooksLikeOfx("<OFX>\n<SIGNONMSGSRSV1>"));
  EXPECT_FALSE(LooksLikeOfx("<?xml version=\"1.0\"?>\n<tree/>"));
  EXPECT_FALSE(LooksLikeOfx("Fecha;Importe\n"));
}

TEST(OfxReaderTest, LeavesNoTemporaryFileBehind) {
  // A temporary folder of its own, so readers running beside this test do not count.
  TempDir dir;
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  ASSERT_TRUE(ReadOfx(Ofx(kMovements)).ok());
  ASSERT_FALSE(ReadOfx(Ofx("<STMTTRN><DTPOSTED>2024<TRNAMT>1</STMTTRN>\n")).ok());
  if (previous != nullptr) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
