// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "planning/calendar_day.h"
#include "planning/scheduled_table.h"

namespace {

// A bank account paid by an income (R+), paying an expense and a dollar
// account (a dollar is worth half a euro), with one row cleared and one
// reconciled, and a reconciliation kept.
class CliRegisterTest : public CliFixture {
 protected:
  // A state belongs to a transaction and an account together, so each side can have its own:
  // transaction 2 is marked for Banco only. Transactions and reconciliations go in out of date
  // order, which leaves the sorting to the listings.
  void SetUp() override {
    // An amount is in the currency of the account it leaves: 100 euros from Banco arrive as 100 /
    // 0.5 = 200 dollars, and 20 dollars going back arrive as 20 * 0.5 = 10 euros. The comma and
    // quotes in the name of account 3 exercise the csv quoting.
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.5)",
          "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
          " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Comida, \"bar\"', 1, 0, 1),"
          " (0, 4, 'Cuenta $', 2, 0, 0)",
          "INSERT INTO DUNRO VALUES (1, '2024-01-31', 1, 2, 1500, 'Nómina'), (2, '2024-01-05', 2, 3, 35.5, 'Súper'),"
          " (3, '2024-02-01', 2, 4, 100, ''), (4, '2024-02-03', 4, 2, 20, 'Vuelta')",
          "CREATE TABLE DUNRO_STATE (ID INTEGER, ACCOUNT INTEGER, STATE INTEGER, PRIMARY KEY (ID, ACCOUNT))",
          "INSERT INTO DUNRO_STATE VALUES (2, 2, 2), (1, 2, 1), (1, 1, 1)",
          "CREATE TABLE DUNRO_RECONCILED (ACCOUNT INTEGER, DATE TEXT, BALANCE REAL, PRIMARY KEY (ACCOUNT, DATE))",
          "INSERT INTO DUNRO_RECONCILED VALUES (2, '2024-01-10', -35.5), (4, '2024-02-28', 180), (2, '2023-12-31', 0)"});
  }
};

TEST_F(CliRegisterTest, CsvListsTheRowsWithTheRunningBalance) {
  // Banco runs by date, not by ID: -35.50, then + 1500 = 1464.50, - 100 = 1364.50 and + 10 =
  // 1374.50. The day given in --to is still included, as the row of 2024-02-01 shows.
  const struct {
    std::vector<std::string> args;
    const char* csv;
  } cases[] = {
      {{"--format", "csv", "register", "--account", "Banco"},
       "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n"
       "2024-01-05,\"Comida, \"\"bar\"\"\",Súper,35.50,,-35.50,R,2\r\n"
       "2024-01-31,Sueldo,Nómina,,1500.00,1464.50,C,1\r\n"
       "2024-02-01,Cuenta $,,100.00,,1364.50,,3\r\n"
       "2024-02-03,Cuenta $,Vuelta,,10.00,1374.50,,4\r\n"},
      // The balance keeps counting the rows before --from.
      {{"--format", "csv", "register", "--account", "Banco", "--from", "6/1/2024", "--to", "01/02/2024"},
       "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n"
       "2024-01-31,Sueldo,Nómina,,1500.00,1464.50,C,1\r\n"
       "2024-02-01,Cuenta $,,100.00,,1364.50,,3\r\n"},
      // R+ reversed as in balances; the dollar account in dollars.
      {{"--format", "csv", "register", "--account", "Sueldo"},
       "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n"
       "2024-01-31,Banco,Nómina,1500.00,,1500.00,C,1\r\n"},
      {{"--format", "csv", "register", "--account", "Cuenta $"},
       "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n"
       "2024-02-01,Banco,,,200.00,200.00,,3\r\n"
       "2024-02-03,Banco,Vuelta,20.00,,180.00,,4\r\n"},
      {{"--format", "csv", "reconciliations"},
       "Cuenta,Fecha,Saldo\r\n"
       "Banco,2023-12-31,0.00\r\n"
       "Banco,2024-01-10,-35.50\r\n"
       "Cuenta $,2024-02-28,180.00\r\n"},
      {{"--format", "csv", "reconciliations", "--account", "Cuenta $"},
       "Cuenta,Fecha,Saldo\r\n"
       "Cuenta $,2024-02-28,180.00\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    ASSERT_EQ(Run(c.args), kCliOk) << err.str();
    EXPECT_EQ(out.str(), c.csv);
    EXPECT_EQ(err.str(), "");
  }
}

TEST_F(CliRegisterTest, TheTableAlignsTheAmountsAndTheBalancesShowTheClearedOne) {
  ASSERT_EQ(Run({"register", "--account", "Banco", "--to", "31/01/2024"}), kCliOk) << err.str();
  // The table writes 1.464,50 where csv has 1464.50, and it shows the name with its comma and
  // quotes as stored, without csv quoting.
  EXPECT_EQ(out.str(),
            "Fecha       Contrapartida  Obs     Cargo     Abono     Saldo  Estado  ID\n"
            "2024-01-05  Comida, \"bar\"  Súper   35,50              -35,50  R        2\n"
            "2024-01-31  Sueldo         Nómina         1.500,00  1.464,50  C        1\n");
  ASSERT_EQ(Run({"--format", "csv", "balances"}), kCliOk);
  // Conciliado adds the rows that have a state, cleared and reconciled alike: -35.50 + 1500 =
  // 1464.50. The two February rows have none and count only in Saldo and Total.
  EXPECT_NE(out.str().find("2,Banco,EUR,1374.50,1464.50,1374.50\r\n"), std::string::npos) << out.str();
}

TEST_F(CliRegisterTest, AWrongCommandLineIsRefused) {
  // register needs --account and reconciliations can do without it, but both refuse a name that is
  // not in the book instead of printing an empty listing.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"register"}, "dunro-cli: falta --account\n"},
      {{"register", "--account", "Caja"}, "dunro-cli: cuenta desconocida: Caja\n"},
      {{"register", "--account", "Banco", "--from", "31/02"}, "dunro-cli: fecha no válida en --from: 31/02\n"},
      {{"reconciliations", "--account", "Caja"}, "dunro-cli: cuenta desconocida: Caja\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), kCliError);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(CliRegisterTest, AFileWithoutTheTablesHasNoStatesNorReconciliations) {
  // With the table present the row of Sueldo is marked C, so the empty Estado below comes from its
  // absence. A missing table counts as an empty one and the status stays kCliOk.
  Execute("DROP TABLE DUNRO_STATE");
  Execute("DROP TABLE DUNRO_RECONCILED");
  ASSERT_EQ(Run({"--format", "csv", "register", "--account", "Sueldo"}), kCliOk);
  EXPECT_EQ(out.str(), "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n2024-01-31,Banco,Nómina,1500.00,,1500.00,,1\r\n");
  ASSERT_EQ(Run({"--format", "csv", "reconciliations"}), kCliOk);
  EXPECT_EQ(out.str(), "Cuenta,Fecha,Saldo\r\n");
}

TEST_F(CliRegisterTest, ComingAddsTheMonthsScheduledTransactionsAfterTheRows) {
  // Days are counted from the current date because --coming looks ahead from it; fixed dates would
  // drop out of its range as time passes.
  const CalendarDay today = CalendarDay::Today();
  const auto day = [&](long days) { return today.PlusDays(days).Stored(); };
  // SetUp does not create the scheduled table, so this has to come before the insert.
  Execute(std::string(kCreateScheduled));
  // Rent monthly out of Banco (its second one is past the month), and one between two other accounts.
  Execute("INSERT INTO DUNRO_SCHEDULED VALUES (1, 2, 3, 700, NULL, 'Alquiler', '" + day(5) +
          "', 40, 'D', 0, NULL, NULL, 0), (2, 1, 3, 9, NULL, 'Otra', '" + day(1) + "', 1, 'D', 0, NULL, NULL, 0)");
  ASSERT_EQ(Run({"--format", "csv", "register", "--account", "Banco", "--from", "2024-02-02", "--coming"}), kCliOk)
      << err.str();
  // The scheduled row carries the balance on, 1374.50 - 700 = 674.50, and has neither state nor
  // ID, as it is not in the journal yet. The second scheduled transaction does not touch Banco and
  // adds nothing.
  EXPECT_EQ(out.str(),
            "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n"
            "2024-02-03,Cuenta $,Vuelta,,10.00,1374.50,,4\r\n" +
                day(5) + ",\"Comida, \"\"bar\"\"\",Alquiler,700.00,,674.50,,\r\n");
  // Without the option, only the rows.
  ASSERT_EQ(Run({"--format", "csv", "register", "--account", "Banco", "--from", "2024-02-02"}), kCliOk);
  EXPECT_EQ(out.str(),
            "Fecha,Contrapartida,Obs,Cargo,Abono,Saldo,Estado,ID\r\n"
            "2024-02-03,Cuenta $,Vuelta,,10.00,1374.50,,4\r\n");
}

}  // namespace
