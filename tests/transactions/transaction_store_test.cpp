#include <gtest/gtest.h>

#include "data/cppsqlite3_exception.h"
#include "journal_fixture.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_store.h"

namespace {

class TransactionStoreTest : public JournalDb {
 protected:
  void SetUp() override {
    JournalDb::SetUp();
    AddCurrency(1, "Peso", "1");
    AddAccount({.id = 1, .name = "Caja"});
    AddAccount({.id = 2, .name = "Banco"});
  }
  struct Stored {
    std::string date;
    int from, to;
    double amount;
    std::string obs;
  };
  Stored Read(std::int64_t id) {
    CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO WHERE ID = " + std::to_string(id));
    EXPECT_FALSE(q.eof()) << "no transaction " << id;
    return {q.getStringField("ID_DATE"), q.getIntField("ACCOUNT_FROM"), q.getIntField("ACCOUNT_TO"),
            q.getFloatField("AMOUNT"), q.getStringField("OBS")};
  }
  int Count() { return db.execScalar("SELECT COUNT(*) FROM DUNRO"); }
};

TEST_F(TransactionStoreTest, NewTransactionGetsHighestIdPlusOne) {
  const TransactionForm form{"05/03/2007", "1234,5", 1234.5, "Caja", "Banco", "x"};
  const JournalRow first = SaveTransaction(db, form, "", kSpanish);
  EXPECT_EQ(first.id, "1");

  for (int id : {2, 7}) AddTransaction(id, "2020-01-01", 1, 2, "1", "");
  const JournalRow next = SaveTransaction(db, form, "", kSpanish);
  EXPECT_EQ(next.id, "8");
  EXPECT_EQ(next.date, "2007-03-05");
  EXPECT_EQ(next.from, "Caja");
  EXPECT_EQ(next.to, "Banco");
  EXPECT_EQ(next.amount, " 1.234,50");

  const Stored stored = Read(8);
  EXPECT_EQ(stored.date, "2007-03-05");
  EXPECT_EQ(stored.from, 1);
  EXPECT_EQ(stored.to, 2);
  EXPECT_DOUBLE_EQ(stored.amount, 1234.5);
}

TEST_F(TransactionStoreTest, AmountIsStoredRoundedToHundredths) {
  const struct {
    double value;
    double stored;
  } cases[] = {{0.005, 0.01}, {12.344, 12.34}, {-3.456, -3.46}, {123456789.99, 123456789.99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const JournalRow row = SaveTransaction(db, {"01/01/2020", "x", c.value, "Caja", "Banco", ""}, "", kSpanish);
    EXPECT_DOUBLE_EQ(Read(std::stoi(row.id)).amount, c.stored);
  }
}

TEST_F(TransactionStoreTest, RemarkRoundTripsUnchanged) {
  const std::string remarks[] = {
      "L'Oréal", "dijo \"hola\"", "100% seguro", "línea 1\r\nlínea 2\nlínea 3", "'; DROP TABLE DUNRO; --", "%s%d\\n",
  };
  for (const std::string& remark : remarks) {
    SCOPED_TRACE(remark);
    const JournalRow row = SaveTransaction(db, {"01/01/2020", "1", 1, "Caja", "Banco", remark}, "", kSpanish);
    EXPECT_EQ(row.remark, remark);
    EXPECT_EQ(Read(std::stoi(row.id)).obs, remark);
  }
  EXPECT_EQ(Count(), 6);
}

TEST_F(TransactionStoreTest, ModifyWithoutChangesRewritesTheSameValues) {
  AddTransaction(4, "2024-02-29", 2, 1, "1234.5", "a 'b' \"c\" 50%\nd");
  AddTransaction(9, "2024-03-01", 1, 2, "3", "otro");
  const Stored before = Read(4);
  // What the editor holds after filling itself from the list row of ID 4.
  const TransactionForm form{"29/02/2024", " 1.234,50", 1234.5, "Banco", "Caja", "a 'b' \"c\" 50%\nd"};
  const JournalRow row = SaveTransaction(db, form, "4", kSpanish);

  const Stored after = Read(4);
  EXPECT_EQ(after.date, before.date);
  EXPECT_EQ(after.from, before.from);
  EXPECT_EQ(after.to, before.to);
  EXPECT_EQ(after.amount, before.amount);
  EXPECT_EQ(after.obs, before.obs);
  EXPECT_EQ(row.id, "4");
  EXPECT_EQ(row.amount, " 1.234,50");
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Read(9).obs, "otro");
}

TEST_F(TransactionStoreTest, ModifyChangesOnlyThatRow) {
  AddTransaction(4, "2024-02-29", 2, 1, "10", "viejo");
  AddTransaction(5, "2024-02-29", 2, 1, "10", "otro");
  SaveTransaction(db, {"01/03/2024", "7", 7, "Caja", "Banco", "nuevo"}, "4", kSpanish);
  const Stored changed = Read(4);
  EXPECT_EQ(changed.date, "2024-03-01");
  EXPECT_EQ(changed.from, 1);
  EXPECT_EQ(changed.to, 2);
  EXPECT_DOUBLE_EQ(changed.amount, 7);
  EXPECT_EQ(changed.obs, "nuevo");
  EXPECT_EQ(Read(5).obs, "otro");
}

TEST_F(TransactionStoreTest, AccountGoneWritesNothing) {
  for (const char* modifyId : {"", "4"}) {
    SCOPED_TRACE(modifyId);
    AddTransaction(4, "2024-02-29", 2, 1, "10", "viejo");
    EXPECT_THROW(SaveTransaction(db, {"01/03/2024", "7", 7, "Caja", "Borrada", "n"}, modifyId, kSpanish),
                 CppSQLite3Exception);
    EXPECT_THROW(SaveTransaction(db, {"01/03/2024", "7", 7, "Borrada", "Caja", "n"}, modifyId, kSpanish),
                 CppSQLite3Exception);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Read(4).obs, "viejo");
    db.execDML("DELETE FROM DUNRO");
  }
}

TEST_F(TransactionStoreTest, DeleteRemovesOnlyThatIdAndToleratesMissingOnes) {
  for (int id : {1, 2, 12}) AddTransaction(id, "2020-01-01", 1, 2, "1", "");
  DeleteTransaction(db, "2");
  EXPECT_EQ(Count(), 2);
  DeleteTransaction(db, "2");  // already gone
  DeleteTransaction(db, "1 OR 1=1");  // not an ID: deletes nothing
  DeleteTransaction(db, "");
  EXPECT_EQ(Count(), 2);
  DeleteTransaction(db, "12");
  EXPECT_EQ(Count(), 1);
}

TEST(TransactionIdText, ParsesDecimalIdsOnly) {
  EXPECT_EQ(TransactionIdFromText("8"), 8);
  EXPECT_EQ(TransactionIdFromText("  42"), 42);
  EXPECT_EQ(TransactionIdFromText("-3"), -3);
  EXPECT_EQ(TransactionIdFromText(""), 0);
  EXPECT_EQ(TransactionIdFromText("7x"), 0);
  EXPECT_EQ(TransactionIdFromText("4294967297"), 4294967297);
  EXPECT_EQ(TransactionIdFromText("9223372036854775807"), 9223372036854775807);
  EXPECT_EQ(TransactionIdFromText("9223372036854775808"), 0);
}

// IDs cut to 32 bits would list another row's ID and delete or overwrite that row.
TEST_F(TransactionStoreTest, IdsPast32BitsReachTheirOwnRows) {
  AddAccount({.id = 4294967298, .name = "Lejana"});
  AddTransaction(1, "2020-01-01", 1, 2, "1", "uno");
  AddTransaction(2, "2020-01-02", 1, 2, "2", "dos");
  AddTransaction(4294967297, "2020-01-03", 4294967298, 1, "3", "grande");
  CAccountCache cache;
  cache.Reload(db);
  const std::vector<JournalRow> rows = LoadJournal(db, cache, kSpanish);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].id, "4294967297");
  EXPECT_EQ(rows[2].from, "Lejana");
  EXPECT_EQ(rows[2].amount, "    3,00");

  SaveTransaction(db, {"04/01/2020", "9", 9, "Lejana", "Banco", "cambiada"}, rows[2].id, kSpanish);
  EXPECT_EQ(Read(1).obs, "uno");
  EXPECT_EQ(db.execScalar("SELECT ACCOUNT_FROM FROM DUNRO WHERE OBS = 'cambiada'"), 4294967298);
  EXPECT_EQ(SaveTransaction(db, {"05/01/2020", "1", 1, "Caja", "Banco", ""}, "", kSpanish).id, "4294967298");
  DeleteTransaction(db, rows[2].id);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID IN (1, 2)"), 2);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = 4294967297"), 0);
}

}  // namespace
