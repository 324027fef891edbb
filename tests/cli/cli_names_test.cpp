// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_error.h"
#include "cli/cli_names.h"
#include "cli_fixture.h"
#include "data/cppsqlite3_db.h"

namespace {

// Checks how the text typed for an account or a currency becomes one entry of the database, or an
// error that names the candidates. The helpers call the resolvers directly on a read-only
// connection and return either the result or the error text, so one table holds both outcomes. The
// last test goes through whole commands, to prove that they use the same rules and report the same
// errors.
class CliNamesTest : public CliFixture {
 protected:
  void SetUp() override {
    // Names collide on purpose: two Banco under different parents, Café and cafe under one, Peso
    // and PESO. The transactions of 100 and 7 go to different Banco accounts, so a total tells
    // which was chosen.
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Dólar', 'USD', 0, 2.0), (2, 'Euro', 'EUR', 1, 1.0),"
          " (3, 'Dólar canadiense', 'CAD', 0, 1.5), (4, 'Peso', 'ARS', 0, 0.01), (5, 'PESO', 'CLP', 0, 0.001)",
          "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
          " (0, 1, 'Activos', 2, 0, 0), (1, 2, 'Banco', 2, 0, 0), (0, 3, 'Pasivos', 2, 0, 0),"
          " (3, 4, 'Banco', 2, 0, 0), (1, 5, 'Caja Fuerte', 2, 0, 0), (0, 6, 'Ñandú', 2, 0, 0),"
          " (6, 7, 'Café', 2, 0, 0), (6, 8, 'cafe', 2, 0, 0), (0, 9, 'Sueldo', 2, 1, 0)",
          "INSERT INTO DUNRO VALUES (1, '2024-01-05', 9, 2, 100, ''), (2, '2024-01-06', 9, 4, 7, '')"});
    // A read-only open cannot create the file, so Fill must come first.
    db.openReadOnly(path);
  }

  // The ID an account text resolves to, or the error it gives.
  std::string Account(const std::string& text) {
    try {
      return std::to_string(ResolveAccount(db, text).id);
    } catch (const CliError& error) {
      return error.what();
    }
  }
  std::string Currency(const std::string& text) {
    try {
      return ResolveCurrency(db, text);
    } catch (const CliError& error) {
      return error.what();
    }
  }

  CppSQLite3DB db;
};

TEST_F(CliNamesTest, AccountsByNameOrPathIgnoringCaseAndAccents) {
  // A path must match from its first letter: "ctivos:Banco" finds nothing. "CAFE" equals neither
  // stored name exactly, so case and accents are ignored and both accounts fit, which is an error
  // and not a first match.
  const struct {
    const char* text;
    const char* resolved;
  } cases[] = {
      {"Activos:Banco", "2"},
      {"activos:BANCO", "2"},
      {"Pasivos:Banco", "4"},
      {"Banco", "cuenta ambigua: Banco (puede ser: Activos:Banco, Pasivos:Banco)"},
      {"caja fuerte", "5"},
      {"Activos:caja fuerte", "5"},
      {"nandu", "6"},
      {"NANDU:Cafe", "cuenta ambigua: NANDU:Cafe (puede ser: Ñandú:Café, Ñandú:cafe)"},
      {"Café", "7"},  // the exact name decides before the folded ones
      {"cafe", "8"},
      {"CAFE", "cuenta ambigua: CAFE (puede ser: Ñandú:Café, Ñandú:cafe)"},
      {"ctivos:Banco", "cuenta desconocida: ctivos:Banco"},
      {"Nadie", "cuenta desconocida: Nadie"},
      {"", "cuenta desconocida: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Account(c.text), c.resolved);
  }
}

TEST_F(CliNamesTest, CurrenciesByNameOrAbbreviationIgnoringCaseAndAccents) {
  // "dolar" must match a whole name, or "Dólar canadiense" would make it ambiguous. "Peso" is
  // exact and wins over PESO; "peso" is exact for neither, and the error adds the abbreviations
  // because the names alone look alike.
  const struct {
    const char* text;
    const char* resolved;
  } cases[] = {
      {"usd", "Dólar"},
      {"dolar", "Dólar"},
      {"DÓLAR", "Dólar"},
      {"Dólar canadiense", "Dólar canadiense"},
      {"cad", "Dólar canadiense"},
      {"Eur", "Euro"},
      {"Peso", "Peso"},
      {"clp", "PESO"},
      {"peso", "moneda ambigua: peso (puede ser: Peso (ARS), PESO (CLP))"},
      {"Yen", "moneda desconocida: Yen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Currency(c.text), c.resolved);
  }
}

TEST_F(CliNamesTest, CommandsTakeTheResolvedNames) {
  // A path picks one of two accounts of the same name, the statistics of that one.
  ASSERT_EQ(Run({"--format=csv", "stats", "--account=pasivos:banco", "--currency=eur"}), kCliOk) << err.str();
  // Only the 7 that reached Pasivos:Banco counts; the other Banco would give 100.
  EXPECT_EQ(out.str(), "Período,Desde,Hacia,Total\r\nTOTAL,0.00,7.00,7.00\r\n");
  ASSERT_EQ(Run({"--format=csv", "balances", "--currency", "usd"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("Activos"), std::string::npos);
  ASSERT_EQ(Run({"--format=csv", "register", "--account=PASIVOS:BANCO"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find(",7.00,"), std::string::npos) << out.str();
  // A bare "Banco" stops the command with the resolver's message behind the program's name.
  EXPECT_EQ(Run({"reconciliations", "--account", "Banco"}), kCliError);
  EXPECT_EQ(err.str(), "dunro-cli: cuenta ambigua: Banco (puede ser: Activos:Banco, Pasivos:Banco)\n");
  EXPECT_EQ(Run({"stats", "--account", "Banco"}), kCliError);
  EXPECT_EQ(err.str(), "dunro-cli: cuenta ambigua: Banco (puede ser: Activos:Banco, Pasivos:Banco)\n");
  EXPECT_EQ(Run({"balances", "--currency", "yen"}), kCliError);
  EXPECT_EQ(err.str(), "dunro-cli: moneda desconocida: yen\n");
}

}  // namespace
