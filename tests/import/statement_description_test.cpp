// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_description.h"

#include <gtest/gtest.h>

#include "import/statement_reader.h"

namespace {

// Checks how one description is made from a movement's NAME and MEMO, first on bare pairs of texts
// and then through whole OFX and QIF statements. The first test gives each pair to
// ChooseDescription once per source, and sends the sources to their setting words and back. The
// second goes through Descriptions, which guesses the statement's options, overrides only the
// source and reads the bytes, so three readings of one statement may differ only in which text
// they took.
constexpr auto kName = DescriptionSource::Name;
constexpr auto kMemo = DescriptionSource::Memo;
constexpr auto kBoth = DescriptionSource::Both;

// NAME as banks cut it at 32 characters, and MEMO as they write it.
TEST(StatementDescriptionTest, EachChoiceOverPairsOfNameAndMemo) {
  const std::string cut = "COMPRA TARJ. 1234 MERCADONA VALE";  // 32 characters
  // The length is what gives the rows below their meaning: a 32-character NAME beside a longer
  // MEMO has to yield to MEMO even when NAME is the choice, while the nine characters of "BIZUM
  // ANA" beside "cena viernes" stay. A text of another length would exercise the wrong rule, so
  // the test stops here.
  ASSERT_EQ(cut.size(), 32u);
  struct Case {
    const char* what;
    std::string name;
    std::string memo;
    std::string asName;
    std::string asMemo;
    std::string asBoth;
  };
  // When one text starts the other, ignoring letter case and repeated blanks, Both gives a single
  // text with no " / ": "CAFE" with "CAFETERIA" counts although no word ends there. Memo still
  // gives "CAFE EL SOL" where NAME is longer, because only NAME can have been cut. In the last row
  // "Café " and 27 letters make 32 characters but 33 bytes, so a count of bytes would miss the
  // cut.
  const Case cases[] = {
      {"MEMO is NAME's whole text", cut, cut + "NCIA 46001", cut + "NCIA 46001", cut + "NCIA 46001",
       cut + "NCIA 46001"},
      {"in other letter case and blanks", "Recibo  luz", "RECIBO LUZ IBERDROLA 01/2024", "RECIBO LUZ IBERDROLA 01/2024",
       "RECIBO LUZ IBERDROLA 01/2024", "RECIBO LUZ IBERDROLA 01/2024"},
      {"a cut NAME and another longer MEMO", cut, "Ref. 0098 pago con tarjeta en comercio", 
       "Ref. 0098 pago con tarjeta en comercio", "Ref. 0098 pago con tarjeta en comercio",
       cut + " / Ref. 0098 pago con tarjeta en comercio"},
      {"a short NAME and a remark", "BIZUM ANA", "cena viernes", "BIZUM ANA", "cena viernes",
       "BIZUM ANA / cena viernes"},
      {"a 32-character NAME with a shorter MEMO", cut, "Ref. 0098", cut, "Ref. 0098", cut + " / Ref. 0098"},
      {"no MEMO", "NOMINA", "", "NOMINA", "NOMINA", "NOMINA"},
      {"no NAME", "", "TRANSFERENCIA", "TRANSFERENCIA", "TRANSFERENCIA", "TRANSFERENCIA"},
      {"MEMO is the start of NAME", "CAFE EL SOL MADRID", "CAFE EL SOL", "CAFE EL SOL MADRID", "CAFE EL SOL",
       "CAFE EL SOL MADRID"},
      {"a MEMO that only shares a word", "CAFE", "CAFETERIA", "CAFETERIA", "CAFETERIA", "CAFETERIA"},
      {"32 characters, not bytes", "Caf\xC3\xA9 " + std::string(27, 'x'), "otro texto mucho m\xC3\xA1s largo que el nombre",
       "otro texto mucho m\xC3\xA1s largo que el nombre", "otro texto mucho m\xC3\xA1s largo que el nombre",
       "Caf\xC3\xA9 " + std::string(27, 'x') + " / otro texto mucho m\xC3\xA1s largo que el nombre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseDescription(c.name, c.memo, kName), c.asName);
    EXPECT_EQ(ChooseDescription(c.name, c.memo, kMemo), c.asMemo);
    EXPECT_EQ(ChooseDescription(c.name, c.memo, kBoth), c.asBoth);
  }
  // Each source has to come back unchanged from its own word.
  for (const DescriptionSource source : {kName, kMemo, kBoth})
    EXPECT_EQ(ParseDescriptionSource(DescriptionSourceWord(source)), source);
  // Capitals are not the word, although the dialog shows NAME so: the answer is nullopt, not some
  // default source.
  EXPECT_EQ(ParseDescriptionSource("NAME"), std::nullopt);
}

// Gives the descriptions in the order of the file. The check is an EXPECT because gtest's ASSERT
// needs a function that returns void, and read.error is touched only when the reading failed,
// since the message is streamed only then.
std::vector<std::string> Descriptions(std::string_view bytes, DescriptionSource source) {
  StatementOptions options = GuessStatement(bytes);
  options.description = source;
  const StatementRead read = ReadStatement(bytes, options);
  EXPECT_TRUE(read.ok()) << read.error->message;
  std::vector<std::string> texts;
  for (const StatementRow& row : read.rows) texts.push_back(row.description);
  return texts;
}

TEST(StatementDescriptionTest, OfxAndQifReadTheChosenText) {
  // Three movements, one for each situation: a NAME cut at 32 characters whose MEMO has the whole
  // text, a short NAME with a remark of its own, and a MEMO alone. Only the second may change with
  // the source.
  const std::string ofx =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n"
      "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20240310<LANGUAGE>SPA</SONRS>"
      "</SIGNONMSGSRSV1>\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
      "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>0081<ACCTID>123456<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
      "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-54.30<FITID>1<NAME>COMPRA TARJ. 1234 MERCADONA VALE"
      "<MEMO>COMPRA TARJ. 1234 MERCADONA VALENCIA 46001</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240306<TRNAMT>20.00<FITID>2<NAME>BIZUM ANA<MEMO>cena</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240307<TRNAMT>5.00<FITID>3<MEMO>INTERESES</STMTTRN>\n"
      "</BANKTRANLIST><LEDGERBAL><BALAMT>100<DTASOF>20240310</LEDGERBAL></STMTRS></STMTTRNRS>"
      "</BANKMSGSRSV1>\n</OFX>\n";
  EXPECT_EQ(Descriptions(ofx, kName),
            (std::vector<std::string>{"COMPRA TARJ. 1234 MERCADONA VALENCIA 46001", "BIZUM ANA", "INTERESES"}));
  EXPECT_EQ(Descriptions(ofx, kMemo),
            (std::vector<std::string>{"COMPRA TARJ. 1234 MERCADONA VALENCIA 46001", "cena", "INTERESES"}));
  EXPECT_EQ(Descriptions(ofx, kBoth),
            (std::vector<std::string>{"COMPRA TARJ. 1234 MERCADONA VALENCIA 46001", "BIZUM ANA / cena", "INTERESES"}));

  // P plays the part of NAME and M that of MEMO. The second movement has no P, so each source must
  // give "PAN".
  const std::string qif = "!Type:Bank\nD05/03/2024\nT-3.50\nPCAFE EL SOL\nMdesayuno\n^\nD06/03/2024\nT-1.00\nMPAN\n^\n";
  EXPECT_EQ(Descriptions(qif, kName), (std::vector<std::string>{"CAFE EL SOL", "PAN"}));
  EXPECT_EQ(Descriptions(qif, kMemo), (std::vector<std::string>{"desayuno", "PAN"}));
  EXPECT_EQ(Descriptions(qif, kBoth), (std::vector<std::string>{"CAFE EL SOL / desayuno", "PAN"}));
}

}  // namespace
