// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli_fixture.h"

namespace {

// A bank whose journal already holds one withdrawal of the statement, and an
// earlier payroll that teaches the counter-account.
class CliImportPreviewTest : public CliFixture {
 protected:
  void SetUp() override {
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
          "INSERT INTO ACCOUNTS VALUES (0, 1, 'Banco', 0, 0, 1, 0, 0), (0, 2, 'Supermercado', 0, 0, 1, 0, 1),"
          " (0, 3, 'Sueldo', 0, 0, 1, 1, 0)",
          "INSERT INTO DUNRO VALUES (1, '2024-02-03', 1, 2, 54.3, 'MERCADONA'),"
          " (2, '2024-02-01', 3, 1, 2100, 'NOMINA')"});
    std::ofstream(statement, std::ios::binary)
        << "Fecha;Concepto;Importe\n03/02/2024;MERCADONA;-54,30\n03/02/2024;MERCADONA;-54,30\n"
           "01/03/2024;NOMINA;2.100,00\n04/03/2024;\"Caf\xC3\xA9, \"\"El Sol\"\"\";-3,50\n";
  }

  std::string statement = dir.file("extracto.csv");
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

TEST_F(CliImportPreviewTest, APaymentBookedDaysLaterIsPosible) {
  const std::string later = dir.file("tarde.csv");
  std::ofstream(later, std::ios::binary) << "Fecha;Concepto;Importe\n05/02/2024;MERCADONA;-54,30\n"
                                            "06/02/2024;MERCADONA;-54,30\n";
  ASSERT_EQ(Run({"import-preview", later, "--account", "Banco", "--format", "csv"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Fecha,Monto,Descripcion,Duplicado,Contrapartida\r\n"
            "2024-02-05,-54.30,MERCADONA,posible,Supermercado\r\n"
            "2024-02-06,-54.30,MERCADONA,0,Supermercado\r\n");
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
  const std::string empty = dir.file("vacio.csv");
  std::ofstream(empty, std::ios::binary) << "";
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
      {{"import-preview", empty}, "dunro-cli: El archivo está vacío: no tiene ningún movimiento que importar.\n"},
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
