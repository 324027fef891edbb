// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bank statements for the import benchmarks, of a given number of movements,
// and a bank account's journal that shares their descriptions, so that the
// preview finds duplicates and learns counter-accounts as it does for a user.

#include <cstdio>
#include <random>
#include <string>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_transaction.h"
#include "support/journal_fixture.h"

namespace statement_bench {

inline constexpr int kBank = 1;
inline constexpr int kShops = 300;

struct Movement {
  char date[16];
  int cents;
  std::string description;
};

inline Movement MovementNumber(int i) {
  Movement m;
  std::snprintf(m.date, sizeof m.date, "%04d-%02d-%02d", 2020 + i % 5, 1 + i % 12, 1 + i % 28);
  m.cents = (i % 7 == 0 ? 1 : -1) * (100 + (i * 7919) % 250000);
  m.description = "COMPRA TARJETA COMERCIO " + std::to_string(i % kShops);
  return m;
}

// A Spanish bank's CSV: a preamble, a header, ";" and decimal commas.
inline std::string Csv(int rows) {
  std::string text = "Movimientos de la cuenta ES12 0081 0000 0000 0000 1234\nFecha de descarga;10/03/2025\n\n"
                     "Fecha operaci\xC3\xB3n;Concepto;Fecha valor;Importe;Saldo\n";
  char line[160];
  for (int i = 0; i < rows; ++i) {
    const Movement m = MovementNumber(i);
    const int magnitude = m.cents < 0 ? -m.cents : m.cents;
    std::snprintf(line, sizeof line, "%.2s/%.2s/%.4s;%s;%.2s/%.2s/%.4s;%s%d,%02d;1.234,56\n", m.date + 8, m.date + 5,
                  m.date, m.description.c_str(), m.date + 8, m.date + 5, m.date, m.cents < 0 ? "-" : "",
                  magnitude / 100, magnitude % 100);
    text += line;
  }
  return text;
}

inline std::string Qif(int rows) {
  std::string text = "!Type:Bank\n";
  char line[160];
  for (int i = 0; i < rows; ++i) {
    const Movement m = MovementNumber(i);
    std::snprintf(line, sizeof line, "D%.2s/%.2s/%.4s\nT%.2f\nP%s\n^\n", m.date + 8, m.date + 5, m.date, m.cents / 100.0,
                  m.description.c_str());
    text += line;
  }
  return text;
}

// One tag a line, indented, with Windows line ends, as many banks write them;
// `accented`: each description with a letter of Windows-1252 beyond ASCII.
inline std::string OfxTagPerLine(int rows, bool accented = false) {
  std::string text =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
      "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
      "<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n<STMTRS>\r\n<CURDEF>EUR\r\n"
      "<BANKACCTFROM>\r\n<BANKID>1\r\n<ACCTID>2\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
      "<DTSTART>20200101\r\n<DTEND>20241231\r\n";
  char line[300];
  for (int i = 0; i < rows; ++i) {
    const Movement m = MovementNumber(i);
    std::snprintf(line, sizeof line,
                  "  <STMTTRN>\r\n    <TRNTYPE>DEBIT\r\n    <DTPOSTED>%.4s%.2s%.2s\r\n    <TRNAMT>%.2f\r\n"
                  "    <FITID>%d\r\n    <NAME>%s\r\n  </STMTTRN>\r\n",
                  m.date, m.date + 5, m.date + 8, m.cents / 100.0, i,
                  (accented ? "CAFETER\xCD" "A " + std::to_string(i % kShops) : m.description).c_str());
    text += line;
  }
  return text + "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

inline std::string Ofx(int rows) {
  std::string text =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\nCOMPRESSION:NONE\n"
      "OLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO"
      "</STATUS><STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM>"
      "<BANKTRANLIST><DTSTART>20200101<DTEND>20241231\n";
  char line[200];
  for (int i = 0; i < rows; ++i) {
    const Movement m = MovementNumber(i);
    std::snprintf(line, sizeof line,
                  "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>%.4s%.2s%.2s<TRNAMT>%.2f<FITID>%d<NAME>%s</STMTTRN>\n", m.date,
                  m.date + 5, m.date + 8, m.cents / 100.0, i, m.description.c_str());
    text += line;
  }
  return text + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// The bank (account 1), 40 other accounts, and `transactions` transactions of
// which every tenth is a movement of the statement already entered and every
// one has a description the statement uses.
inline void FillBankJournal(CppSQLite3DB& db, int transactions) {
  bench::CreateTables(db);
  CppSQLite3Transaction transaction(db);
  db.execDML("INSERT INTO CURRENCIES (ID, NAME, ABR, DEFAULT_CUR, CONVERSION) VALUES (1, 'Euro', 'EUR', 1, 1.0)");
  for (int id = 1; id <= 41; ++id)
    db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, SHORTCUT1, SHORTCUT2, ID_CUR, RPLUS, RMINUS) VALUES (0, " +
                   std::to_string(id) + ", ?, 0, 0, 1, 0, 0)",
               {id == kBank ? std::string("Banco") : "Gasto " + std::to_string(id)});
  for (int id = 1; id <= transactions; ++id) {
    const Movement m = MovementNumber(id % 10 == 0 ? id : id + 1000000);
    const int counter = 2 + id % 40;
    const bool leaves = m.cents < 0;
    char amount[32];
    std::snprintf(amount, sizeof amount, "%d.%02d", (leaves ? -m.cents : m.cents) / 100,
                  (leaves ? -m.cents : m.cents) % 100);
    db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT, OBS) VALUES (" + std::to_string(id) +
                   ", ?, " + std::to_string(leaves ? kBank : counter) + ", " + std::to_string(leaves ? counter : kBank) +
                   ", " + amount + ", ?)",
               {m.date, m.description});
  }
  transaction.commit();
}

}  // namespace statement_bench
