// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "cli_fixture.h"

namespace {

class CliOutputTest : public CliFixture {};

// A book without a row is no error: every listing prints its header (csv) or
// an empty array (json) and ends with status 0.
TEST_F(CliOutputTest, AnEmptyBookGivesHeadersAndEmptyArrays) {
  Fill({});
  const struct {
    const char* command;
    const char* header;
  } cases[] = {
      {"stats", "Período,Desde,Hacia,Total"},
      {"journal", "Fecha,Desde,Hacia,Monto,Recibido,Obs,ID"},
      {"accounts", "ID,Padre,Nivel,Cuenta,Moneda,Atajo,Marca"},
      {"balances", "ID,Cuenta,Moneda,Saldo,Conciliado,Total"},
      {"currencies", "Nombre,Abreviatura,Por defecto,Conversión"},
      {"check", "Tipo,Detalle"},
      {"copies", "Fecha,Tamaño,Transacciones,Integridad,Archivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Run({"--format=csv", c.command}), kCliOk) << err.str();
    EXPECT_EQ(out.str(), std::string(c.header) + "\r\n");
    EXPECT_EQ(Run({"--format=json", c.command}), kCliOk) << err.str();
    EXPECT_EQ(out.str(), "[]\n");
  }
}

// IDs and counts are numbers, yes-or-no columns booleans, amounts numbers and
// texts strings, in every command alike.
TEST_F(CliOutputTest, JsonGivesEachKindOfValueOneType) {
  Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.5)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0)",
        "INSERT INTO DUNRO VALUES (7, '2024-01-05', 1, 2, 1234.5, 'nómina')"});
  const struct {
    const char* command;
    const char* pair;  // "key": value as the first row prints it
  } cases[] = {
      {"journal", "\"ID\": 7}"},
      {"journal", "\"Monto\": 1234.50,"},
      {"journal", "\"Fecha\": \"2024-01-05\","},
      {"accounts", "\"ID\": 1,"},
      {"accounts", "\"Padre\": 0,"},
      {"accounts", "\"Nivel\": 0,"},
      {"balances", "\"ID\": 1,"},
      {"balances", "\"Saldo\": 1234.50,"},
      {"currencies", "\"Por defecto\": true,"},
      {"currencies", "\"Por defecto\": false,"},
      {"currencies", "\"Conversión\": 0.5000}"},
      {"stats", "\"Hacia\": 1234.50,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.pair);
    ASSERT_EQ(Run({"--format=json", c.command}), kCliOk) << err.str();
    EXPECT_NE(out.str().find(c.pair), std::string::npos) << out.str();
  }
}

}  // namespace
