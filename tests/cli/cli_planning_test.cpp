// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "planning/budget_table.h"
#include "planning/scheduled_table.h"

namespace {

// A bank, a salary (R+) and the rent (R−); the rent is scheduled monthly from
// 2027-01-01 three times, the salary on the last day of each month; a budget
// for the rent and one for the salary.
class CliPlanningTest : public CliFixture {
 protected:
  // The rows hold the edges the tests need: scheduled row 3 points at account 99, which does not
  // exist, transaction 3 is later than the forecast date, and a budget with an empty month applies
  // to months without a row of their own.
  void SetUp() override {
    // The c_str() pointers belong to temporary strings that live until this whole statement ends,
    // so they are valid while Fill runs but not afterwards.
    Fill({"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
          "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
          " (0, 1, 'Nómina', 1, 1, 0), (0, 2, 'Banco', 1, 0, 0), (0, 3, 'Alquiler', 1, 0, 1)",
          "INSERT INTO DUNRO VALUES (1, '2026-12-31', 1, 2, 2000, 'nómina'), (2, '2026-12-01', 2, 3, 700, 'alquiler'),"
          " (3, '2027-03-05', 2, 3, 50, 'futura')",
          std::string(kCreateScheduled).c_str(),
          "INSERT INTO DUNRO_SCHEDULED VALUES (1, 2, 3, 700, NULL, 'Alquiler', '2027-01-01', 1, 'M', 0, NULL, 3, 0),"
          " (2, 1, 2, 2000, NULL, 'Nómina', '2027-01-31', 1, 'M', 1, NULL, NULL, 1),"
          " (3, 2, 99, 5, NULL, 'Cuenta borrada', '2027-01-01', 1, 'M', 0, NULL, NULL, 0)",
          std::string(kCreateBudget).c_str(),
          "INSERT INTO DUNRO_BUDGET VALUES (3, '', 650), (3, '2026-12', 700), (1, '', 1900)"});
  }
};

TEST_F(CliPlanningTest, ScheduledListsWhatIsNotRegisteredUpToTheDate) {
  ASSERT_EQ(Run({"--format", "csv", "scheduled", "--until", "2027-03-31"}), kCliOk) << err.str();
  // The end date is included, and the salary goes back to 31 March after 28 February instead of
  // staying on the 28th. The rent stops after its third time, and the row to account 99 is not
  // listed although its date is in range.
  EXPECT_EQ(out.str(),
            "Fecha,Desde,Hacia,Monto,Obs,Programada\r\n"
            "2027-01-01,Banco,Alquiler,700.00,Alquiler,1\r\n"
            "2027-01-31,Nómina,Banco,2000.00,Nómina,2\r\n"
            "2027-02-01,Banco,Alquiler,700.00,Alquiler,1\r\n"
            "2027-02-28,Nómina,Banco,2000.00,Nómina,2\r\n"
            "2027-03-01,Banco,Alquiler,700.00,Alquiler,1\r\n"
            "2027-03-31,Nómina,Banco,2000.00,Nómina,2\r\n");
  ASSERT_EQ(Run({"--format", "json", "scheduled", "--until=2026-12-31"}), kCliOk) << err.str();
  EXPECT_EQ(out.str(), "[]\n");
}

// The forecast is the journal up to the date plus what is still to be registered.
TEST_F(CliPlanningTest, BalancesAtADateAddTheScheduledOccurrences) {
  ASSERT_EQ(Run({"--format", "csv", "balances", "--at", "28/02/2027"}), kCliOk) << err.str();
  // Banco has 2000 - 700 = 1300 from the journal, plus two salaries (4000) and minus two rents
  // (1400): 3900. The journal row of 2027-03-05 comes after the date and stays out.
  EXPECT_EQ(out.str(),
            "ID,Cuenta,Moneda,Saldo,Conciliado,Total\r\n"
            "1,Nómina,EUR,6000.00,0.00,6000.00\r\n"
            "2,Banco,EUR,3900.00,0.00,3900.00\r\n"
            "3,Alquiler,EUR,2100.00,0.00,2100.00\r\n");
  ASSERT_EQ(Run({"--format", "csv", "balances", "--at", "2026-12-31"}), kCliOk) << err.str();
  EXPECT_NE(out.str().find("2,Banco,EUR,1300.00"), std::string::npos) << out.str();
}

TEST_F(CliPlanningTest, BudgetPerMonthAgainstWhatReallyMoved) {
  ASSERT_EQ(Run({"--format", "csv", "budget", "--from", "2026-12", "--to", "2027-01"}), kCliOk) << err.str();
  // Diferencia is Presupuesto minus Real: 1900 - 2000 = -100 for the December salary. The December
  // rent has its own 700 and January falls back to 650; Real is 0 in January because scheduled
  // transactions do not count as moved.
  EXPECT_EQ(out.str(),
            "Mes,Cuenta,Presupuesto,Real,Diferencia\r\n"
            "2026-12,Nómina,1900.00,2000.00,-100.00\r\n"
            "2026-12,Alquiler,700.00,700.00,0.00\r\n"
            "2027-01,Nómina,1900.00,0.00,1900.00\r\n"
            "2027-01,Alquiler,650.00,0.00,650.00\r\n");
}

TEST_F(CliPlanningTest, BadMonthsAndOptionsAreRefused) {
  // A month such as 2027-01 is what budget expects in --from, while stats wants a whole day there
  // and refuses it.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"budget", "--from", "2027-13"}, "dunro-cli: mes no válido en --from (AAAA-MM): 2027-13\n"},
      {{"budget", "--from", "2027-02", "--to", "2027-01"}, "dunro-cli: --to es anterior a --from\n"},
      {{"scheduled", "--until", "30/02/2027"}, "dunro-cli: fecha no válida en --until: 30/02/2027\n"},
      {{"scheduled", "--at", "2027-01-01"}, "dunro-cli: opción desconocida: --at\n"},
      {{"stats", "--from", "2027-01"}, "dunro-cli: fecha no válida en --from: 2027-01\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), kCliError);
    EXPECT_EQ(err.str(), c.message);
  }
}

}  // namespace
