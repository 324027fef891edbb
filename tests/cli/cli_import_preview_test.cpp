#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/cli_run.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "support/temp_dir.h"

namespace {

// A bank whose journal already holds one withdrawal of the statement, and an
// earlier payroll that teaches the counter-account.
class CliImportPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = CurrentSeparators();
    SetCurrentSeparators({",", "."});
    path = dir.file("Dunro.db");
    CppSQLite3DB db;
    db.open(path);
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
    db.execDML("INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0), (0, 2, 'Supermercado', 0, 0, 1, 0, 1),"
               " (0, 3, 'Sueldo', 0, 0, 1, 1, 0)");
    db.execDML("INSERT INTO DUNRO VALUES (1, '2024-02-03', 1, 2, 54.3, 'MERCADONA'),"
               " (2, '2024-02-01', 3, 1, 2100, 'NOMINA')");
    statement = dir.file("extracto.csv");
    std::ofstream(statement, std::ios::binary)
        << "Fecha;Concepto;Importe\n03/02/2024;MERCADONA;-54,30\n03/02/2024;MERCADONA;-54,30\n"
           "01/03/2024;NOMINA;2.100,00\n04/03/2024;\"Caf\xC3\xA9, \"\"El Sol\"\"\";-3,50\n";
  }
  void TearDown() override { SetCurrentSeparators(m_previous); }

  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), {"--db", path});
    return RunCli(args, out, err);
  }

  TempDir dir;
  std::string path;
  std::string statement;
  std::ostringstream out;
  std::ostringstream err;

 private:
  NumberSeparators m_previous;
};

TEST_F(CliImportPreviewTest, CsvHasTheStoredDatesSignedAmountsDuplicatesAndProposals) {
  ASSERT_EQ(Run({"import-preview", statement, "--account", "Banco", "--format", "csv"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha,Monto,Descripcion,Duplicado,Contrapartida\r\n"
            "2024-02-03,-54.30,MERCADONA,1,Supermercado\r\n"
            "2024-02-03,-54.30,MERCADONA,0,Supermercado\r\n"
            "2024-03-01,2100.00,NOMINA,0,Sueldo\r\n"
            "2024-03-04,-3.50,\"Caf\xC3\xA9, \"\"El Sol\"\"\",0,\r\n");
  // Without an account nothing is a duplicate; the proposals stay.
  ASSERT_EQ(Run({"--format", "csv", "import-preview", statement}), kCliOk) << err.str();
  EXPECT_EQ(out.str().substr(out.str().find("\r\n") + 2, 44), "2024-02-03,-54.30,MERCADONA,0,Supermercado\r\n");
}

TEST_F(CliImportPreviewTest, TableAndJsonShowTheSameRows) {
  ASSERT_EQ(Run({"import-preview", statement, "--account", "Banco"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha          Monto  Descripcion     Duplicado  Contrapartida\n"
            "2024-02-03    -54,30  MERCADONA               1  Supermercado\n"
            "2024-02-03    -54,30  MERCADONA               0  Supermercado\n"
            "2024-03-01  2.100,00  NOMINA                  0  Sueldo\n"
            "2024-03-04     -3,50  Caf\xC3\xA9, \"El Sol\"          0\n");
  ASSERT_EQ(Run({"import-preview", statement, "--format", "json"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("{\"Fecha\": \"2024-03-01\", \"Monto\": 2100.00, \"Descripcion\": \"NOMINA\", "
                           "\"Duplicado\": 0, \"Contrapartida\": \"Sueldo\"}"),
            std::string::npos)
      << out.str();
}

TEST_F(CliImportPreviewTest, ProblemsGoToStandardErrorWithStatus2) {
  const std::string broken = dir.file("roto.csv");
  std::ofstream(broken, std::ios::binary) << "Fecha;Concepto;Importe\n03/02/2024;\"MERCADONA;-54,30\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"import-preview"}, "dunro-cli: falta el archivo del extracto\n"},
      {{"import-preview", dir.file("no.csv")}, "dunro-cli: El archivo «" + dir.file("no.csv") + "» no existe.\n"},
      {{"import-preview", statement, "--account", "Nadie"}, "dunro-cli: cuenta desconocida: Nadie\n"},
      {{"import-preview", broken},
       "dunro-cli: Línea 2: unas comillas abiertas no se cierran hasta el final del archivo.\n"},
      {{"import-preview", statement, statement}, "dunro-cli: argumento de más: " + statement + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), kCliError);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
