// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "stats/stats_engine.h"
#include "accounts/account_cache.h"

namespace {

// Checks what the commands print in each format and that refused ones leave the book as it was.
// The expected statistics are not written out by hand for each option: EngineCsv opens the same
// file, asks the engine directly and formats its rows as csv, so these tests find errors in how
// options are passed on, not in the sums. Tests that need odd data change the book with Execute
// before calling Run.
class CliRunTest : public CliFixture {
 protected:
  void SetUp() override {
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'USD', 0, 2.0), (2, 'Euro', 'EUR', 1, 1.0)",
          "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
          " (0, 1, 'Sueldo', 2, 1, 0), (0, 2, 'Casa', 2, 0, 0), (2, 3, 'Banco', 1, 0, 0), (0, 4, 'Comida', 2, 0, 1)",
          "INSERT INTO DUNRO VALUES (1, '2024-01-05', 1, 3, 1500, 'nómina'), (2, '2024-01-20', 3, 4, 40.5, 'súper, \"bio\"'),"
          " (3, '2024-02-03', 2, 4, 1234.5, 'cena')"});
  }

  // Binary mode and istreambuf_iterator, which skips no white space, give the file byte for byte,
  // so two readings can be compared.
  std::string FileBytes() const {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

// The csv rows of the tool, rebuilt from the engine with the same inputs.
std::string EngineCsv(const std::string& path, const StatsInputs& inputs) {
  CppSQLite3DB db;
  db.openReadOnly(path);
  CAccountCache cache;
  // The accounts have to be loaded before ComputeStats is given the cache.
  cache.Reload(db);
  const StatsResult result = ComputeStats(db, cache, inputs);
  std::string csv = "Período,Desde,Hacia,Total\r\n";
  // Drops the spaces in front of the number, which the csv does not have; a literal of spaces
  // alone would make substr throw.
  auto number = [](double value) {
    const std::string literal = AmountLiteral(value);
    return literal.substr(literal.find_first_not_of(' '));
  };
  for (const StatsRow& row : result.rows)
    csv += row.period + "," + number(row.outgoing) + "," + number(row.incoming) + "," + number(row.total) + "\r\n";
  return csv;
}

TEST_F(CliRunTest, StatsRowsAreTheEnginesRows) {
  // The inputs are what the options should turn into: without any, the grouping is Total and the
  // currency the default one, Euro, and 03-02-2024 reaches the engine as 03/02/2024.
  const struct {
    std::vector<std::string> args;
    StatsInputs inputs;
  } cases[] = {
      {{}, {"", "", "", "Euro", StatsGrouping::Total}},
      {{"--group", "Mes"}, {"", "", "", "Euro", StatsGrouping::Mes}},
      {{"--group", "Dia", "--account", "Casa"}, {"", "", "Casa", "Euro", StatsGrouping::Dia}},
      {{"--group", "Año", "--currency", "Dólar"}, {"", "", "", "Dólar", StatsGrouping::Ano}},
      {{"--group", "Todos", "--from", "20/01/2024", "--to", "03-02-2024"},
       {"20/01/2024", "03/02/2024", "", "Euro", StatsGrouping::Todos}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args{"--format", "csv", "stats"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(Run(args), kCliOk) << err.str();
    EXPECT_EQ(out.str(), EngineCsv(path, c.inputs));
    const std::string csv = out.str();
    // The header is one line, so two line ends mean at least one row; otherwise two bare headers
    // would be equal and the case would prove nothing.
    EXPECT_GE(std::count(csv.begin(), csv.end(), '\n'), 2) << "no data row to compare";
  }
}

TEST_F(CliRunTest, FormatsOfTheStatsRows) {
  ASSERT_EQ(Run({"stats", "--group", "Mes"}), kCliOk);
  // Banco is in dollars, worth 2 euros here, so its 40.50 counts as 81,00 in January: 1500 - 81 =
  // 1419.
  EXPECT_EQ(out.str(),
            "Período     Desde     Hacia      Total\n"
            "2024-01     81,00  1.500,00   1.419,00\n"
            "2024-02  1.234,50      0,00  -1.234,50\n");
  ASSERT_EQ(Run({"--format", "json", "stats"}), kCliOk);
  // Both months together: 81 + 1234.50 = 1315.50 going out, and 1500 - 1315.50 = 184.50.
  EXPECT_EQ(out.str(), "[\n {\"Período\": \"TOTAL\", \"Desde\": 1315.50, \"Hacia\": 1500.00, \"Total\": 184.50}\n]\n");
}

TEST_F(CliRunTest, JournalKeepsThePagesOrderAndFilterAndQuotesCsv) {
  // The filter ignores case for accented letters too, so SÚPER finds súper.
  ASSERT_EQ(Run({"--format", "csv", "journal", "--filter", "SÚPER"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha,Desde,Hacia,Monto,Recibido,Obs,ID\r\n"
            "2024-01-20,Banco,Comida,40.50,,\"súper, \"\"bio\"\"\",2\r\n");
  ASSERT_EQ(Run({"--format", "csv", "journal"}), kCliOk);
  const std::string all = out.str();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);
}

// A million-character text in one row must not widen every line of a table
// (a 1 MB remark made the journal print 20 GB); csv and json keep it whole.
TEST_F(CliRunTest, ATableCutsALongCellAndCsvAndJsonKeepItWhole) {
  // The blob gives a million hexadecimal zeros and each becomes an ñ, two bytes in UTF-8, so a cut
  // counted in bytes instead of characters would show.
  Execute("UPDATE DUNRO SET OBS = 'x' || replace(hex(zeroblob(500000)), '0', 'ñ') WHERE ID = 2");
  Execute("UPDATE ACCOUNTS SET NAME = 'Banco ' || replace(hex(zeroblob(500000)), '0', 'ñ') WHERE ID = 3");
  Execute("UPDATE CURRENCIES SET ABR = replace(hex(zeroblob(500000)), '0', 'ñ') WHERE ID = 1");
  // An x and 78 ñ make 79 characters, and the … brings the cell to 80. The abbreviation has no x,
  // so its case drops that letter and adds one more ñ.
  std::string cut79 = "x";
  for (int i = 1; i < 79; ++i) cut79 += "ñ";
  // The cut cell when the case knows where it stands; else only its end.
  const struct {
    std::vector<std::string> args;
    std::string cutCell;
  } cases[] = {
      {{"journal"}, cut79 + "… "},
      {{"accounts"}, "ññ…"},
      {{"balances"}, "ññ…"},
      {{"currencies"}, cut79.substr(1) + "ñ… "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    ASSERT_EQ(Run(c.args), kCliOk) << err.str();
    const std::string table = out.str();
    EXPECT_LT(table.size(), 8000U);
    EXPECT_NE(table.find(c.cutCell), std::string::npos) << table.substr(0, 4000);
    std::vector<std::string> whole = c.args;
    for (const char* format : {"csv", "json"}) {
      // The two format words go in front and are taken off again after the run, so that the next
      // format starts from the plain command.
      whole.insert(whole.begin(), {"--format", format});
      ASSERT_EQ(Run(whole), kCliOk) << err.str();
      EXPECT_GT(out.str().size(), 1'000'000U) << format;
      whole.erase(whole.begin(), whole.begin() + 2);
    }
  }
}

TEST_F(CliRunTest, CurrenciesWithTheirFactors) {
  ASSERT_EQ(Run({"--format", "csv", "currencies"}), kCliOk);
  EXPECT_EQ(out.str(), "Nombre,Abreviatura,Por defecto,Conversión\r\nDólar,USD,No,2.0000\r\nEuro,EUR,Sí,1.0000\r\n");
}

TEST_F(CliRunTest, ErrorsGoToStandardErrorWithStatus2AndTheFileIsNeverWritten) {
  const std::string before = FileBytes();
  // The temporary stream closes at the end of this statement, so the text is on disk before a case
  // opens the file.
  std::ofstream(dir.file("texto.db")) << "no soy una base de datos";
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"stats", "--account", "Nadie"}, "cuenta desconocida: Nadie"},
      {{"stats", "--currency", "Yen"}, "moneda desconocida: Yen"},
      {{"stats", "--from", "31/02/2024"}, "fecha no válida en --from"},
      {{"stats", "--to", "01/2024"}, "fecha no válida en --to"},
      {{"stats", "--group", "Semana"}, "agrupación desconocida"},
      {{"stats", "--filter", "x"}, "opción desconocida: --filter"},
      {{"--format", "xml", "stats"}, "formato desconocido"},
      {{"borrar"}, "orden desconocida"},
      {{}, "falta la orden"},
      {{"--db", dir.file("falta.db"), "stats"}, "no existe"},
      {{"--db", dir.file("texto.db"), "stats"}, "no es una base de datos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), kCliError);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
  }
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(CliRunTest, LeftOutTransactionsAreNamedOnStandardError) {
  // Account 9 does not exist, so this row cannot be added up; the command warns about it and still
  // ends with kCliOk.
  Execute("INSERT INTO DUNRO VALUES (4, '2024-03-01', 9, 4, 5, '')");
  ASSERT_EQ(Run({"stats"}), kCliOk);
  EXPECT_NE(err.str().find("1 transacción no se ha sumado"), std::string::npos);
}

}  // namespace
