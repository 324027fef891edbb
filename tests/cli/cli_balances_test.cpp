// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

// Two currencies (a dollar is worth half a euro), a branch holding an account
// of each, an income, an expense with a sub-account whose name needs quoting in
// csv, and an account without a currency whose one transaction is left out.
// Banco's 200 USD are cleared, Sueldo's 1500 too; a state kept for an account
// its transaction does not name counts nowhere.
class CliBalancesTest : public CliFixture {
 protected:
  // Amounts are in the source account's currency. That leaves Caja with 1500 - 100 - 12.5 -
  // 1234.56 = 152.94 EUR, the 7 from "Sin moneda" not being counted. The state row (4, 5, 1) names
  // account 5, but transaction 4 runs from 4 to 8, so it must not change any Conciliado figure.
  void SetUp() override {
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.5),"
          " (3, 'Cero', 'CER', 0, 0)",
          "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
          " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 2, 0, 0), (2, 4, 'Caja', 1, 0, 0),"
          " (0, 5, 'Comida', 1, 0, 1), (0, 6, 'Sin moneda', 0, 0, 0), (5, 8, 'Bar \"La Esquina\", tapas', 1, 0, 1)",
          "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
          " (1, '2024-01-01', 1, 4, 1500), (2, '2024-01-02', 4, 3, 100), (3, '2024-01-03', 3, 5, 30),"
          " (4, '2024-01-04', 4, 8, 12.5), (5, '2024-01-05', 6, 4, 7), (6, '2024-01-06', 4, 2, 1234.56)",
          "CREATE TABLE DUNRO_STATE (ID INTEGER, ACCOUNT INTEGER, STATE INTEGER, PRIMARY KEY (ID, ACCOUNT))",
          "INSERT INTO DUNRO_STATE VALUES (2, 3, 1), (1, 1, 2), (4, 5, 1)"});
  }
};

// Saldo and Conciliado stay in the account's own currency, while Total adds up the whole branch in
// the requested one. The second case therefore changes the last column alone: Casa's 1472.50 EUR
// divided by the factor 0.5 gives 2945.00 USD.
TEST_F(CliBalancesTest, CsvGivesEachAccountsBalanceAndItsBranchTotal) {
  const struct {
    std::vector<std::string> args;
    const char* csv;
  } cases[] = {
      // Banco got 100 EUR = 200 USD and paid 30 USD = 15 EUR: 170 USD, 85 EUR.
      // Casa: 1234.56 of its own + 85 + Caja's 152.94. Sueldo (R+) shows what it brought in.
      {{"--format", "csv", "balances"},
       "ID,Cuenta,Moneda,Saldo,Conciliado,Total\r\n"
       "1,Sueldo,EUR,1500.00,1500.00,1500.00\r\n"
       "2,Casa,EUR,1234.56,0.00,1472.50\r\n"
       "3,Banco,USD,170.00,200.00,85.00\r\n"
       "4,Caja,EUR,152.94,0.00,152.94\r\n"
       "5,Comida,EUR,15.00,0.00,27.50\r\n"
       "8,\"Bar \"\"La Esquina\"\", tapas\",EUR,12.50,0.00,12.50\r\n"
       "6,Sin moneda,,,,\r\n"},
      {{"--format", "csv", "balances", "--currency", "Dólar"},
       "ID,Cuenta,Moneda,Saldo,Conciliado,Total\r\n"
       "1,Sueldo,EUR,1500.00,1500.00,3000.00\r\n"
       "2,Casa,EUR,1234.56,0.00,2945.00\r\n"
       "3,Banco,USD,170.00,200.00,170.00\r\n"
       "4,Caja,EUR,152.94,0.00,305.88\r\n"
       "5,Comida,EUR,15.00,0.00,55.00\r\n"
       "8,\"Bar \"\"La Esquina\"\", tapas\",EUR,12.50,0.00,25.00\r\n"
       "6,Sin moneda,,,,\r\n"},
  };
  for (const auto& c : cases) {
    // The command succeeds even though one account has no figures: the gap is told on the error
    // stream, so the csv on the output stream stays parseable.
    ASSERT_EQ(Run(c.args), kCliOk) << err.str();
    EXPECT_EQ(out.str(), c.csv);
    EXPECT_EQ(err.str(), "Sin moneda: La cuenta no tiene moneda: su saldo no se puede calcular ni sumar a los totales.\n");
  }
}

// The table writes amounts with "." for thousands and "," for decimals, indents a sub-account by
// two blanks and puts a dash where there is no figure. JSON keeps plain numbers and writes null,
// so a reader can tell a missing balance from a balance of zero.
TEST_F(CliBalancesTest, TableAndJsonShowTheMissingFiguresTheirOwnWay) {
  ASSERT_EQ(Run({"balances"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "Cuenta                     Moneda     Saldo  Conciliado  Total (EUR)  ID\n"
            "Sueldo                     EUR     1.500,00    1.500,00     1.500,00   1\n"
            "Casa                       EUR     1.234,56        0,00     1.472,50   2\n"
            "  Banco                    USD       170,00      200,00        85,00   3\n"
            "  Caja                     EUR       152,94        0,00       152,94   4\n"
            "Comida                     EUR        15,00        0,00        27,50   5\n"
            "  Bar \"La Esquina\", tapas  EUR        12,50        0,00        12,50   8\n"
            "Sin moneda                                —           —            —   6\n");
  ASSERT_EQ(Run({"--format", "json", "balances"}), kCliOk);
  EXPECT_NE(out.str().find("{\"ID\": 6, \"Cuenta\": \"Sin moneda\", \"Moneda\": \"\", \"Saldo\": null, \"Conciliado\": null, \"Total\": null}"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("{\"ID\": 3, \"Cuenta\": \"Banco\", \"Moneda\": \"USD\", \"Saldo\": 170.00, \"Conciliado\": 200.00, \"Total\": 85.00}"),
            std::string::npos)
      << out.str();
}

// Showing totals in a currency divides by its factor, so a factor of 0 has no answer. An unknown
// name and a zero factor get separate messages, and neither may leave a partial table on the
// output stream.
TEST_F(CliBalancesTest, ACurrencyThatCannotShowTheTotalsIsRefused) {
  const struct {
    const char* currency;
    const char* message;
  } cases[] = {
      {"Libra", "dunro-cli: moneda desconocida: Libra\n"},
      {"Cero", "dunro-cli: La moneda «Cero» tiene factor de conversión 0: los importes no se pueden convertir a ella.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currency);
    EXPECT_EQ(Run({"balances", "--currency", c.currency}), kCliError);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
  }
}

// Unlike a currency asked for by name, a default that cannot be converted to is no error: Total
// stays empty and the other columns are printed.
TEST_F(CliBalancesTest, ADefaultCurrencyOfFactorZeroStillShowsTheBalances) {
  // The comparison yields 1 for currency 3 and 0 for the others, so one statement moves the
  // default and leaves exactly one.
  Execute("UPDATE CURRENCIES SET DEFAULT_CUR = (ID = 3)");
  ASSERT_EQ(Run({"--format", "csv", "balances"}), kCliOk);
  EXPECT_NE(out.str().find("3,Banco,USD,170.00,200.00,\r\n"), std::string::npos) << out.str();
  // Searching backwards from position 0 matches a prefix only, so other notes may follow this one.
  EXPECT_EQ(err.str().rfind("Total: La moneda «Cero» tiene factor de conversión 0", 0), 0u) << err.str();
}

}  // namespace
