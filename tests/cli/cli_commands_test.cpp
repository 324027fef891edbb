// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>


#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_table.h"
#include "cli_fixture.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/received_amounts.h"
#include "data/database_file.h"
#include "data/number_separators.h"
#include "hledger_shell.h"
#include "transactions/journal_load.h"

namespace {

// Runs the tool's commands against a small database and compares exit code, output and error
// stream with what the data calls for. Each test starts from a freshly built file at path. Execute
// changes that file and Run reads it, and a test that needs another database points path elsewhere
// before calling either. The journal export is also fed to hledger and Ledger when they are
// installed, with the helpers between the tests turning their output into comparable rows. The
// damage tests corrupt rows, pages or a write in progress and expect check to report it as a
// finding.
class CliCommandsTest : public CliFixture {
 protected:
  // The builder is static and takes the file, so that tests can make further copies of the same
  // data beside this one.
  void SetUp() override { BuildFixture(path); }

  // Nested accounts in two currencies, R+ and R− accounts, and names that a
  // plain-text journal reserves characters of: ":" and double blanks, a leading
  // ";" with a tab, brackets, and two names that escape to the same text.
  static void BuildFixture(const std::string& file) {
    // These inserts give no column names, so the values follow the table's order: for an account
    // parent, ID, name, the two shortcut numbers, currency, R+ and R−. Sueldo's 2, 116 is the pair
    // listed as Ctrl + F5.
    Fill(file,
         {"INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'US$', 0, 0.92), (2, 'Euro', 'EUR', 1, 1.0)",
          "INSERT INTO ACCOUNTS VALUES (0, 1, 'Sueldo', 2, 116, 2, 1, 0), (0, 2, 'Casa', 0, 0, 2, 0, 0),"
          " (2, 3, 'Banco: cuenta  corriente', 0, 0, 1, 0, 0), (2, 4, 'Cartera', 0, 0, 2, 0, 0),"
          " (0, 5, 'Comida', 0, 0, 2, 0, 1), (5, 6, ';Bar' || char(9) || 'de tapas', 3, 65, 2, 0, 1),"
          " (0, 7, 'Ahorro USD', 0, 0, 1, 0, 0), (0, 8, 'Regalos (2024)', 0, 0, 2, 1, 0),"
          " (2, 9, 'Banco_ cuenta corriente', 0, 0, 1, 0, 0)",
          "INSERT INTO DUNRO VALUES (1, '2024-01-05', 1, 4, 1500, 'nómina' || char(13) || char(10) || 'enero'),"
          " (2, '2024-01-20', 4, 6, 40.5, 'tapas; bio'), (3, '2024-02-03', 4, 5, 1234.5, 'cena'),"
          " (4, '2024-02-10', 7, 3, 300, 'cambio'), (5, '2024-03-01', 3, 7, 75.25, ''),"
          " (6, '2024-03-15', 8, 4, 20, '\"regalo\"'), (7, '2024-04-02', 3, 5, 12.34, 'gasto en USD'),"
          " (8, '2024-04-03', 3, 9, 1, 'al otro banco')"});
  }
};

// Children follow their parent, so account 9 comes before 5. The table shows depth as two blanks
// per level and turns the tab in a name into a blank, which keeps its columns aligned. Csv keeps
// the tab and gives depth and parent as columns.
TEST_F(CliCommandsTest, AccountsInTreeOrderInEveryFormat) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"table",
       "Cuenta                      Moneda  Atajo             Marca  ID\n"
       "Sueldo                      Euro    Ctrl + F5         R+      1\n"
       "Casa                        Euro    Ninguno                   2\n"
       "  Banco: cuenta  corriente  Dólar   Ninguno                   3\n"
       "  Cartera                   Euro    Ninguno                   4\n"
       "  Banco_ cuenta corriente   Dólar   Ninguno                   9\n"
       "Comida                      Euro    Ninguno           R−      5\n"
       "  ;Bar de tapas             Euro    Ctrl + Shift + A  R−      6\n"
       "Ahorro USD                  Dólar   Ninguno                   7\n"
       "Regalos (2024)              Euro    Ninguno           R+      8\n"},
      {"csv",
       "ID,Padre,Nivel,Cuenta,Moneda,Atajo,Marca\r\n"
       "1,0,0,Sueldo,Euro,Ctrl + F5,R+\r\n"
       "2,0,0,Casa,Euro,Ninguno,\r\n"
       "3,2,1,Banco: cuenta  corriente,Dólar,Ninguno,\r\n"
       "4,2,1,Cartera,Euro,Ninguno,\r\n"
       "9,2,1,Banco_ cuenta corriente,Dólar,Ninguno,\r\n"
       "5,0,0,Comida,Euro,Ninguno,R−\r\n"
       "6,5,1,;Bar\tde tapas,Euro,Ctrl + Shift + A,R−\r\n"
       "7,0,0,Ahorro USD,Dólar,Ninguno,\r\n"
       "8,0,0,Regalos (2024),Euro,Ninguno,R+\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    ASSERT_EQ(Run({"--format", c.format, "accounts"}), kCliOk) << err.str();
    EXPECT_EQ(out.str(), c.expected);
    EXPECT_EQ(err.str(), "");
  }
  // Only one object is looked for here, the one whose name holds a tab, because JSON has to write
  // it as an escape.
  ASSERT_EQ(Run({"--format", "json", "accounts"}), kCliOk);
  EXPECT_NE(out.str().find("{\"ID\": 6, \"Padre\": 5, \"Nivel\": 1, \"Cuenta\": \";Bar\\tde tapas\", \"Moneda\": \"Euro\","
                           " \"Atajo\": \"Ctrl + Shift + A\", \"Marca\": \"R−\"}"),
            std::string::npos)
      << out.str();
}

// IDs past 32 bits (and past a double's 53) come out exactly, in every format.
TEST_F(CliCommandsTest, LargeIdsAreWrittenExactly) {
  // 9007199254740993 is 2^53 + 1, which a double would round to ...992. 9223372036854775807 is the
  // largest signed 64-bit value, and 4294967297 is 2^32 + 1, which a 32-bit cut would turn into 1.
  // The child is inserted ahead of its parent, so the tree cannot lean on insertion order.
  Execute(
      "INSERT INTO ACCOUNTS VALUES (9007199254740993, 9223372036854775807, 'Hija grande', 0, 0, 2, 0, 0),"
      " (0, 9007199254740993, 'Grande', 0, 0, 2, 0, 0);"
      "INSERT INTO DUNRO VALUES (4294967297, '2024-05-01', 9007199254740993, 4, 1, 'lejos')");
  ASSERT_EQ(Run({"--format", "csv", "accounts"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("9007199254740993,0,0,Grande,"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("9223372036854775807,9007199254740993,1,Hija grande,"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"--format", "json", "accounts"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("{\"ID\": 9223372036854775807, \"Padre\": 9007199254740993,"), std::string::npos)
      << out.str();
  ASSERT_EQ(Run({"--format", "csv", "journal", "--filter", "lejos"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("2024-05-01,Grande,Cartera,1.00,,lejos,4294967297\r\n"), std::string::npos) << out.str();
}

// Parent 77 does not exist, so Huérfana is unreachable, and Nieta with her, although her own
// parent exists. Both count in the 2 of the note. An account without a currency is still listed,
// with that cell empty, and one marked both ways shows both marks.
TEST_F(CliCommandsTest, AccountsLeaveOutWhatTheTreeCannotReachAndSaySo) {
  Execute(
      "INSERT INTO ACCOUNTS VALUES (77, 20, 'Huérfana', 0, 0, 2, 0, 0), (20, 21, 'Nieta', 0, 0, 2, 0, 0);"
      "UPDATE ACCOUNTS SET ID_CUR = 0 WHERE ID = 7; UPDATE ACCOUNTS SET RPLUS = 1, RMINUS = 1 WHERE ID = 8");
  ASSERT_EQ(Run({"--format", "csv", "accounts"}), kCliOk);
  const std::string csv = out.str();
  EXPECT_EQ(csv.find("Huérfana"), std::string::npos);
  EXPECT_EQ(csv.find("Nieta"), std::string::npos);
  EXPECT_NE(csv.find("7,0,0,Ahorro USD,,Ninguno,\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("8,0,0,Regalos (2024),Euro,Ninguno,R+ R−\r\n"), std::string::npos) << csv;
  EXPECT_NE(err.str().find("2 cuentas no cuelgan del árbol"), std::string::npos) << err.str();
}

TEST_F(CliCommandsTest, ExportedEntriesOfTheJournal) {
  // In this data R+ accounts go beneath "ingresos", R− ones beneath "gastos" and unmarked ones
  // beneath "activos". The destination is written first with the positive amount, then the source
  // with the negative one, so the two postings of an entry cancel out.
  ASSERT_EQ(Run({"export-ledger"}), kCliOk) << err.str();
  const std::string journal = out.str();
  // Account 3's name becomes "Banco_ cuenta corriente" once ":" is replaced and the double blank
  // closed up, which is what account 9 is already called. The latter gets its ID appended as "~9";
  // without that the two balances would merge, and transaction 8 would move money from an account
  // to itself.
  const char* entries[] = {
      "2024-01-05 nómina enero\n    ; id:1\n    activos:Casa:Cartera  1500.00 EUR\n    ingresos:Sueldo  -1500.00 EUR\n",
      "2024-01-20 tapas\xEF\xBC\x9B bio\n    ; id:2\n    ; note: tapas; bio\n    gastos:Comida:_Bar de tapas  40.50 EUR\n"
      "    activos:Casa:Cartera  -40.50 EUR\n",
      "2024-02-10 cambio\n    ; id:4\n    activos:Casa:Banco_ cuenta corriente  300.00 \"US$\"\n"
      "    activos:Ahorro USD  -300.00 \"US$\"\n",
      "2024-03-01\n    ; id:5\n    activos:Ahorro USD  75.25 \"US$\"\n"
      "    activos:Casa:Banco_ cuenta corriente  -75.25 \"US$\"\n",
      "2024-04-03 al otro banco\n    ; id:8\n    activos:Casa:Banco_ cuenta corriente~9  1.00 \"US$\"\n"
      "    activos:Casa:Banco_ cuenta corriente  -1.00 \"US$\"\n",
  };
  for (const char* entry : entries) EXPECT_NE(journal.find(entry), std::string::npos) << entry << "\nin\n" << journal;
  // Counting the id lines covers the transactions not spelled out above: a total of 8 means that
  // none was dropped and none written twice.
  size_t written = 0;
  for (size_t at = journal.find("\n    ; id:"); at != std::string::npos; at = journal.find("\n    ; id:", at + 1))
    ++written;
  EXPECT_EQ(written, 8u);
}

// Splits on line feeds and drops trailing carriage returns. For an empty line the search gives
// npos, and npos + 1 wraps to 0, so the result is an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
  return lines;
}

// The quoted fields of one line of hledger's csv.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  // After each closing quote the search goes on to the next opening one, so commas between fields
  // need no handling. An empty field gives an empty string. The line must hold its quotes in
  // pairs.
  for (size_t at = line.find('"'); at != std::string::npos; at = line.find('"', line.find('"', at + 1) + 1)) {
    const size_t end = line.find('"', at + 1);
    fields.push_back(line.substr(at + 1, end - at - 1));
  }
  return fields;
}

// The rows of hledger's csv: a quoted field may hold a line break.
std::vector<std::string> CsvRows(const std::string& text) {
  // Starting with one empty row gives back() something to append to from the first character. A
  // final line break leaves an empty last row, which yields no fields in CsvFields and is passed
  // over by the caller's size check.
  std::vector<std::string> rows(1);
  bool quoted = false;
  for (const char c : text) {
    // A doubled quote inside a field flips the state twice and so leaves it as it was. The quotes
    // themselves stay in the row, because CsvFields needs them to find the fields.
    if (c == '"') quoted = !quoted;
    if (c == '\n' && !quoted) rows.emplace_back();
    else if (c != '\r' || quoted) rows.back() += c;
  }
  return rows;
}

// Both cases must load without complaint, the second with an impossible date, an empty one, a
// deleted account, an account without a currency and an abbreviation holding quotes. The export
// has to bring each of these into a form that strict readers accept.
TEST_F(CliCommandsTest, HledgerReadsTheExportWithEveryAccountApart) {
  if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
  const struct {
    const char* label;
    const char* damage;
    std::vector<std::string> extraAccounts;
  } cases[] = {
      {"clean", "", {}},
      {"damaged",
       "INSERT INTO DUNRO VALUES (20, '2024-02-30', 4, 5, 1, 'fecha imposible'), (21, '', 4, 5, 1, ''),"
       " (22, '2024-05-01', 4, 42, 2, 'a una cuenta borrada');"
       "UPDATE ACCOUNTS SET ID_CUR = 0 WHERE ID = 7; UPDATE CURRENCIES SET ABR = 'mi \"$\" 2' WHERE ID = 1",
       {"sin cuenta:42"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case has its own database and journal, named after its label, so the damage of one
    // cannot reach the other. Redirecting path makes Execute and Run work on that copy.
    BuildFixture(dir.file(std::string(c.label) + ".db"));
    path = dir.file(std::string(c.label) + ".db");
    if (*c.damage != '\0') Execute(c.damage);
    ASSERT_EQ(Run({"export-ledger"}), kCliOk);
    const std::string journal = dir.file(std::string(c.label) + ".journal");
    std::ofstream(journal) << out.str();
    std::string output;
    EXPECT_EQ(Shell(Hledger(journal, "print"), output), 0) << output;
    EXPECT_EQ(Shell(Hledger(journal, "balance"), output), 0) << output;
    // Strict reading: every account and commodity declared before its use.
    EXPECT_EQ(Shell(Hledger(journal, "--strict balance"), output), 0) << output;
    if (LedgerInstalled()) {
      EXPECT_EQ(Shell("ledger -f '" + journal + "' --pedantic balance", output), 0) << output;
      // The search leaves out the first letter so that it finds both "Error" and "error", in case
      // a message comes with a successful exit status.
      EXPECT_EQ(output.find("rror"), std::string::npos) << output;
    }
    // Only accounts that postings use are listed, so parents without transactions of their own,
    // such as activos:Casa, are absent from the expected names.
    ASSERT_EQ(Shell(Hledger(journal, "accounts --used"), output), 0) << output;
    std::vector<std::string> expected = {"activos:Ahorro USD",
                                         "activos:Casa:Banco_ cuenta corriente",
                                         "activos:Casa:Banco_ cuenta corriente~9",
                                         "activos:Casa:Cartera",
                                         "gastos:Comida",
                                         "gastos:Comida:_Bar de tapas",
                                         "ingresos:Regalos (2024)",
                                         "ingresos:Sueldo"};
    // Account 42 was deleted but transaction 22 still names it. The damaged case therefore expects
    // one more account, named by its number; the entry is not dropped.
    expected.insert(expected.end(), c.extraAccounts.begin(), c.extraAccounts.end());
    std::vector<std::string> accounts = Lines(output);
    // Both lists are sorted the same way, since hledger's order of names need not be that of a
    // byte comparison.
    std::sort(accounts.begin(), accounts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(accounts, expected);
  }
}

// "68.70 US$" per account, its name's last part, from lines of
// "path<TAB>amount commodity".
std::map<std::string, std::string> LeafAmounts(const std::string& lines) {
  // The result is keyed by the last part of the path, so "activos:Activos:Cuenta USD" gives
  // "Cuenta USD", which can be matched with the names the balances command prints. Leaf names must
  // be unique in the data, or the later amount would replace the earlier.
  std::map<std::string, std::string> amounts;
  for (const std::string& line : Lines(lines)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string path = line.substr(0, tab);
    // A path without ":" gives npos, and adding 1 wraps it to 0, so the whole name is kept.
    amounts[path.substr(path.rfind(':') + 1)] = line.substr(tab + 1);
  }
  return amounts;
}

// Transfers between a euro and a dollar account that kept what arrived are
// written at their total price, so hledger and Ledger, reading strictly, give
// each account the balance Cuentas gives it, in its own currency.
TEST_F(CliCommandsTest, BothReadersGiveTheBalancesOfCuentasWhereWhatArrivedWasKept) {
  if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
  path = dir.file("cambio.db");
  // Cuenta USD receives 108.70 and pays 20, then the transfer of -10 out of it adds 10 and the
  // last one takes 30: 68.70. Banco gets 1800 - 100 - 9.50 - 23.17 + 27.61 = 1694.94.
  Fill({"INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'US$', 0, 0.92), (2, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS VALUES (0, 1, 'Sueldo', 0, 0, 2, 1, 0), (0, 2, 'Activos', 0, 0, 2, 0, 0),"
        " (2, 3, 'Banco', 0, 0, 2, 0, 0), (2, 4, 'Cuenta USD', 0, 0, 1, 0, 0), (0, 5, 'Viajes', 0, 0, 1, 0, 1),"
        " (0, 6, 'Comida', 0, 0, 2, 0, 1)",
        "INSERT INTO DUNRO VALUES (1, '2024-01-02', 1, 3, 1800, 'nómina'), (2, '2024-01-05', 3, 4, 100, 'cambio'),"
        " (3, '2024-01-06', 4, 5, 20, 'hotel'), (4, '2024-01-07', 4, 3, -10, 'vuelta'),"
        " (5, '2024-01-08', 3, 6, 23.17, 'súper'), (6, '2024-02-01', 4, 3, 30, 'a euros')",
        kCreateReceived.data(),
        // 7 is left behind by a deleted transaction.
        "INSERT INTO DUNRO_TO_AMOUNT VALUES (2, 108.7), (4, -9.5), (6, 27.61), (7, 500)"});
  // A factor changed after the transfers moves none of these balances.
  Execute("UPDATE CURRENCIES SET CONVERSION = 0.95 WHERE ID = 1");
  // Had the export converted by the factor, transaction 2 would now read 100 / 0.95 = 105.26 US$
  // in place of the 108.70 kept. Naming the total price, not a rate per unit, spares the readers a
  // rounded quotient and lets the entry balance exactly.
  ASSERT_EQ(Run({"export-ledger"}), kCliOk) << err.str();
  const std::string journal = dir.file("cambio.journal");
  std::ofstream(journal) << out.str();
  EXPECT_NE(out.str().find("    activos:Activos:Cuenta USD  108.70 \"US$\" @@ 100.00 EUR\n"), std::string::npos)
      << out.str();

  // What Cuentas shows, R+ accounts with their sign turned: as the readers keep it.
  ASSERT_EQ(Run({"--format", "csv", "balances"}), kCliOk) << err.str();
  std::map<std::string, std::string> expected;
  for (const std::string& line : Lines(out.str())) {
    std::vector<std::string> cells;
    // Splitting at bare commas is enough here, since no name in this data needs quoting in csv.
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // Activos only groups other accounts and has no postings, so the readers' flat reports do not
    // list it and it must not be expected.
    if (cells.size() < 5 || cells[0] == "ID" || cells[1] == "Activos") continue;
    // Sueldo is shown as a positive 1800.00, while a journal holds income as a negative sum, so
    // its sign is turned before comparing.
    const std::string saldo = cells[1] == "Sueldo" ? "-" + cells[3] : cells[3];
    expected[cells[1]] = saldo + " " + cells[2];
  }
  // The five are Sueldo, Banco, Cuenta USD, Viajes and Comida. Checking the count first keeps a
  // parsing slip from turning the comparison into one of two empty maps.
  ASSERT_EQ(expected.size(), 5U) << out.str();
  EXPECT_EQ(expected["Cuenta USD"], "68.70 US$");

  std::string output;
  ASSERT_EQ(Shell(Hledger(journal, "--strict balance --flat -N -O csv"), output), 0) << output;
  // "account","balance" rows.
  std::string tabbed;
  // Rewrites each quoted pair as path, tab and amount, the form LeafAmounts takes. In "a","1.00
  // EUR" the middle is found at 2 and the length is 14, so the amount starts at 5 and runs for 14
  // - 2 - 4 = 8 characters, leaving out the closing quote.
  for (const std::string& line : Lines(output)) {
    if (line.size() < 2 || line.front() != '"' || line.starts_with("\"account\"")) continue;
    const size_t middle = line.find("\",\"");
    tabbed += line.substr(1, middle - 1) + '\t' + line.substr(middle + 3, line.size() - middle - 4) + '\n';
  }
  EXPECT_EQ(LeafAmounts(tabbed), expected) << output;
  if (LedgerInstalled()) {
    // The format prints the tabbed form directly. Stripping removes the price that the exchange
    // attached to the dollars, which would otherwise be part of the amount's text.
    ASSERT_EQ(Shell("ledger -f '" + journal + "' --pedantic balance --flat --no-total"
                    " --balance-format '%(account)\t%(strip(display_total))\n'", output), 0)
        << output;
    EXPECT_EQ(LeafAmounts(output), expected) << output;
  }
}

// Remarks that would read as a status, a code or a second date, or break the
// line, come back from hledger as the whole description.
// Both readers give back each remark whole: as the description, where a ";"
// would end it in hledger written as the full-width semicolon, and as it was
// in the note.
TEST_F(CliCommandsTest, BothReadersReadEveryRemarkBackWhole) {
  if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
  const struct {
    const char* remark;
    const char* description;
    const char* note;  // "" for none
  } cases[] = {
      {"*", "*", ""},
      {"! pendiente", "! pendiente", ""},
      {"(sin cerrar", "(sin cerrar", ""},
      {"(a) b", "(a) b", ""},
      {"=2024-01-01", "=2024-01-01", ""},
      {"dos\r\nlíneas", "dos líneas", ""},
      {"  al borde\t", "al borde", ""},
      {"", "", ""},
      {"tapas; bio", "tapas\xEF\xBC\x9B bio", "tapas; bio"},
      {"tapas  ; bio, sin gluten", "tapas  \xEF\xBC\x9B bio, sin gluten", "tapas  ; bio, sin gluten"},
      {";al principio", "\xEF\xBC\x9B" "al principio", ";al principio"},
      {"a;b;c", "a\xEF\xBC\x9B" "b\xEF\xBC\x9B" "c", "a;b;c"},
  };
  // Removing the usual transactions lets the IDs start at 1. With one date for all the new ones,
  // hledger's running number then equals the ID, and case i is found under i + 1.
  Execute("DELETE FROM DUNRO");
  int id = 1;
  for (const auto& c : cases) {
    CppSQLite3DB db;
    db.open(path);
    // The remark is bound as a parameter, so its quotes, semicolons and line breaks reach the
    // database unchanged by SQL parsing.
    db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id++) + ", '2024-05-01', 4, 5, 1, ?)", {c.remark});
  }
  ASSERT_EQ(Run({"export-ledger"}), kCliOk);
  const std::string journal = dir.file("remarks.journal");
  std::ofstream(journal) << out.str();
  std::string output;
  ASSERT_EQ(Shell(Hledger(journal, "--strict print -O csv"), output), 0) << output;
  // Two postings per transaction, each a row with txnidx, description and
  // comment in columns 1, 6 and 7; the comment holds "id:N" and the note's line.
  std::map<std::string, std::pair<std::string, std::string>> hledger;
  // Rows are cut with regard to quotes because the comment field holds a line break when there is
  // a note; splitting at line feeds alone would tear such a row in two.
  for (const std::string& row : CsvRows(output)) {
    const std::vector<std::string> fields = CsvFields(row);
    if (fields.size() < 7 || fields[0] == "txnidx") continue;
    // The note is read from the comment's text, not as a tag value, because hledger ends a tag
    // value at a comma and "tapas  ; bio, sin gluten" would come back shortened. The 6 is the
    // length of "note: ". Both postings of a transaction write the same key.
    const size_t note = fields[6].find("note: ");
    hledger[fields[0]] = {fields[5], note == std::string::npos ? "" : fields[6].substr(note + 6)};
  }
  ASSERT_EQ(hledger.size(), std::size(cases)) << output;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].remark);
    EXPECT_EQ(hledger[std::to_string(i + 1)].first, cases[i].description);
    EXPECT_EQ(hledger[std::to_string(i + 1)].second, cases[i].note);
  }
  // hledger's part has been checked by now, so without Ledger the test ends as passed, not as
  // skipped.
  if (!LedgerInstalled()) return;
  ASSERT_EQ(Shell("ledger -f '" + journal + "' --pedantic reg --format '%P|%(tag(\"note\"))\\n'", output), 0)
      << output;
  const std::vector<std::string> lines = Lines(output);
  ASSERT_EQ(lines.size(), 2 * std::size(cases)) << output;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].remark);
    // Ledger names a transaction without one so.
    const std::string payee = *cases[i].description != '\0' ? cases[i].description : "<Unspecified payee>";
    EXPECT_EQ(lines[2 * i], payee + "|" + cases[i].note);
  }
}

// For a leaf account whose transactions all come in its own currency, hledger's
// monthly change of the account equals the "Mes" totals of the statistics.
TEST_F(CliCommandsTest, HledgerMonthlyChangeEqualsTheMonthlyTotals) {
  if (!HledgerInstalled()) GTEST_SKIP() << "hledger is not installed";
  ASSERT_EQ(Run({"export-ledger"}), kCliOk);
  const std::string journal = dir.file("Dunro.journal");
  std::ofstream(journal) << out.str();
  const struct {
    const char* account;
    const char* currency;
    const char* ledgerAccount;
  } cases[] = {
      {"Cartera", "Euro", "activos:Casa:Cartera"},
      {"Banco: cuenta  corriente", "Dólar", "activos:Casa:Banco_ cuenta corriente"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    // Grouping by month gives rows that begin with the year and month. For Cartera, January is
    // 1500 - 40.50 = 1459.50 and February -1234.50.
    ASSERT_EQ(Run({"--format", "csv", "stats", "--account", c.account, "--currency", c.currency, "--group", "Mes"}),
              kCliOk)
        << err.str();
    std::map<std::string, double> totals;
    for (const std::string& line : Lines(out.str())) {
      if (line.rfind("Período", 0) == 0) continue;
      // The first seven characters, such as 2024-01, are the key, in the form of hledger's column
      // headings. The total is the cell after the last comma.
      totals[line.substr(0, 7)] = std::stod(line.substr(line.rfind(',') + 1));
    }
    // Fewer than two months would make the comparison below prove little or nothing.
    ASSERT_GE(totals.size(), 2u);
    std::string output;
    // The pattern is anchored at both ends because hledger matches anywhere in a name: without the
    // "$" the dollar account would also bring in its neighbour ending in "~9".
    ASSERT_EQ(Shell(Hledger(journal, "balance --monthly '^" + std::string(c.ledgerAccount) + "$' -O csv"), output), 0)
        << output;
    const std::vector<std::string> lines = Lines(output);
    ASSERT_GE(lines.size(), 2u) << output;
    const std::vector<std::string> months = CsvFields(lines[0]);
    const std::vector<std::string> changes = CsvFields(lines[1]);
    ASSERT_EQ(changes.size(), months.size()) << output;
    EXPECT_EQ(changes[0], c.ledgerAccount);
    size_t matched = 0;
    // Column 0 holds the account's name, so the months start at 1.
    for (size_t m = 1; m < months.size(); ++m) {
      SCOPED_TRACE(months[m]);
      const double change = std::stod(changes[m].substr(0, changes[m].find(' ')));
      const auto total = totals.find(months[m]);
      // hledger also prints months within its period in which the account did not move, and the
      // statistics have no row for those. The change there must be zero.
      if (total == totals.end()) {
        EXPECT_EQ(change, 0.0);
        continue;
      }
      // Both figures come through as doubles from decimal text, so they are compared within half a
      // cent.
      EXPECT_NEAR(change, total->second, 0.005);
      ++matched;
    }
    // The loop walks hledger's months only. This count catches a month that the statistics have
    // and hledger lacks.
    EXPECT_EQ(matched, totals.size()) << output;
  }
}

// Each damage is applied alone to a new copy and the whole list of lines is compared, so a rule
// that stays silent and one that reports too much both fail. A missing value is read as 0: the
// NULL destination is reported as account 0. A cycle gives a line for each account in it, a shared
// name a single line with all its IDs.
TEST_F(CliCommandsTest, CheckFindsEachBrokenRuleOnItsOwnLine) {
  const struct {
    const char* damage;
    std::vector<std::string> lines;
  } cases[] = {
      {"INSERT INTO DUNRO VALUES (20, '2024-05-01', 42, 4, 1, '')",
       {"la transacción 20: su cuenta de origen 42 no existe"}},
      {"INSERT INTO DUNRO VALUES (20, '2024-05-01', 4, NULL, 1, '')",
       {"la transacción 20: su cuenta de destino 0 no existe"}},
      {"INSERT INTO ACCOUNTS VALUES (77, 20, 'Huérfana', 0, 0, 2, 0, 0)",
       {"la cuenta 20 «Huérfana»: su cuenta padre 77 no existe"}},
      {"INSERT INTO ACCOUNTS VALUES (22, 21, 'Ida', 0, 0, 2, 0, 0), (21, 22, 'Vuelta', 0, 0, 2, 0, 0)",
       {"la cuenta 21 «Ida»: su cadena de cuentas padre forma un ciclo",
        "la cuenta 22 «Vuelta»: su cadena de cuentas padre forma un ciclo"}},
      {"UPDATE ACCOUNTS SET ID_CUR = 9 WHERE ID = 4", {"la cuenta 4 «Cartera»: su moneda 9 no existe"}},
      {"UPDATE ACCOUNTS SET ID_CUR = 0 WHERE ID = 4", {"la cuenta 4 «Cartera»: no tiene moneda"}},
      {"INSERT INTO ACCOUNTS VALUES (2, 30, 'Cartera', 0, 0, 2, 0, 0)",
       {"el nombre «Cartera» lo llevan las cuentas 4, 30"}},
      {"UPDATE ACCOUNTS SET SHORTCUT1 = 2, SHORTCUT2 = 116 WHERE ID = 9",
       {"el atajo Ctrl + F5 lo llevan las cuentas 1, 9"}},
      // The extended-key flag 8 does not tell keys apart when they are matched.
      {"UPDATE ACCOUNTS SET SHORTCUT1 = 10, SHORTCUT2 = 116 WHERE ID = 9",
       {"el atajo Ctrl + F5 lo llevan las cuentas 1, 9"}},
      {"INSERT INTO CURRENCIES VALUES (3, 'Euro', 'EU2', 0, 1.0)", {"el nombre «Euro» lo llevan las monedas 2, 3"}},
      {"INSERT INTO CURRENCIES VALUES (3, 'Dólar azul', 'US$', 0, 0.5)",
       {"la abreviatura «US$» lo llevan las monedas 1, 3"}},
      {"UPDATE CURRENCIES SET DEFAULT_CUR = 1", {"hay más de una moneda por defecto: 1, 2"}},
      {"UPDATE CURRENCIES SET CONVERSION = 0 WHERE ID = 1", {"la moneda 1 «Dólar»: su conversión es 0"}},
      {"UPDATE CURRENCIES SET CONVERSION = -5 WHERE ID = 1", {"la moneda 1 «Dólar»: su conversión es negativa"}},
      {"UPDATE DUNRO SET ID_DATE = '2024-02-30' WHERE ID = 3",
       {"la transacción 3: la fecha \"2024-02-30\" no es un día válido"}},
      {"UPDATE DUNRO SET ACCOUNT_TO = 4 WHERE ID = 3", {"la transacción 3: origen y destino son la misma cuenta"}},
      {"UPDATE DUNRO SET AMOUNT = NULL WHERE ID = 3", {"la transacción 3: el monto es 0"}},
      {"DROP TABLE CURRENCIES", {"falta la tabla CURRENCIES"}},
      {"ALTER TABLE DUNRO DROP COLUMN OBS", {"falta la columna OBS de la tabla DUNRO"}},
      // Another program's code, which that program's writes run.
      {"CREATE TRIGGER wipe AFTER UPDATE ON DUNRO BEGIN DELETE FROM DUNRO WHERE ID <> NEW.ID; END",
       {"el disparador «wipe» de la tabla DUNRO no es de Dunro: Dunro no lo ejecuta, pero otros programas sí"}},
      {"CREATE VIEW resumen AS SELECT COUNT(*) FROM DUNRO", {"la vista «resumen» no es de Dunro"}},
  };
  // The undamaged data has to give no finding at all, or the lines below could not be put down to
  // the damage.
  ASSERT_EQ(Run({"check"}), kCliOk) << out.str();
  EXPECT_EQ(out.str(), "Sin problemas.\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    path = dir.file("broken.db");
    // The same name serves every case, so the previous database is removed before the tables are
    // created again.
    std::remove(path.c_str());
    BuildFixture(path);
    Execute(c.damage);
    EXPECT_EQ(Run({"check"}), kCliFindings);
    EXPECT_EQ(Lines(out.str()), c.lines);
  }
  // This still reads the last case's file, so the view has to remain the final entry of the list.
  ASSERT_EQ(Run({"--format", "csv", "check"}), kCliFindings);
  EXPECT_EQ(out.str(), "Tipo,Detalle\r\nesquema,la vista «resumen» no es de Dunro\r\n");
  // An index on the dates is no code that runs.
  Execute("DROP VIEW resumen");
  Execute("CREATE INDEX DUNRO_BY_DATE ON DUNRO (ID_DATE)");
  EXPECT_EQ(Run({"check"}), kCliOk) << out.str();
}

TEST_F(CliCommandsTest, CheckReportsADamagedFileWithoutReadingItsRows) {
  {
    // Page 3 is the root of DUNRO, the second table created: its cells now point past the page.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes, page 3 starts at offset 8192, after two whole pages.
    file.seekp(2 * 4096);
    const char leafWithBadCells[] = "\x0d\x00\x00\x00\x03\x0f\x00\x00\xff\xf0\xff\xf0\xff\xf0";
    // The length is passed explicitly because the bytes include zeros, at which a plain string
    // write would stop. Subtracting 1 leaves out the literal's terminator. The stream closes at
    // the end of the block, so the change is in the file before check opens it.
    file.write(leafWithBadCells, sizeof leafWithBadCells - 1);
  }
  EXPECT_EQ(Run({"check"}), kCliFindings) << err.str();
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_GE(lines.size(), 2u) << out.str();
  // The first line is the heading SQLite's own integrity check prints. With the pages unsound, the
  // rules on rows are not tried, so no line may speak of a transaction.
  EXPECT_EQ(lines[0], "*** in database main ***");
  for (const std::string& line : lines) EXPECT_EQ(line.find("transacción"), std::string::npos) << line;
}

// Damage in the schema's own page keeps the file from being opened at all;
// that is check's finding, not a failure of the tool.
TEST_F(CliCommandsTest, CheckReportsAFileTooDamagedToOpen) {
  {
    // Opening for both reading and writing keeps the existing contents; for writing alone the
    // stream would empty the file first.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(100);  // the page header of the schema table
    file.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  // Other commands do fail on this file, and their message sends the user to check, which then
  // gives the damage as its result with nothing on the error stream.
  ASSERT_EQ(Run({"journal"}), kCliError);
  EXPECT_NE(err.str().find("dunro-cli check"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"check"}), kCliFindings) << err.str();
  EXPECT_EQ(out.str().rfind("SQLite no puede leer el archivo, que está dañado: ", 0), 0u) << out.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(Run({"--format", "csv", "check"}), kCliFindings);
  // The detail holds commas and so is quoted in csv. Only its beginning is compared, because the
  // rest is SQLite's wording.
  EXPECT_EQ(out.str().rfind("Tipo,Detalle\r\nintegridad,\"SQLite no puede leer el archivo", 0), 0u) << out.str();
}

TEST_F(CliCommandsTest, EveryCommandHasItsOwnHelpWithoutOpeningTheFile) {
  // The database named does not exist, so a command that opened it before looking at --help would
  // fail here. The general help must also list each of these names, indented by two blanks.
  const char* commands[] = {"stats", "journal", "accounts", "balances", "currencies", "export-ledger", "check",
                            "import-preview"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    EXPECT_EQ(RunOn(dir.file("no-existe.db"), {command, "--help"}), kCliOk) << err.str();
    EXPECT_EQ(out.str().rfind(std::string("Uso: dunro-cli ") + command, 0), 0u) << out.str();
  }
  EXPECT_EQ(RunOn(dir.file("no-existe.db"), {"--help"}), kCliOk);
  for (const char* command : commands) EXPECT_NE(out.str().find(std::string("  ") + command + " "), std::string::npos);
}

TEST_F(CliCommandsTest, VersionNeedsNoFileAndNoCommand) {
  // The option works alone and after a command. The version is a macro that must expand to a
  // string literal, since it is joined to its neighbours at compile time.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"},
                                               std::vector<std::string>{"journal", "--version"}}) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(RunOn(dir.file("no-existe.db"), args), kCliOk) << err.str();
    EXPECT_EQ(out.str(), "dunro-cli " DUNRO_TEST_VERSION "\n");
  }
}

TEST_F(CliCommandsTest, NewCommandsRefuseOptionsTheyDoNotHave) {
  // --filter is a real option of journal, so this shows that options are checked per command and
  // not against one common list.
  for (const char* command : {"accounts", "balances", "export-ledger", "check"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run({command, "--filter", "x"}), kCliError);
    EXPECT_NE(err.str().find("opción desconocida: --filter"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

// Leaves the file as a program killed in the middle of a write leaves it: the
// database half written and its rollback journal beside it.
void InterruptAWrite(const std::string& path) {
  // The write runs in a child process that leaves through _exit with its transaction open. Nothing
  // closes the connection, so SQLite has no chance to roll back or delete the journal, and the
  // child does not run the test program's own exit handlers. The parent waits, so the file is in
  // its final state on return.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    // The connection is opened after the fork because SQLite does not allow one to be carried into
    // a child process.
    sqlite3_open(path.c_str(), &db);
    // A one-page cache spills the change into the file before any commit.
    sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE DUNRO SET OBS = hex(randomblob(3000))", nullptr, nullptr,
                 nullptr);
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
}

TEST_F(CliCommandsTest, AnInterruptedWriteIsExplainedAndCheckReportsIt) {
  ASSERT_EQ(Run({"--format", "csv", "journal"}), kCliOk);
  // Kept from before the interruption, to be compared at the end with what the recovered file
  // gives.
  const std::string journal = out.str();
  InterruptAWrite(path);
  // Without a pending rollback journal the messages below would have no cause, so this first
  // confirms that the write was cut short at the right point.
  ASSERT_TRUE(HasHotJournal(path));

  const std::string explanation = "quedó a medio escribir";
  // These commands must refuse rather than print half-changed rows. The message says what to do in
  // the user's terms and must not show SQLite's own code.
  for (const char* command : {"journal", "accounts", "currencies", "stats", "balances", "export-ledger"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run({command}), kCliError);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(explanation), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("abra el archivo una vez con dunro"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("SQLITE"), std::string::npos) << err.str();
  }
  EXPECT_EQ(Run({"check"}), kCliFindings);
  EXPECT_NE(out.str().find(explanation), std::string::npos) << out.str();
  EXPECT_EQ(Run({"--format", "csv", "check"}), kCliFindings);
  EXPECT_EQ(out.str().rfind("Tipo,Detalle\r\narchivo,", 0), 0u) << out.str();

  // Opened once by the program, the file is as it was before the write.
  {
    // The block ends the program's connection before the next checks. Opening for writing lets
    // SQLite put the saved pages back and remove the journal, which is why the remarks are the old
    // ones again.
    CppSQLite3DB program;
    OpenDatabase(program, path);
  }
  EXPECT_FALSE(HasHotJournal(path));
  ASSERT_EQ(Run({"--format", "csv", "journal"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(), journal);
}

}  // namespace

namespace {

// `journal` prints while it reads; what it prints must be what the list shows,
// in the list's order and filter, in every format, the table's widths included.
TEST_F(CliCommandsTest, JournalPrintsTheListsRowsInEveryFormat) {
  // The rows cover a missing date, a source account that does not exist, a negative amount, a
  // remark far wider than the rest and a date without leading zeros. "CENA" differs from an
  // existing remark in case alone, which the filters below try.
  Execute(
      "INSERT INTO DUNRO VALUES (20, NULL, 1, 4, 7, 'sin fecha'), (21, '2024-01-05', 99, 4, -3.5,"
      " 'una observación bastante más larga que las demás, con acentos: ñandú'),"
      " (22, '2024-1-5', 4, 5, 1234567.891, 'CENA')");
  // The amount that arrived, where one was kept; 99 has no transaction.
  Execute(std::string(kCreateReceived));
  Execute("INSERT INTO DUNRO_TO_AMOUNT VALUES (22, 1140000.5), (99, 1)");
  CppSQLite3DB db;
  // Opened after the inserts, since the account names are loaded once into the cache and used for
  // every filter.
  OpenDatabaseReadOnly(db, path);
  CAccountCache cache;
  cache.Reload(db);
  for (const char* filter : {"", "ca", "CENA", "ñandú", "2024-0", "zzz"}) {
    // What the list shows for that filter text.
    std::unique_ptr<JournalStore> listed = LoadJournalStore(db, cache, CurrentSeparators());
    std::optional<JournalMatches> matches = listed->FindMatches(filter);
    // Both steps have to succeed, or the rows shown would not be those of this filter. The empty
    // text and "zzz" stand for the two ends, a filter that asks for nothing and one that no remark
    // here contains.
    ASSERT_TRUE(matches && listed->ApplyMatches(std::move(*matches)));
    CliTable table{{"Fecha", "Desde", "Hacia", "Monto", "Recibido", "Obs", "ID"}, {}};
    for (std::size_t i = 0; i < listed->ShownCount(); ++i) {
      const std::size_t row = listed->ShownRow(i);
      std::vector<CliCell> cells;
      for (int column = 0; column < kJournalColumnCount; ++column) cells.push_back({listed->Text(row, column), std::nullopt});
      // The tool writes amounts as the locale does, not as the list's column.
      cells[kJournalAmount] = {FormatGroupedAmount(listed->Entry(row).amount), listed->Entry(row).amount};
      // The text comes from the list and the number from the entry, with no decimals. These IDs
      // are small enough for a double to hold exactly.
      cells[kJournalId] = {cells[kJournalId].text, static_cast<double>(listed->Entry(row).id), 0};
      // Rows without a kept amount get an empty cell with no number, so a blank in the table is
      // not confused with a zero. Only transaction 22 has one, as the row for 99 belongs to no
      // transaction.
      CliCell received{"", std::nullopt, 2, true};
      if (listed->Entry(row).id == 22) received = {FormatAmount(1140000.5), 1140000.5};
      // This goes in last, because the column constants count positions without it: inserted
      // earlier, it would shift the ID cell and the line above would overwrite the remark.
      cells.insert(cells.begin() + kJournalAmount + 1, received);
      table.rows.push_back(cells);
    }
    for (const auto& [name, format] : {std::pair{"table", CliFormat::Table}, std::pair{"csv", CliFormat::Csv},
                                      std::pair{"json", CliFormat::Json}}) {
      SCOPED_TRACE(std::string(filter) + " " + name);
      // The expected text goes through the same writer as the tool's, so a difference points to
      // the rows, their order or the widths chosen, not to the formatting of a cell.
      ASSERT_EQ(Run({"--format", name, "journal", "--filter", filter}), kCliOk) << err.str();
      std::ostringstream expected;
      WriteTable(expected, table, format);
      EXPECT_EQ(out.str(), expected.str());
    }
  }
}

}  // namespace
