// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/statement_key.h"

#include <gtest/gtest.h>

namespace {

// Checks the key a statement is remembered under and the words that show it to the user: the
// account the file itself names, or else a pattern made from the file's name. Options sets by hand
// what the answer depends on: how many CSV lines stand above the columns, and which account of the
// file is chosen, counted from 1, with 0 for none yet. The table test hands bytes, options and
// file name to StatementKeyOf and compares both texts.
StatementOptions Options(StatementFormat format, int skipLines = 0, int statement = 0) {
  StatementOptions options;
  options.format = format;
  options.csv.skipLines = skipLines;
  options.statement = statement;
  return options;
}

TEST(StatementKeyTest, TheAccountNumberTheFileWritesElseTheFileNamePattern) {
  const std::string csvWithIban = "Cuenta;ES12 0081 0000 0000 0000 1234\n\nFecha;Concepto;Importe\n";
  const std::string csvWithNumber = "N\xC2\xBA de cuenta: 0081-0000-11-1234567890\nFecha;Concepto;Importe\n";
  // No line is skipped for this one, so its 14 digits lie below the columns, where a number
  // belongs to a movement.
  const std::string csvWithReference = "Fecha;Concepto;Importe\n01/03/2024;REF 12345678901234;-1,00\n";
  // One ACCTID ends at a line break and the other has blanks around it; neither may reach the key.
  const std::string ofx = "<OFX><BANKACCTFROM><BANKID>0081<ACCTID>ES1200810000000000001234\n</BANKACCTFROM>"
                          "<CCACCTFROM><ACCTID> 4000123412341234 </CCACCTFROM></OFX>";
  const std::string qif = "!Account\nNCuenta n\xC3\xB3mina\nTBank\n^\n!Type:Bank\nD01/03/2024\nT-1.00\n^\n";
  struct Case {
    const char* what;
    std::string bytes;
    StatementOptions options;
    const char* file;
    StatementKey key;
  };
  // The key drops blanks and dashes, so 0081-0000-11-1234567890 becomes 00810000111234567890,
  // while the shown text keeps them. A file pattern loses the folder, after / or \, goes to lower
  // case and has # for each run of digits: Movimientos_2024-03_0081.CSV gives
  // movimientos_#-#_#.csv, which the next month's file gives too.
  const Case cases[] = {
      {"an IBAN above the columns", csvWithIban, Options(StatementFormat::Csv, 2), "/home/ana/Descargas/x.csv",
       {"cuenta:ES1200810000000000001234", "la cuenta ES12 0081 0000 0000 0000 1234"}},
      {"an account number in dashes", csvWithNumber, Options(StatementFormat::Csv, 1), "x.csv",
       {"cuenta:00810000111234567890", "la cuenta 0081-0000-11-1234567890"}},
      {"a long number in a movement is no account", csvWithReference, Options(StatementFormat::Csv, 0),
       "/tmp/Movimientos_2024-03_0081.CSV", {"archivo:movimientos_#-#_#.csv", "los archivos «movimientos_#-#_#.csv»"}},
      {"OFX: the first account", ofx, Options(StatementFormat::Ofx, 0, 1), "a.ofx",
       {"cuenta:ES1200810000000000001234", "la cuenta ES1200810000000000001234"}},
      {"OFX of two accounts, none chosen yet", ofx, Options(StatementFormat::Ofx), "a.ofx",
       {"archivo:a.ofx", "los archivos «a.ofx»"}},
      {"OFX: the chosen one", ofx, Options(StatementFormat::Ofx, 0, 2), "a.ofx",
       {"cuenta:4000123412341234", "la cuenta 4000123412341234"}},
      {"OFX without ACCTID", "<OFX></OFX>", Options(StatementFormat::Ofx), "extracto.ofx",
       {"archivo:extracto.ofx", "los archivos «extracto.ofx»"}},
      {"QIF: the account's name", qif, Options(StatementFormat::Qif), "a.qif",
       {"cuenta:Cuenta n\xC3\xB3mina", "la cuenta «Cuenta n\xC3\xB3mina»"}},
      {"QIF without accounts", "!Type:Bank\nD01/03/2024\nT-1.00\n^\n", Options(StatementFormat::Qif), "C:\\banco\\mayo 12.qif",
       {"archivo:mayo #.qif", "los archivos «mayo #.qif»"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StatementKey key = StatementKeyOf(c.bytes, c.options, c.file);
    EXPECT_EQ(key.key, c.key.key);
    EXPECT_EQ(key.shown, c.key.shown);
  }
}

}  // namespace
