// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "stats/stats_engine.h"
#include "accounts/account_cache.h"

namespace {

// One small journal; each case below looks at its own stretch of dates.
//   Currencies: 1 EUR (1, default), 2 USD (4), 3 MEDIO (2), 4 CERO (0).
//   Accounts: 1 Sueldo R+, 2 Casa > {3 Banco > {10 Hucha}, 4 Caja > {5 Bolsillo}},
//             6 Comida R-, 7 Fuera, 8 Dolares (USD), 9 Huérfana (currency 99 missing),
//             11 Nula (currency CERO).
class StatsEngineTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The tests share this journal and cache and only read them, so a
  // test that changed either would affect those after it.
  static void SetUpTestSuite() {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    // A factor converts an amount into a common unit: the amount times the source account's
    // factor, divided by the factor of the currency shown.
    db.execDML(
        "INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0), (2, 'USD', 'USD', 0, 4.0),"
        " (3, 'MEDIO', 'MED', 0, 2.0), (4, 'CERO', 'CER', 0, 0.0)");
    // Each row starts with the parent's ID, 0 being the top level. RPLUS marks Sueldo as income
    // and RMINUS marks Comida as an expense; the others carry neither mark, so moving money
    // between them is a plain transfer.
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (2, 3, 'Banco', 1, 0, 0),"
        " (2, 4, 'Caja', 1, 0, 0), (4, 5, 'Bolsillo', 1, 0, 0), (0, 6, 'Comida', 1, 0, 1),"
        " (0, 7, 'Fuera', 1, 0, 0), (0, 8, 'Dolares', 2, 0, 0), (0, 9, 'Huérfana', 99, 0, 0),"
        " (3, 10, 'Hucha', 1, 0, 0), (0, 11, 'Nula', 4, 0, 0)");
    db.execDML(
        "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
        // months, entered out of date order
        " (1, '2024-01-31', 1, 3, 100), (2, '2024-02-01', 3, 6, 30), (3, '2024-01-15', 4, 6, 20),"
        // two on one day
        " (4, '2023-03-10', 1, 4, 10), (5, '2023-03-10', 4, 6, 5),"
        // out of, into and within the Casa subtree
        " (6, '2022-05-01', 4, 7, 40), (7, '2022-05-02', 7, 5, 15), (8, '2022-05-03', 3, 5, 7),"
        // a plain transfer between ordinary accounts
        " (9, '2021-07-04', 3, 7, 50),"
        // 100 USD (factor 4) into an expense
        " (10, '2020-01-01', 8, 6, 100),"
        // no currency, a missing account, and one that counts
        " (11, '2019-06-01', 9, 6, 10), (12, '2019-06-02', 4, 99, 8), (13, '2019-06-03', 4, 6, 3),"
        // a currency row with factor 0 cannot convert either
        " (15, '2019-06-04', 11, 6, 6),"
        // a date typed by hand, shorter than the stored form
        " (16, '2017-1-5', 4, 6, 9),"
        // a NULL amount
        " (14, '2018-02-02', 4, 6, NULL)");
    // The cache reads the accounts from the database, so this has to follow the inserts.
    cache.Reload(db);
  }
  static void TearDownTestSuite() { db.close(); }

  static CppSQLite3DB db;
  static CAccountCache cache;
};

// Static members that are not inline need this definition outside the class, or the program does
// not link.
CppSQLite3DB StatsEngineTest::db;
CAccountCache StatsEngineTest::cache;

// Expected rows list the period, then outgoing, incoming and total, where total is incoming minus
// outgoing. The two counts default to 0, so a case gives them only when something is left out.
struct RowsCase {
  const char* what;
  StatsInputs inputs;
  std::vector<StatsRow> rows;
  int leftOutNoCurrency = 0;
  int leftOutMissingAccount = 0;
};

// Takes the currency last so that it can have a default, and puts it back before the grouping,
// where StatsInputs has it.
StatsInputs In(const char* from, const char* to, const char* account, StatsGrouping grouping,
               const char* currency = "EUR") {
  return {from, to, account, currency, grouping};
}

// Without an account, money out of an income account is incoming and money into an expense account
// is outgoing. With an account, the marks no longer decide: what crosses the edge of its subtree
// counts, by direction, and a transfer inside it counts in neither column.
TEST_F(StatsEngineTest, RowsPerGroupingAccountAndRange) {
  using G = StatsGrouping;
  // Caja in May 2022 covers accounts 4 and 5: 40 leaves for Fuera, while 15 from Fuera and 7 from
  // Banco come in, so 22 - 40 = -18. For Casa the 7 stays inside and leaves just a zero row. In
  // June 2019 two sources cannot be converted and one target is gone, so of four transactions only
  // the 3 is summed; the run for Caja counts only the missing account, because the other two do
  // not touch it.
  const std::vector<RowsCase> cases = {
      {"no rows at all, not even TOTAL", In("01/01/2000", "31/12/2000", "", G::Total), {}},
      {"Total: one row, income in, expenses out",
       In("01/01/2024", "29/02/2024", "", G::Total), {{"TOTAL", 50, 100, 50}}},
      {"Mes: 31 Jan and 15 Jan share a row although entered apart",
       In("01/01/2024", "29/02/2024", "", G::Mes), {{"2024-01", 20, 100, 80}, {"2024-02", 30, 0, -30}}},
      {"Dia: one row per date in date order",
       In("01/01/2024", "29/02/2024", "", G::Dia),
       {{"2024-01-15", 20, 0, -20}, {"2024-01-31", 0, 100, 100}, {"2024-02-01", 30, 0, -30}}},
      {"Ano", In("01/01/2024", "29/02/2024", "", G::Ano), {{"2024", 50, 100, 50}}},
      {"Todos: two rows with one label, bounds inclusive on both ends",
       In("10/03/2023", "10/03/2023", "", G::Todos), {{"2023-03-10", 0, 10, 10}, {"2023-03-10", 5, 0, -5}}},
      {"a single day as both bounds", In("01/02/2024", "01/02/2024", "", G::Total), {{"TOTAL", 30, 0, -30}}},
      {"subtree: income into Banco, two expenses out of it",
       In("01/01/2024", "29/02/2024", "Casa", G::Total), {{"TOTAL", 50, 100, 50}}},
      {"subtree: out to outside, in from outside, within in neither column but its zero row",
       In("01/05/2022", "31/05/2022", "Casa", G::Dia),
       {{"2022-05-01", 40, 0, -40}, {"2022-05-02", 0, 15, 15}, {"2022-05-03", 0, 0, 0}}},
      {"smaller subtree: Banco to Bolsillo now comes in",
       In("01/05/2022", "31/05/2022", "Caja", G::Total), {{"TOTAL", 40, 22, -18}}},
      {"a leaf with nothing of its own", In("01/05/2022", "31/05/2022", "Hucha", G::Total), {}},
      {"a name that matches nothing walks from the root: nothing leaves the whole tree",
       In("01/01/2024", "29/02/2024", "Nadie", G::Total), {{"TOTAL", 0, 0, 0}}},
      {"plain transfer in neither column, still its zero row",
       In("01/01/2021", "31/12/2021", "", G::Mes), {{"2021-07", 0, 0, 0}}},
      {"100 at factor 4 seen at factor 2 gives 200",
       In("01/01/2020", "31/01/2020", "", G::Total, "MEDIO"), {{"TOTAL", 200, 0, -200}}},
      {"the same in the source's own currency", In("01/01/2020", "31/01/2020", "", G::Total, "USD"),
       {{"TOTAL", 100, 0, -100}}},
      {"no currency and missing account are left out and counted",
       In("01/06/2019", "30/06/2019", "", G::Total), {{"TOTAL", 3, 0, -3}}, 2, 1},
      {"a period holding only left-out transactions gives no row",
       In("01/06/2019", "02/06/2019", "", G::Mes), {}, 1, 1},
      {"a subtree run leaves out the same way",
       In("01/06/2019", "30/06/2019", "Caja", G::Dia), {{"2019-06-03", 3, 0, -3}}, 0, 1},
      {"a NULL amount counts as 0", In("01/01/2018", "31/12/2018", "", G::Ano), {{"2018", 0, 0, 0}}},
      {"Todos cuts a short date's key to 10 characters", In("", "31/12/2017", "", G::Todos),
       {{"2017-1-5__", 9, 0, -9}}},
      {"open bounds cover the whole journal; Año lists each year once",
       In("", "", "", G::Ano),
       {{"2017", 9, 0, -9},
        {"2018", 0, 0, 0},
        {"2019", 3, 0, -3},
        {"2020", 400, 0, -400},
        {"2021", 0, 0, 0},
        {"2022", 0, 0, 0},
        {"2023", 5, 10, 5},
        {"2024", 50, 100, 50}},
       2, 1},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StatsResult result = ComputeStats(db, cache, c.inputs);
    ASSERT_FALSE(result.Refused()) << result.message;
    // Stops the test on a wrong number of rows, since the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(result.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      // Adds the row's index to the case's name in a failure message.
      SCOPED_TRACE(i);
      EXPECT_EQ(result.rows[i].period, c.rows[i].period);
      EXPECT_DOUBLE_EQ(result.rows[i].outgoing, c.rows[i].outgoing);
      EXPECT_DOUBLE_EQ(result.rows[i].incoming, c.rows[i].incoming);
      EXPECT_DOUBLE_EQ(result.rows[i].total, c.rows[i].total);
    }
    EXPECT_EQ(result.leftOutNoCurrency, c.leftOutNoCurrency);
    EXPECT_EQ(result.leftOutMissingAccount, c.leftOutMissingAccount);
  }
}

// Holds just a piece of the expected message, so wording around that piece can change without
// breaking the case.
struct RefusalCase {
  const char* what;
  StatsInputs inputs;
  StatsField focus;
  const char* messagePart;
};

// The cases fix the order of the checks: from date, to date, then currency, with the first failure
// deciding both focus and message. Length alone is not enough for a date, as 31/04/2024 has ten
// characters but April has 30 days.
TEST_F(StatsEngineTest, RefusedRunsNameTheFieldToFocus) {
  using G = StatsGrouping;
  const std::vector<RefusalCase> cases = {
      {"short from date", In("01/01/202", "", "", G::Total), StatsField::FromDate, "The date from is not valid"},
      {"short to date", In("", "1/1/2024", "", G::Total), StatsField::ToDate, "The date to is not valid"},
      {"the from date wins over the to date", In("1", "2", "", G::Total), StatsField::FromDate,
       "The date from is not valid"},
      {"a whole date that is no day", In("", "31/04/2024", "", G::Total), StatsField::ToDate,
       "The date to is not valid"},
      {"the date check comes before the currency", In("", "31/12/20", "", G::Total, ""), StatsField::ToDate,
       "The date to is not valid"},
      // 9 characters in 11 bytes: counted as characters, it is short.
      {"a short date with a two-byte separator", In("01·01·202", "", "", G::Total), StatsField::FromDate,
       "The date from is not valid"},
      {"no currency chosen", In("", "", "", G::Total, ""), StatsField::Currency, "ninguna moneda"},
      {"a currency that no longer exists", In("", "", "", G::Total, "Libra"), StatsField::Currency,
       "La moneda «Libra» ya no existe: elija otra moneda de la lista."},
      {"a currency with factor 0", In("", "", "", G::Total, "CERO"), StatsField::Currency, "factor de conversión 0"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StatsResult result = ComputeStats(db, cache, c.inputs);
    ASSERT_TRUE(result.Refused());
    EXPECT_EQ(result.focus, c.focus);
    EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
    // A refused run carries no partial result.
    EXPECT_TRUE(result.rows.empty());
  }
}

// An empty optional means that both dates are accepted. The length is counted in characters, so
// 01·01·2024 passes with its ten characters in 12 bytes, and an empty date is an open bound.
TEST_F(StatsEngineTest, DatesOfTenCharactersPassWhateverTheirSeparator) {
  EXPECT_FALSE(CheckStatsDates("01·01·2024", "31.12.2024").has_value());
  EXPECT_FALSE(CheckStatsDates("", "").has_value());
}

// The text has more than ten characters, so it gets past the date check and reaches the query. Its
// last four characters, the fourth and fifth, and the first two are joined with dashes into the
// bound; that starts with 1 while the stored dates start with 2, so no row qualifies.
TEST_F(StatsEngineTest, DatesAreBoundNotPastedIntoTheStatement) {
  // Pasted into the statement this would be a syntax error; bound, it is an upper
  // bound ("1 ---OR-x'") below every stored date.
  const StatsResult result = ComputeStats(db, cache, In("", "x' OR 1=1 --", "", StatsGrouping::Total));
  ASSERT_FALSE(result.Refused());
  EXPECT_TRUE(result.rows.empty());
}

// Account IDs far apart (a file edited by hand) or negative take another way to
// the accounts than the usual dense ones; the sums must not differ.
TEST(StatsEngineSparseIdsTest, FarApartAndNegativeIdsAreFound) {
  CppSQLite3DB db;
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0)");
  // The IDs run from -3 to 2000000 with only three accounts between them, which makes a table
  // indexed directly by ID wasteful and gives it no place for the negative one.
  db.execDML(
      "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
      " (0, -3, 'Negativa', 1, 1, 0), (0, 5, 'Cinco', 1, 0, 0), (5, 2000000, 'Lejana', 1, 0, 1)");
  // The last row points to 1999999, right beside an existing ID, so a lookup that settles for the
  // nearest account would be caught here.
  db.execDML(
      "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
      " (1, '2024-01-01', -3, 5, 70), (2, '2024-01-02', 5, 2000000, 20), (3, '2024-01-03', 5, 1999999, 1)");
  CAccountCache cache;
  cache.Reload(db);
  const StatsResult all = ComputeStats(db, cache, {"", "", "", "EUR", StatsGrouping::Total});
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(all.rows[0].incoming, 70);
  EXPECT_DOUBLE_EQ(all.rows[0].outgoing, 20);
  EXPECT_EQ(all.leftOutMissingAccount, 1);
  // Seen from Lejana alone, the same 20 comes in from outside its subtree and is incoming,
  // although the run over all accounts has it as outgoing.
  const StatsResult branch = ComputeStats(db, cache, {"", "", "Lejana", "EUR", StatsGrouping::Total});
  ASSERT_EQ(branch.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(branch.rows[0].incoming, 20);
}

// Only an old file can hold a factor below zero. Converted with it, an expense
// would count against its sign; it is left out and reported like factor 0, and
// such a currency cannot be the one the sums are shown in.
TEST(StatsNegativeFactorTest, IsLeftOutAndReportedLikeFactorZero) {
  CppSQLite3DB db;
  db.open(":memory:");
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0), (2, 'VUELTA', 'VUE', 0, -5.0)");
  db.execDML(
      "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
      " (0, 1, 'Caja', 1, 0, 0), (0, 2, 'Vieja', 2, 0, 0), (0, 3, 'Comida', 1, 0, 1)");
  // The second row would convert to 10 × -5 = -50 and turn the outgoing sum of 20 into -30.
  db.execDML(
      "INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES"
      " (1, '2024-01-01', 1, 3, 20), (2, '2024-01-02', 2, 3, 10)");
  CAccountCache cache;
  cache.Reload(db);
  const StatsResult result = ComputeStats(db, cache, {"", "", "", "EUR", StatsGrouping::Total});
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(result.rows[0].outgoing, 20);
  // A negative factor is counted together with missing currencies and factor 0, not in a count of
  // its own.
  EXPECT_EQ(result.leftOutNoCurrency, 1);
  EXPECT_NE(LeftOutNote(result).find("factor 0 o negativo"), std::string::npos) << LeftOutNote(result);

  // As the currency shown, the same factor would be the divisor for the whole run, so the run is
  // refused instead of leaving single rows out.
  const StatsResult shownIn = ComputeStats(db, cache, {"", "", "", "VUELTA", StatsGrouping::Total});
  ASSERT_TRUE(shownIn.Refused());
  EXPECT_EQ(shownIn.focus, StatsField::Currency);
  EXPECT_NE(shownIn.message.find("factor de conversión negativo"), std::string::npos) << shownIn.message;
}

TEST(AccountSubtreeTest, DepthFirstInCacheOrderAndSafeFromParentLoops) {
  // Builds a cache entry from just the two IDs that the walk needs, parent first as in the
  // ACCOUNTS inserts.
  auto entry = [](std::int64_t parent, std::int64_t id) {
    Citemkey key;
    key.ID_PARENT = parent;
    key.ID = id;
    key.bHasCurrency = true;
    return key;
  };
  CAccountCache cache;
  // Account 1 holds 2 and 4, and 2 holds 5, so depth first 5 comes before 4. Accounts 6 and 7 are
  // each other's parent: the walk from 0 does not reach them, and the walk from 6 lists both once
  // and ends instead of going round. The starting ID comes first in the result, even 0, which has
  // no entry.
  cache.Assign({entry(0, 1), entry(1, 2), entry(0, 3), entry(1, 4), entry(2, 5), entry(7, 6), entry(6, 7)});
  EXPECT_EQ(AccountSubtree(cache, 1), (std::vector<std::int64_t>{1, 2, 5, 4}));
  EXPECT_EQ(AccountSubtree(cache, 0), (std::vector<std::int64_t>{0, 1, 2, 5, 4, 3}));
  EXPECT_EQ(AccountSubtree(cache, 5), (std::vector<std::int64_t>{5}));
  EXPECT_EQ(AccountSubtree(cache, 6), (std::vector<std::int64_t>{6, 7}));
}

// Reading ignores case as well as accents, so ANO gives the same grouping as Año. Unknown or empty
// text gives no grouping instead of falling back to a default.
TEST(GroupingTest, NamesReadBackWithAndWithoutAccents) {
  const struct {
    const char* text;
    std::optional<StatsGrouping> grouping;
  } cases[] = {
      {"Total", StatsGrouping::Total}, {"Día", StatsGrouping::Dia},   {"Dia", StatsGrouping::Dia},
      {"mes", StatsGrouping::Mes},     {"Año", StatsGrouping::Ano},   {"ANO", StatsGrouping::Ano},
      {"Todos", StatsGrouping::Todos}, {"Semana", std::nullopt},      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseGrouping(c.text), c.grouping);
    if (c.grouping) {
      // Whatever name is displayed for a grouping has to lead back to that grouping when it is
      // read.
      EXPECT_EQ(ParseGrouping(GroupingName(*c.grouping)), c.grouping);
    }
  }
}

// An empty key is the single group of a Total run. Longer keys are cut to ten characters, which
// drops the suffix of a full date but leaves two underscores on an eight-character one; a key
// within that length, such as a month, stays whole.
TEST(GroupingTest, LabelsOfKeys) {
  EXPECT_EQ(GroupLabel(""), "TOTAL");
  EXPECT_EQ(GroupLabel("2024-01-05___17"), "2024-01-05");
  EXPECT_EQ(GroupLabel("2024-1-5___3"), "2024-1-5__");
  EXPECT_EQ(GroupLabel("2024-01"), "2024-01");
}

TEST(LeftOutNoteTest, OneSentencePerReasonWithSingularAndPlural) {
  StatsResult result;
  EXPECT_EQ(LeftOutNote(result), "");
  result.leftOutNoCurrency = 1;
  // Searching backwards from position 0 can match only at the start, so this checks that the note
  // begins with the sentence.
  EXPECT_EQ(LeftOutNote(result).rfind("1 transacción no se ha sumado porque su cuenta de origen no tiene moneda", 0),
            0u);
  result.leftOutMissingAccount = 3;
  // The leading space in the searched text shows that the second reason follows the first in the
  // same note, set apart by a space.
  EXPECT_NE(LeftOutNote(result).find(" 3 transacciones no se han sumado porque una de sus cuentas ya no existe."),
            std::string::npos);
}

}  // namespace

namespace {

// What a run told its progress, stopping it at call `stopAt` (never when 0).
class RecordedProgress : public StatsProgress {
 public:
  explicit RecordedProgress(int stopAt = 0) : m_stopAt(stopAt) {}
  // The call is recorded before the answer is decided, so the size is already the number of the
  // current call. With a stop at 3, calls 1 and 2 return true and the third returns false.
  bool Continue(std::int64_t done, std::int64_t total) override {
    calls.emplace_back(done, total);
    return m_stopAt == 0 || static_cast<int>(calls.size()) < m_stopAt;
  }
  // Pairs of done and total in the order they were reported, the refused call included.
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;

 private:
  int m_stopAt;
};

// Enough rows for the sort to call back and the summing to report several times.
class StatsProgressTest : public ::testing::Test {
 protected:
  // Builds the journal once, as 10000 inserts are too slow to repeat for each test.
  static void SetUpTestSuite() {
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
    db.execDML("INSERT INTO CURRENCIES VALUES (1, 'EUR', 'EUR', 1, 1.0)");
    db.execDML(
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 1, 'Sueldo', 1, 1, 0), (0, 2, 'Casa', 1, 0, 0), (0, 3, 'Comida', 1, 0, 1)");
    // One transaction around the loop spares SQLite a commit for each insert.
    db.execDML("BEGIN");
    // Source and target are taken from the three accounts in turn and differ in every row: ID 1
    // goes from 2 to 3, ID 2 from 3 to 1, ID 3 from 1 to 2. The dates fall in 2010 to 2021, months
    // 01 to 09 and days 10 to 19, so each is a real date of full length. ID 1 gives 2011-02-11 and
    // 1.5.
    for (int id = 1; id <= 10000; ++id)
      db.execDML("INSERT INTO DUNRO VALUES (" + std::to_string(id) + ", '20" + std::to_string(10 + id % 12) + "-0" +
                 std::to_string(1 + id % 9) + "-1" + std::to_string(id % 10) + "', " + std::to_string(1 + id % 3) +
                 ", " + std::to_string(1 + (id + 1) % 3) + ", " + std::to_string(id % 97) + ".5, '')");
    db.execDML("COMMIT");
    cache.Reload(db);
  }
  static void TearDownTestSuite() { db.close(); }

  static CppSQLite3DB db;
  static CAccountCache cache;
};

CppSQLite3DB StatsProgressTest::db;
CAccountCache StatsProgressTest::cache;

TEST_F(StatsProgressTest, ARunReportsItsRowsAndGivesTheSameRows) {
  const struct {
    StatsInputs inputs;
    // The condition repeats in SQL what the inputs ask for, so that the reported total can be
    // checked against an independent count. Casa is account 2 and has no children, so its ID alone
    // covers the subtree.
    const char* selected;  // the rows the run sums
  } cases[] = {
      {{"", "", "", "EUR", StatsGrouping::Mes}, "1"},
      {{"01/01/2012", "31/12/2016", "Casa", "EUR", StatsGrouping::Todos},
       "ID_DATE BETWEEN '2012-01-01' AND '2016-12-31' AND (ACCOUNT_FROM = 2 OR ACCOUNT_TO = 2)"},
  };
  for (const auto& c : cases) {
    const StatsInputs& inputs = c.inputs;
    SCOPED_TRACE(c.selected);
    // The run without a progress object is the reference: reporting must not change a single row.
    const StatsResult plain = ComputeStats(db, cache, inputs);
    RecordedProgress progress;
    const StatsResult reported = ComputeStats(db, cache, inputs, &progress);
    ASSERT_FALSE(reported.stopped);
    ASSERT_EQ(reported.rows.size(), plain.rows.size());
    for (size_t i = 0; i < plain.rows.size(); ++i) {
      EXPECT_EQ(reported.rows[i].period, plain.rows[i].period);
      // Exact comparison works here because whole numbers and halves add up in a double without
      // rounding.
      EXPECT_EQ(reported.rows[i].outgoing, plain.rows[i].outgoing);
      EXPECT_EQ(reported.rows[i].incoming, plain.rows[i].incoming);
    }
    // While SQLite reads and sorts, no total; then the rows summed of those selected.
    ASSERT_GE(progress.calls.size(), 3u);
    const std::int64_t total = progress.calls.back().second;
    EXPECT_EQ(total, db.execScalar(std::string("SELECT COUNT(*) FROM DUNRO WHERE ") + c.selected));
    // The last report comes when all selected rows are summed, so a progress bar ends full.
    EXPECT_EQ(progress.calls.back(), std::make_pair(total, total));
    std::int64_t done = 0;
    // Done may repeat from one call to the next but not fall, and a total is either still unknown
    // (0) or already the final one.
    for (const auto& [now, of] : progress.calls) {
      EXPECT_TRUE(of == 0 || of == total);
      EXPECT_GE(now, done);
      done = now;
    }
  }
}

// A stop anywhere, while SQLite sorts (only "Todos" needs the rows in order)
// or while the rows are summed, gives no rows.
TEST_F(StatsProgressTest, AStopAnywhereGivesAStoppedRunWithoutRows) {
  const StatsInputs inputs{"", "", "", "EUR", StatsGrouping::Todos};
  // A first run that is not stopped shows how many calls there are and how many belong to the
  // sorting, which tells the loop below where to stop.
  RecordedProgress full;
  ComputeStats(db, cache, inputs, &full);
  const int calls = static_cast<int>(full.calls.size());
  const int sorting = static_cast<int>(std::count_if(full.calls.begin(), full.calls.end(),
                                                     [](const auto& call) { return call.second == 0; }));
  ASSERT_GT(sorting, 0);
  // The stops fall on the first call of all, the first one after the sorting, the last but one and
  // the last. Even at the last, with every row summed, a refusal discards the result.
  for (const int stopAt : {1, sorting + 1, calls - 1, calls}) {
    SCOPED_TRACE(stopAt);
    RecordedProgress progress(stopAt);
    const StatsResult result = ComputeStats(db, cache, inputs, &progress);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.rows.empty());
    // A stopped run is a state of its own, not a refusal, so it has no field to correct.
    EXPECT_FALSE(result.Refused());
    // Once a call has returned false, the run must not report again.
    EXPECT_EQ(static_cast<int>(progress.calls.size()), stopAt);
  }
  // The connection goes on as before.
  EXPECT_FALSE(ComputeStats(db, cache, inputs).rows.empty());
}

}  // namespace
