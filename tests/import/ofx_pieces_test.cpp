// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ofx_pieces.h"

#include <gtest/gtest.h>

namespace {

// The <STMTTRN>…</STMTTRN> of the text, all in bank lists unless `inBankList` says otherwise.
std::vector<OfxMovementSpan> Spans(const std::string& text, bool inBankList = true) {
  std::vector<OfxMovementSpan> spans;
  for (size_t at = text.find("<STMTTRN>"); at != std::string::npos; at = text.find("<STMTTRN>", at + 1)) {
    const size_t close = text.find("</STMTTRN>", at);
    // 10 is the length of the closing tag, so the end of a span lies just past it. Each opening
    // tag needs its closing one: npos + 10 would wrap round to 9.
    spans.push_back({at, close + 10, inBankList});
  }
  return spans;
}

// Only ENCODING varies. CHARSET stays 1252, so with the default USASCII the bytes above ASCII are
// read as Windows-1252, and with UTF-8 they are not.
std::string Statement(const std::string& movements, const std::string& encoding = "USASCII") {
  return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:" + encoding +
         "\nCHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX>\n<BANKMSGSRSV1><STMTTRNRS>"
         "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
         "<BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n" +
         movements + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
}

std::string Four(const std::string& name) {
  std::string movements;
  // The name goes in unchanged, which lets a case plant a tag, a line break or raw bytes in all
  // four movements.
  for (int i = 0; i < 4; ++i)
    movements += "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240305\n<TRNAMT>-1.00\n<NAME>" + name + "\n</STMTTRN>\n";
  return movements;
}

// What decides whether a statement may be cut, and whether its lines may be
// joined: anything libofx reads line by line, or a byte it cannot convert,
// must keep the file as it is.
TEST(OfxPiecesTest, CutsAndJoinsOnlyWhereLibofxReadsTheSame) {
  struct Case {
    const char* name;
    std::string text;
    size_t maxPerPiece;
    size_t count;
    bool joinLines;
  };
  // Byte 80 is a letter in Windows-1252 and 81 is not, so only the second forbids joining. Á in
  // UTF-8 is C3 81: it hits that hole under the default header, but is sound when the header says
  // UTF-8. Such bytes still allow cutting; the odd tags at the end prevent both. A limit of 0
  // means no cutting.
  const Case cases[] = {
      {"plain ASCII", Statement(Four("PAN")), 2, 2, true},
      {"split evenly", Statement(Four("PAN")), 3, 2, true},
      {"no longer than a piece", Statement(Four("PAN")), 4, 1, false},
      {"read whole when asked", Statement(Four("PAN")), 0, 1, false},
      {"Windows-1252 letters", Statement(Four("CAF\xC9 \x80")), 2, 2, true},
      {"a byte Windows-1252 lacks", Statement(Four("CAF\xC9 \x81")), 2, 2, false},
      {"UTF-8 read as Windows-1252, whose holes it hits", Statement(Four("AUTOM\xC3\x81TICO")), 2, 2, false},
      {"UTF-8 as the header says", Statement(Four("AUTOM\xC3\x81TICO"), "UTF-8"), 2, 2, true},
      {"broken UTF-8 that the header calls UTF-8", Statement(Four("CAF\xC9"), "UTF-8"), 2, 2, false},
      {"a line of wide characters alone", Statement(Four("x\n\x80\x80\x80")), 2, 2, false},
      {"a tag with a dot", Statement(Four("PAN<BANK.REF>9")), 2, 1, false},
      {"a CATEGORY tag", Statement(Four("PAN<CATEGORY>Food")), 2, 1, false},
      {"a tag cut by a line break", Statement(Four("PAN<MEMO\n>x")), 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OfxPiecePlan plan = PlanOfxPieces(c.text, Spans(c.text), c.maxPerPiece);
    EXPECT_EQ(plan.count, c.count);
    EXPECT_EQ(plan.joinLines, c.joinLines);
    // Together these say that the pieces hold all four movements and that the last one is not
    // empty. For two pieces, 2 or 3 movements each would pass, but not 4.
    EXPECT_GE(plan.count * plan.perPiece, 4u);
    EXPECT_LT((plan.count - 1) * plan.perPiece, 4u);
  }
  // Movements outside a bank list (inside investment transactions) are never left out.
  const std::string text = Statement(Four("PAN"));
  // The same text and limit gave two pieces above; only the flag of the spans differs.
  EXPECT_EQ(PlanOfxPieces(text, Spans(text, false), 2).count, 1u);
}

TEST(OfxPiecesTest, ManyStatementsOfFewMovementsAreReadWhole) {
  std::string movements;
  for (int i = 0; i < 4000; ++i)
    movements += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<NAME>PAN</STMTTRN>\n"
                 "</BANKTRANLIST></STMTRS></STMTTRNRS><STMTTRNRS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>2"
                 "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>20240301<DTEND>20240310\n";
  const std::string text = Statement(movements);
  // Every piece repeats the frames of all 4000 statements, which here outweigh the movements. A
  // limit of 1000 would need four pieces, three extra copies of those frames, so the file stays
  // whole.
  EXPECT_EQ(PlanOfxPieces(text, Spans(text), 1000).count, 1u);
  EXPECT_EQ(PlanOfxPieces(text, Spans(text), 2000).count, 2u);  // one more file's worth, no more
}

TEST(OfxPiecesTest, APieceKeepsEverythingButTheOtherMovements) {
  const std::string text = "<A>\n<STMTTRN>1</STMTTRN>\n<STMTTRN>2</STMTTRN>\n<B>\n<STMTTRN>3</STMTTRN>\n<C>\n";
  const std::vector<OfxMovementSpan> spans = Spans(text);
  struct Case {
    size_t first;
    size_t last;
    bool joinLines;
    const char* piece;
  };
  // The range is half open: 1, 3 keeps the second and third movements. The break between a dropped
  // movement and the one right after it goes too, while those next to other tags stay, hence the
  // empty line before <C>. Joining takes out the break between movements 1 and 2 but none outside
  // them.
  const Case cases[] = {
      {0, 2, false, "<A>\n<STMTTRN>1</STMTTRN>\n<STMTTRN>2</STMTTRN>\n<B>\n\n<C>\n"},
      {1, 3, false, "<A>\n<STMTTRN>2</STMTTRN>\n<B>\n<STMTTRN>3</STMTTRN>\n<C>\n"},
      {2, 3, false, "<A>\n\n<B>\n<STMTTRN>3</STMTTRN>\n<C>\n"},
      {0, 2, true, "<A>\n<STMTTRN>1</STMTTRN><STMTTRN>2</STMTTRN>\n<B>\n\n<C>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    EXPECT_EQ(OfxPieceText(text, spans, c.first, c.last, c.joinLines), c.piece);
  }
  // Joined: the breaks beside tags go, those inside a text stay.
  const std::string tagPerLine = "<X>\n<STMTTRN>\r\n  <NAME>A\r\nB\r\n  <MEMO>C \r\n</STMTTRN>\n<Y>\n";
  // CR and LF go as a pair, and the blanks beside them stay: \"C \" keeps its space. The break
  // between A and B belongs to the name.
  EXPECT_EQ(OfxPieceText(tagPerLine, Spans(tagPerLine), 0, 1, true), "<X>\n<STMTTRN>  <NAME>A\r\nB  <MEMO>C </STMTTRN>\n<Y>\n");
}

}  // namespace
