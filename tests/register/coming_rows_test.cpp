// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "accounts/account_cache.h"
#include "register/account_register.h"
#include "register/coming_rows.h"
#include "register/register_fixture.h"

namespace {

// A literal with a point whatever the locale.
std::string Literal(double value) {
  // The shortest form of a double needs at most 24 characters, so the conversion always fits.
  char text[32];
  // to_chars ignores the locale and writes no final zero, so the string is built from the range it
  // returns. 20.25 becomes "20.25", never "20,25", which SQL would read as two values.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// What distinguishes one planned transaction from another in these books; they share a single
// date.
struct Planned {
  std::int64_t from;
  std::int64_t to;
  double amount;
};

// The rows to come must be what the register shows once they are registered:
// each book's occurrences are booked for real and the register read again.
TEST(ComingRowsTest, TheirBalancesAreThoseOfTheRegisterOnceTheyAreRegistered) {
  // The planned transactions are booked in the order given, and each id in accounts has its
  // register compared. Folders are listed beside their members because they leave out transfers
  // inside the branch.
  struct Book {
    const char* what;
    std::vector<const char*> rows;
    std::vector<Planned> planned;
    std::vector<std::int64_t> accounts;
  };
  // Accounts: (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS).
  const Book books[] = {
      {"an R+ income, a folder with a transfer inside it, one not touching the folder",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Caja', 1, 0, 0), (0, 5, 'Comida', 1, 0, 1)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        " (1, '2024-01-31', 1, 3, 1500), (2, '2024-02-01', 3, 4, 200), (3, '2024-02-03', 4, 5, 35.5)"},
       {{1, 3, 1500}, {3, 4, 100}, {4, 5, 20.25}, {1, 5, 3}},
       {1, 2, 3, 4, 5}},
      {"a dollar account in a euro folder",
       {"INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0), (2, 'Dólar', 'USD', 0, 0.92)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Nómina', 2, 1, 0), (0, 2, 'Cuentas', 1, 0, 0), (2, 3, 'Cuenta €', 1, 0, 0),"
        " (2, 4, 'Cuenta $', 2, 0, 0)",
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1, '2024-01-01', 1, 4, 3000)"},
       {{1, 4, 2500}, {4, 3, 100}, {3, 1, 7.5}},
       {1, 2, 3, 4}},
  };
  for (const Book& book : books) {
    SCOPED_TRACE(book.what);
    CppSQLite3DB db;
    FillBook(db, book.rows);
    CAccountCache accounts;
    accounts.Reload(db);
    std::vector<PlannedOccurrence> planned;
    for (const Planned& p : book.planned) {
      PlannedOccurrence occurrence;
      // Later than each date in the books, so the planned rows come after the existing ones and
      // the balance continues from the last of those.
      occurrence.due = occurrence.date = CalendarDay(2099, 1, 1);
      occurrence.from = p.from;
      occurrence.to = p.to;
      occurrence.amount = p.amount;
      planned.push_back(occurrence);
    }
    // Loaded before anything is booked and kept for the comparison: the number of rows here tells
    // where the new ones begin.
    std::vector<AccountRegister> before(book.accounts.size());
    std::vector<ComingRows> coming;
    for (std::size_t i = 0; i < book.accounts.size(); ++i) {
      before[i].Load(db, accounts, book.accounts[i]);
      coming.push_back(ComingRowsOf(before[i], planned));
    }
    // Ids start at 101, above those of the books, and rise in planned order. Rows of one date are
    // sorted by id, so the registered ones line up with the planned ones.
    std::int64_t id = 100;
    for (const Planned& p : book.planned)
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(++id) + ", '2099-01-01', " + std::to_string(p.from) +
                 ", " + std::to_string(p.to) + ", " + Literal(p.amount) + ", '')");
    for (std::size_t i = 0; i < book.accounts.size(); ++i) {
      SCOPED_TRACE(book.accounts[i]);
      AccountRegister after;
      after.Load(db, accounts, book.accounts[i]);
      // Also proves that the right occurrences were left out. For Casa two of the four remain: 3
      // to 4 stays inside the folder and 1 to 5 does not touch it. From 1464.50 the balance goes
      // to 2964.50 and then 2944.25.
      ASSERT_EQ(after.Rows().size(), before[i].Rows().size() + coming[i].rows.size());
      for (std::size_t row = 0; row < coming[i].rows.size(); ++row) {
        // Skips the rows that were there before, so planned row 0 meets the first one registered.
        const RegisterRow& real = after.Rows()[before[i].Rows().size() + row];
        EXPECT_NEAR(coming[i].rows[row].balance, real.balance, 1e-9);
        EXPECT_EQ(coming[i].rows[row].other, real.other);
      }
    }
  }
}

}  // namespace
