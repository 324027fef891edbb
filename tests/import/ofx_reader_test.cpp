// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ofx_reader.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/number_text.h"
#include "import/statement_reading.h"
#include "support/temp_dir.h"

namespace {

// An OFX 1 statement around the given movement lines.
std::string Ofx(const std::string& movements, const std::string& charset = "1252",
                const std::string& encoding = "USASCII") {
  return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:" + encoding + "\nCHARSET:" + charset +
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
  // The streamed message is evaluated just when the assertion fails, which is when read.error
  // holds something to dereference. The same pattern serves the other tests here.
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 3u);
  struct Expected {
    int line;
    const char* date;
    std::int64_t cents;
    const char* description;
  };
  // The day is taken as written and not converted to UTC: midnight on 1 March at +1 would
  // otherwise become 29 February. Where a movement has both NAME and MEMO, NAME gives the
  // description, so the second row says NOMINA without Marzo; MEMO stands in when there is no
  // NAME, as in the third.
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
  // The same word in two encodings: é is the two bytes C3 A9 in UTF-8 and the single byte E9 in
  // Windows-1252. A lone E9 before the next tag is not valid UTF-8, so the bytes themselves can
  // tell the two apart.
  const std::string utf8 = "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>Caf\xC3\xA9</STMTTRN>\n";
  const std::string latin = "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>Caf\xE9</STMTTRN>\n";
  // The first file holds UTF-8 under a header that says 1252, the second matches its header, and
  // the third holds UTF-8 under CHARSET:NONE. The three must come out as the same UTF-8
  // description, so a header that claims 1252 must not cause a second conversion of text that is
  // already UTF-8.
  for (const std::string& bytes : {Ofx(utf8), Ofx(latin), Ofx(utf8, "NONE")}) {
    const StatementRead read = ReadOfx(bytes);
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(read.rows[0].description, "Caf\xC3\xA9");
  }
}

// libofx dropped a bare "&" with the letters after it ("H&M MADRID" came out
// "H MADRID"), and every reference but &amp;, &lt; and &gt; whole.
TEST(OfxReaderTest, NamesKeepTheirAmpersandsAsTheBankWroteThem) {
  struct Case {
    const char* name;
    const char* description;
  };
  // The five named references are decoded, while a bare ampersand stays as it is even when a
  // semicolon follows later, as in B&Q;X. Numeric references are not decoded either: CAF&#233; is
  // expected back unchanged.
  const Case cases[] = {
      {"H&M MADRID", "H&M MADRID"},
      {"AT&T", "AT&T"},
      {"M&S", "M&S"},
      {"A & B", "A & B"},
      {"B&Q;X", "B&Q;X"},
      {"MERCADONA &amp; CO", "MERCADONA & CO"},
      {"&lt;AB&gt; &amp;C", "<AB> &C"},
      {"O&apos;BRIEN &quot;X&quot;", "O'BRIEN \"X\""},
      {"CAF&#233;", "CAF&#233;"},
  };
  // The whole table runs in both syntaxes, since in SGML the name ends at the next tag and in XML
  // at its own closing tag.
  for (const bool xml : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(xml ? "XML " : "SGML ") + c.name);
      const std::string movement = std::string("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>1<NAME>") +
                                   c.name + (xml ? "</NAME>" : "") + "</STMTTRN>\n";
      std::string bytes = Ofx(movement);
      // Swaps everything before the OFX tag for an XML prolog and the OFX 2 processing
      // instruction. Of the movement's fields NAME alone gets a closing tag, so the rest of the
      // body keeps the unclosed SGML form under an XML header.
      if (xml) bytes.replace(0, bytes.find("<OFX>"), "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"220\"?>\n");
      const StatementRead read = ReadOfx(bytes);
      ASSERT_TRUE(read.ok()) << read.error->message;
      ASSERT_EQ(read.rows.size(), 1u);
      EXPECT_EQ(read.rows[0].description, c.description);
    }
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

// The header and a bank statement's opening, one tag a line, with the given line end.
std::string TagPerLineStart(const std::string& eol, const std::string& charset = "1252") {
  std::string text;
  for (const char* line : {"OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII"})
    text += line + eol;
  text += "CHARSET:" + charset + eol + "COMPRESSION:NONE" + eol + "OLDFILEUID:NONE" + eol + "NEWFILEUID:NONE" + eol + eol;
  for (const char* line : {"<OFX>", "<BANKMSGSRSV1>", "<STMTTRNRS>", "<TRNUID>1", "<STATUS>", "<CODE>0", "<SEVERITY>INFO",
                           "</STATUS>", "<STMTRS>", "<CURDEF>EUR", "<BANKACCTFROM>", "<BANKID>0081", "<ACCTID>123",
                           "<ACCTTYPE>CHECKING", "</BANKACCTFROM>", "<BANKTRANLIST>", "<DTSTART>20240301",
                           "<DTEND>20240310"})
    text += line + eol;
  return text;
}

std::string TagPerLineEnd(const std::string& eol) {
  return "</BANKTRANLIST>" + eol + "</STMTRS>" + eol + "</STMTTRNRS>" + eol + "</BANKMSGSRSV1>" + eol + "</OFX>" + eol;
}

// A movement one tag a line, indented; `texts` are the NAME and MEMO tags as written.
std::string TagPerLineMovement(const std::string& eol, const char* posted, const char* amount, const std::string& texts) {
  // The caller's texts must carry their own indentation and line ends, because the closing tag is
  // appended straight after them. A movement therefore takes six lines plus those in texts: seven
  // with a one-line NAME, eight with a NAME or MEMO that runs over two.
  return "  <STMTTRN>" + eol + "    <TRNTYPE>DEBIT" + eol + "    <DTPOSTED>" + posted + eol + "    <TRNAMT>" + amount +
         eol + "    <FITID>7" + eol + texts + "  </STMTTRN>" + eol;
}

std::string AwkwardMovements(const std::string& eol) {
  return TagPerLineMovement(eol, "20240305", "-54,30", "    <NAME>  MERCADONA &amp; CO  " + eol) +
         TagPerLineMovement(eol, "20240306", "-61.20", "    <MEMO>Recibo luz" + eol + "marzo 2024" + eol) +
         TagPerLineMovement(eol, "20240302235900[-5:EST]", "-1234.5", "    <NAME>A\t&lt;B&gt;" + eol) +
         TagPerLineMovement(eol, "20240301000000[+1:CET]", "2100.00", "    <NAME>NOMINA" + eol + "    <MEMO>Marzo" + eol) +
         TagPerLineMovement(eol, "20240307", "-3", "    <NAME>" + eol + "BIZUM" + eol);
}

// All of a file on as few lines as its header allows.
std::string OnOneLine(const std::string& text) {
  // The header is left alone because its fields are separated by line ends; joining those lines
  // would destroy it. From the OFX tag on, both CR and LF are dropped without a space in their
  // place, so the memo split over two lines becomes "Recibo luzmarzo 2024". That does no harm to
  // the comparison, which sets one reading of the joined file against another.
  const size_t body = text.find("<OFX>");
  std::string joined = text.substr(0, body);
  for (const char c : text.substr(body))
    if (c != '\n' && c != '\r') joined += c;
  return joined;
}

std::string CardStatement(const std::string& movements) {
  // A second statement for a file that already has a bank account: callers insert it before the
  // last OFX closing tag. It has its own account block and movement list and no ledger balance, so
  // a test that needs a balance adds one before the CCSTMTRS closing tag.
  return "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
         "<CCSTMTRS><CURDEF>EUR<CCACCTFROM><ACCTID>4111</CCACCTFROM>\n<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n" +
         movements + "</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1>\n";
}

std::string Movement(const char* posted, const char* amount, const std::string& name) {
  // The name goes in as given, without escaping, so a caller can pass raw UTF-8 bytes or markup
  // characters.
  return std::string("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>") + posted + "<TRNAMT>" + amount + "<FITID>1<NAME>" + name +
         "</STMTTRN>\n";
}

// Long statements go to libofx in pieces; a movement must read the same
// whichever piece it falls in and whatever stands beside it.
TEST(OfxReaderTest, ReadingInPiecesGivesWhatAWholeReadingGives) {
  const std::string crlf = TagPerLineStart("\r\n") + AwkwardMovements("\r\n") + TagPerLineEnd("\r\n");
  const std::string lf = TagPerLineStart("\n") + AwkwardMovements("\n") + TagPerLineEnd("\n");
  const std::string checking = kMovements + Movement("20240308", "-9.99", "LIBRERIA");
  std::string twoAccounts = Ofx(checking);
  // Searching from the end finds the closing tag of the whole file, so the card statement lands
  // after the bank's message set and still inside OFX. The bank account then has four movements
  // and the card three, which is how the cases below can tell which statement was read.
  twoAccounts.insert(twoAccounts.rfind("</OFX>"),
                     CardStatement(Movement("20240304", "-20.00", "GASOLINERA") + Movement("20240305", "15", "DEVOLUCION") +
                                   Movement("20240306", "-7.5", "PEAJE")));
  const std::string latin = TagPerLineMovement("\r\n", "20240305", "-1", "    <NAME>CAF\xC9 NI\xD1O\r\n") +
                            TagPerLineMovement("\r\n", "20240305", "-2", "    <NAME>\x80 COMISI\xD3N\r\n") +
                            // A line of wide characters alone outgrows libofx's buffer, which cuts it.
                            TagPerLineMovement("\r\n", "20240306", "-3", "    <MEMO>x\r\n\x80\x80\x80\r\n");
  const std::string utf8 = Movement("20240305", "-1", "CAJERO AUTOM\xC3\x81TICO") + Movement("20240306", "-2", "CAF\xC3\x89") +
                           Movement("20240307", "-3", "\xC3\x8DNDICE \xE2\x82\xAC");
  struct Case {
    const char* name;
    std::string bytes;
    size_t movements;
    int statement = 0;
  };
  // The last number picks the statement: 1 is the bank account and 2 the card, counted in file
  // order, and cases with one account keep the default 0. The encoding cases repeat their three
  // movements to reach six, so accented text falls in different positions of a piece.
  const Case cases[] = {
      {"one tag a line, Windows line ends", crlf, 5},
      {"one tag a line", lf, 5},
      {"all on one line", OnOneLine(crlf), 5},
      {"a checking account and a card: the account", twoAccounts, 4, 1},
      {"a checking account and a card: the card", twoAccounts, 3, 2},
      {"Windows-1252", TagPerLineStart("\r\n") + latin + latin + TagPerLineEnd("\r\n"), 6},
      {"UTF-8 in a file marked Windows-1252", Ofx(utf8 + utf8), 6},
      {"UTF-8 as its header says", Ofx(utf8 + utf8, "NONE", "UTF-8"), 6},
      {"a tag libofx drops, closed lines below",
       TagPerLineStart("\n") + AwkwardMovements("\n") +
           TagPerLineMovement("\n", "20240308", "-4", "    <NAME>PAN\n    <INTU.X>\nabc\n    </INTU.X>\n") +
           TagPerLineEnd("\n"),
       6},
      {"one movement", Ofx(Movement("20240305", "-1", "PAN")), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reading with 0 is the reference that the smaller sizes are compared with. Checking its
    // row count first matters: if both readings lost the same movements, comparing them with each
    // other would show nothing.
    const StatementRead whole = ReadOfx(c.bytes, c.statement, nullptr, 0);
    ASSERT_TRUE(whole.ok()) << whole.error->message;
    ASSERT_EQ(whole.rows.size(), c.movements);
    // Five movements do not divide evenly by 2 or 3, so a shorter last piece is covered as well as
    // full ones; six divide evenly by all three sizes.
    for (const size_t perPiece : {1, 2, 3}) {
      SCOPED_TRACE(perPiece);
      const StatementRead pieces = ReadOfx(c.bytes, c.statement, nullptr, perPiece);
      ASSERT_TRUE(pieces.ok()) << pieces.error->message;
      ASSERT_EQ(pieces.rows.size(), c.movements);
      for (size_t i = 0; i < c.movements; ++i) {
        SCOPED_TRACE(i);
        // Line numbers must refer to the whole file. A number counted from the start of a piece
        // would agree for the first piece and go wrong from the second on.
        EXPECT_EQ(pieces.rows[i].line, whole.rows[i].line);
        EXPECT_EQ(pieces.rows[i].date, whole.rows[i].date);
        EXPECT_EQ(pieces.rows[i].cents, whole.rows[i].cents);
        EXPECT_EQ(pieces.rows[i].description, whole.rows[i].description);
      }
    }
  }
}

TEST(OfxReaderTest, BrokenFilesAreRefusedAlikeInPieces) {
  const std::string whole = TagPerLineStart("\n") + AwkwardMovements("\n") + TagPerLineEnd("\n");
  // Movements before the account: libofx has no account to give them to.
  std::string noAccount = Ofx(kMovements);
  const size_t account = noAccount.find("<BANKACCTFROM>");
  // The 15 is the length of the closing BANKACCTFROM tag, so the cut takes that tag too. The
  // closing BANKTRANLIST tag used below happens to be 15 characters long as well.
  const std::string accountTags = noAccount.substr(account, noAccount.find("</BANKACCTFROM>") + 15 - account);
  noAccount.erase(account, accountTags.size());
  noAccount.insert(noAccount.find("</BANKTRANLIST>") + 15, accountTags);
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"cut inside the third movement", whole.substr(0, whole.find("A\t&lt;")),
       "Línea 44: el movimiento que empieza aquí no se cierra: el archivo OFX está incompleto."},
      {"cut before </OFX>", whole.substr(0, whole.rfind("</OFX>")),
       "Línea 71: el archivo OFX termina sin cerrar <OFX>: está incompleto."},
      {"movements before their account", noAccount,
       "Línea 16: este movimiento no se pudo leer: el archivo OFX está dañado."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Size 0 is the undivided reading. The message must not depend on the size, so a user sees the
    // same line and words however the file was split.
    for (const size_t perPiece : {0, 1, 2}) {
      SCOPED_TRACE(perPiece);
      const StatementRead read = ReadOfx(c.bytes, 0, nullptr, perPiece);
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error->message, c.message);
      EXPECT_TRUE(read.rows.empty());
    }
  }
}

TEST(OfxReaderTest, RecognisesOfxHeadersOnly) {
  // A byte-order mark and blank lines may come before the header. An XML prolog alone is not
  // enough, as the tree document below shows: the OFX instruction or tag has to follow.
  EXPECT_TRUE(LooksLikeOfx("\xEF\xBB\xBF\r\nOFXHEADER:100\n"));
  EXPECT_TRUE(LooksLikeOfx("<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX>"));
  EXPECT_TRUE(LooksLikeOfx("<OFX>\n<SIGNONMSGSRSV1>"));
  EXPECT_FALSE(LooksLikeOfx("<?xml version=\"1.0\"?>\n<tree/>"));
  EXPECT_FALSE(LooksLikeOfx("Fecha;Importe\n"));
}

// Reads in a temporary folder of its own, so readers running beside it do not
// count, and says what a reading left there.
class OfxTemporaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv runs, because the pointer from getenv may
    // stop being valid once the environment changes. An unset variable leaves saved empty, which
    // lets TearDown tell it from one set to an empty text and unset it again.
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) saved = previous;
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved) setenv("TMPDIR", saved->c_str(), 1);
    else unsetenv("TMPDIR");
  }

  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // True once libofx has made its own copy and is reading it, as it does for a
  // second or so with this statement.
  bool LibofxIsReading() const {
    // Up to 20000 tries with a pause of 1 ms give libofx at least 20 seconds to create its file,
    // and the loop ends as soon as a name starting with libofxtmp shows up. False means it was not
    // seen in that time, so callers must check the result before they go on.
    for (int tries = 0; tries < 20000; ++tries) {
      for (const std::string& name : Left())
        if (name.rfind("libofxtmp", 0) == 0) return true;
      usleep(1000);
    }
    return false;
  }
  // Read whole (a tag with a dot in each movement), and slow: libofx's time
  // grows with the square of the movements.
  static std::string SlowStatement() {
    std::string movements;
    // Ten thousand movements are half the limit of 20000, so the file is slow to read without
    // being refused beforehand.
    for (int i = 0; i < 10000; ++i)
      movements += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<INTU.BID>1<FITID>" + std::to_string(i) +
                   "<NAME>PAN</STMTTRN>\n";
    return Ofx(movements);
  }
  // Runs `child` in a process of its own, which ends as `child` ends it.
  static pid_t Fork(const std::function<void()>& child) {
    std::fflush(nullptr);  // or the child would print what the test printed before
    // The child inherits TMPDIR, so its files land in the folder the parent watches. A failed fork
    // returns -1, which is why callers check for a value above 0 before they signal or wait for
    // the process.
    const pid_t pid = ::fork();
    if (pid == 0) {
      // If child returns, _exit ends the process without exit handlers or a flush of inherited
      // buffers, so the copy does not carry on as a second test run. A child that needs the normal
      // end of a program calls std::exit itself.
      child();
      ::_exit(0);
    }
    return pid;
  }

  // As a member, the folder exists before SetUp points TMPDIR at it and is destroyed after
  // TearDown has put the old value back.
  TempDir dir;
  std::optional<std::string> saved;
};

TEST_F(OfxTemporaryFilesTest, NoReadingLeavesAFileBehind) {
  std::string pieces;
  // ReadOfx is called below without a piece size, so this statement has to be long enough for the
  // reader to split it of its own accord.
  for (int i = 0; i < 2500; ++i) pieces += Movement("20240301", "-1.00", "PAN");
  // No account: libofx gives none of the movements.
  std::string noAccount = Ofx(kMovements);
  const size_t account = noAccount.find("<BANKACCTFROM>");
  // Here the account block is removed outright, not moved as in the earlier test.
  noAccount.erase(account, noAccount.find("</BANKACCTFROM>") + 15 - account);
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  // The cases cover both ways a reading can succeed and two points at which it can fail: before
  // libofx gets the text, because the movement is left open, and after libofx has run without
  // giving the movements.
  const Case cases[] = {
      {"read", Ofx(kMovements), true},
      {"read in pieces", Ofx(pieces), true},
      {"refused before libofx", Ofx("<STMTTRN><DTPOSTED>2024<TRNAMT>1\n"), false},
      {"refused by what libofx gives", noAccount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadOfx(c.bytes).ok(), c.ok);
    EXPECT_EQ(Left(), std::vector<std::string>{});
  }
}

// A process killed while libofx reads keeps no copy of the statement in the
// folder but the one libofx made for itself, which only libofx can remove.
TEST_F(OfxTemporaryFilesTest, AReadingKilledInLibofxLeavesNoCopyOfOurs) {
  const std::string bytes = SlowStatement();
  const pid_t child = Fork([&] { ReadOfx(bytes); });
  ASSERT_GT(child, 0);
  // Killing the child before libofx has its file open would prove nothing, so the signal waits for
  // that moment. SIGKILL cannot be caught, so no handler or destructor in the child gets a chance
  // to clean up. Waiting for the process afterwards makes sure it is gone before the folder is
  // listed.
  ASSERT_TRUE(LibofxIsReading());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  for (const std::string& name : Left()) EXPECT_EQ(name.rfind("libofxtmp", 0), 0u) << name;
}

// "Detener" and then closing the program: the program's end waits for libofx,
// which then removes its copy; nothing is left.
TEST_F(OfxTemporaryFilesTest, TheProgramsEndWaitsForAStoppedReadingInLibofx) {
  const std::string bytes = SlowStatement();
  const pid_t child = Fork([&] {
    {
      // The reading goes on in the background while this block polls the folder. Exit code 2 marks
      // the case where libofx was not seen at work, which the parent reports through the message
      // on its check of the status.
      StatementReading reading(bytes, GuessStatement(bytes));
      if (!LibofxIsReading()) ::_exit(2);
      // Stop comes while libofx is still busy, and the closing brace then destroys the reading, as
      // when its owner goes away before the program ends.
      reading.Stop();
    }
    // This has to be std::exit: it runs exit handlers and static destructors, whereas the _exit in
    // Fork would skip the part of the program's end under test.
    std::exit(0);
  });
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit code, so a crash at exit is caught here before the
  // status is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "libofx was not seen reading";
  EXPECT_EQ(Left(), std::vector<std::string>{});
}

// What banks really write around a statement: libofx reads it, so must we.
TEST(OfxReaderTest, TheDeparturesBanksWriteAreReadAsTheStatement) {
  const std::string sgml = Ofx(kMovements);
  const std::string body = sgml.substr(sgml.find("<OFX>"));
  // Every field is closed here, as XML requires. The amount has four decimals, but the last two
  // are zeros, so -1500.0000 is exactly -150000 cents and is accepted.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
      "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
      "<STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>1</BANKID><ACCTID>9</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE>"
      "</BANKACCTFROM><BANKTRANLIST><DTSTART>20240301</DTSTART><DTEND>20240310</DTEND>\n"
      "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240305</DTPOSTED><TRNAMT>-1500.0000</TRNAMT><FITID>1</FITID>"
      "<NAME>RENT</NAME></STMTTRN>\n"
      "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  std::string commented = sgml;
  commented.insert(commented.find("<BANKMSGSRSV1>"), "<!-- Exportado por la banca en l\xC3\xADnea -->\n");
  struct Case {
    const char* name;
    std::string bytes;
    size_t movements;
    std::int64_t firstCents;
  };
  // The NUL is appended as a string of length one, because a NUL inside a literal would end the
  // text there. Apart from the XML case, the variants wrap the same three movements, so a first
  // amount of -5430 cents shows that nothing was lost ahead of them.
  const Case cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" + sgml, 3, -5430},
      {"stray bytes before the header", "\r\n\x01garbage\r\n" + sgml, 3, -5430},
      {"no OFXHEADER lines", body, 3, -5430},
      {"a comment line", commented, 3, -5430},
      {"a trailing NUL byte", sgml + std::string(1, '\0'), 3, -5430},
      {"OFX 2, four decimals", xml, 1, -150000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LooksLikeOfx(c.bytes));
    const StatementRead read = ReadOfx(c.bytes);
    ASSERT_TRUE(read.ok()) << read.error->message;
    ASSERT_EQ(read.rows.size(), c.movements);
    EXPECT_EQ(read.rows[0].cents, c.firstCents);
    EXPECT_FALSE(read.rows[0].description.empty());
  }
}

TEST(OfxReaderTest, MovementsThatCannotBeReadAreListedAndInvestmentsRefused) {
  const std::string bad =
      "<STMTTRN><DTPOSTED>20240231<TRNAMT>-1.00<NAME>A</STMTTRN>\n"
      "<STMTTRN><TRNAMT>-1.00<NAME>A</STMTTRN>\n"
      "<STMTTRN><DTPOSTED>20240301<TRNAMT>diez<NAME>A</STMTTRN>\n"
      "<STMTTRN><DTPOSTED>20240301<TRNAMT>-1.0050<NAME>A</STMTTRN>\n"
      "<STMTTRN><DTPOSTED>20240301<TRNAMT>-1.00<NAME>BIEN</STMTTRN>\n";
  const StatementRead read = ReadOfx(Ofx(bad));
  ASSERT_TRUE(read.ok()) << read.error->message;
  ASSERT_EQ(read.rows.size(), 1u);
  std::vector<std::string> skipped;
  for (const SkippedLine& line : read.skipped) skipped.push_back(SkippedText(line));
  EXPECT_EQ(skipped, (std::vector<std::string>{
                         "Línea 16: la fecha «20240231» no se puede leer.",
                         "Línea 17: el movimiento no tiene fecha (DTPOSTED).",
                         "Línea 18: el importe «diez» no se puede leer.",
                         "Línea 19: el importe «-1.0050» tiene fracciones de céntimo, que el diario no guarda.",
                     }));

  // Whatever the investment file holds, one message.
  const std::string investments[] = {
      "OFXHEADER:100\n\n<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVTRANLIST><INVBANKTRAN><STMTTRN>"
      "<DTPOSTED>20240301<TRNAMT>-5.00</STMTTRN></INVBANKTRAN></INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>"
      "</INVSTMTMSGSRSV1></OFX>\n",
      "OFXHEADER:100\n\n<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVTRANLIST><BUYSTOCK><INVBUY>"
      "<INVTRAN><FITID>1<DTTRADE>20240301</INVTRAN></INVBUY></BUYSTOCK></INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>"
      "</INVSTMTMSGSRSV1></OFX>\n",
  };
  for (const std::string& bytes : investments) {
    const StatementRead refused = ReadOfx(bytes);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->message,
              "El archivo es un extracto de inversiones, no de una cuenta bancaria: no se puede importar.");
  }
}

// Files that would keep libofx busy for minutes are refused before it sees them.
TEST(OfxReaderTest, WhatLibofxCannotReadInTimeIsRefusedAtOnce) {
  std::string deep;
  // None of these tags is closed or has a value, so each opens one level further down. Cycling
  // through ten names keeps a tag from directly following one of the same name.
  for (int i = 0; i < 100000; ++i) deep += "<X" + std::to_string(i % 10) + ">";
  std::string manyTags = "<STMTTRN><DTPOSTED>20240301<TRNAMT>-1.00";
  for (int i = 0; i < 5000; ++i) manyTags += "<X>a";
  manyTags += "</STMTTRN>\n";
  std::string many;
  // The loop runs up to and including the limit, which makes one movement too many: 20001 against
  // 20000, the smallest count that must be refused.
  for (size_t i = 0; i <= kMaxOfxMovements; ++i) many += Movement("20240301", "-1.00", "X");
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"nesting far deeper than a statement's", Ofx("<STMTTRN><DTPOSTED>20240301<TRNAMT>-1" + deep + "</STMTTRN>\n"),
       "Línea 16: las etiquetas del archivo OFX se anidan a más de 32 niveles, mucho más que en un extracto real: "
       "no se lee."},
      {"a movement of thousands of tags", Ofx(manyTags),
       "Línea 16: el movimiento que empieza aquí tiene más de 200 etiquetas, mucho más que uno real: el archivo OFX "
       "no se lee."},
      {"more movements than the limit", Ofx(many),
       "El archivo OFX tiene " + FormatCount(20001) + " movimientos y se leen como mucho " + FormatCount(20000) +
           " de una vez: pida al banco el extracto de un periodo más corto."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadOfx(c.bytes);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->message, c.message);
  }
}

// The ledger balance is what "Conciliar…" proposes after the import: read as
// the tags write it, the day of DTASOF as the file writes it.
TEST(OfxReaderTest, TheLedgerBalanceIsTheStatementsEndingBalance) {
  // This must match the ledger text in Ofx to the letter. If the two drift apart, find returns
  // npos and replace throws std::out_of_range.
  const std::string kLedger = "<LEDGERBAL><BALAMT>100<DTASOF>20240310</LEDGERBAL>";
  const auto withLedger = [&](const std::string& ledger) {
    std::string bytes = Ofx(kMovements);
    return bytes.replace(bytes.find(kLedger), kLedger.size(), ledger);
  };
  std::string twoAccounts = Ofx(kMovements);
  twoAccounts.insert(twoAccounts.rfind("</OFX>"), CardStatement(Movement("20240304", "-20.00", "GASOLINERA")));
  twoAccounts.insert(twoAccounts.rfind("</CCSTMTRS>"), "<LEDGERBAL><BALAMT>-350.25<DTASOF>20240309</LEDGERBAL>");
  const struct {
    const char* name;
    std::string bytes;
    int statement;
    std::optional<StatementBalance> balance;
  } cases[] = {
      {"the bank's", Ofx(kMovements), 0, StatementBalance{"2024-03-10", 10000}},
      {"a time and a zone after the day",
       withLedger("<LEDGERBAL><BALAMT>-1234.56<DTASOF>20240331235900[-5:EST]</LEDGERBAL>"), 0,
       StatementBalance{"2024-03-31", -123456}},
      {"no DTASOF: the latest movement's day", withLedger("<LEDGERBAL><BALAMT>250.00</LEDGERBAL>"), 0,
       StatementBalance{"2024-03-05", 25000}},
      {"no ledger balance", withLedger(""), 0, std::nullopt},
      {"only the available balance", withLedger("<AVAILBAL><BALAMT>90<DTASOF>20240310</AVAILBAL>"), 0, std::nullopt},
      {"the ledger's before the available", withLedger(kLedger + "<AVAILBAL><BALAMT>90<DTASOF>20240311</AVAILBAL>"), 0,
       StatementBalance{"2024-03-10", 10000}},
      {"an amount that does not read", withLedger("<LEDGERBAL><BALAMT>cien<DTASOF>20240310</LEDGERBAL>"), 0,
       std::nullopt},
      {"two accounts: the bank's", twoAccounts, 1, StatementBalance{"2024-03-10", 10000}},
      {"two accounts: the card's", twoAccounts, 2, StatementBalance{"2024-03-09", -35025}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadOfx(c.bytes, c.statement);
    ASSERT_TRUE(read.ok()) << read.error->message;
    EXPECT_EQ(read.balance, c.balance);
  }
}

}  // namespace
