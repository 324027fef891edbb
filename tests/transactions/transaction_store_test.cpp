// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/cppsqlite3_exception.h"
#include "journal_fixture.h"
#include "data/received_amounts.h"
#include "data/stale_row.h"
#include "transactions/journal_load.h"
#include "transactions/journal_rows.h"
#include "transactions/transaction_store.h"

namespace {

// Checks how transactions are inserted, rewritten and deleted in the DUNRO table through
// SaveTransaction and DeleteTransaction, starting from one currency and two accounts.
// SaveTransaction inserts when it gets no chosen row and rewrites the chosen one otherwise. A
// ChosenTransaction carries the column values read at the time of choosing, and a write goes ahead
// only while the file still holds them; otherwise StaleRowError is thrown. Read and Count query
// the table with plain SQL, so what was stored is checked apart from the JournalRow a save
// returns. A derived fixture adds a second currency for the amounts kept in DUNRO_TO_AMOUNT.
class TransactionStoreTest : public JournalDb {
 protected:
  void SetUp() override {
    JournalDb::SetUp();
    AddCurrency(1, "Peso", "1");
    // The tests compare stored account numbers with literals, so Caja must stay 1 and Banco 2.
    AddAccount({.id = 1, .name = "Caja"});
    AddAccount({.id = 2, .name = "Banco"});
  }
  // The accounts are int here, so an account ID past 32 bits has to be checked with execScalar
  // instead.
  struct Stored {
    std::string date;
    int from, to;
    double amount;
    std::string obs;
  };
  Stored Read(std::int64_t id) {
    CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO WHERE ID = " + std::to_string(id));
    // ASSERT_* cannot be used in a function that returns a value, so a missing row is recorded as
    // a failure and execution still reaches the return.
    EXPECT_FALSE(q.eof()) << "no transaction " << id;
    return {q.getStringField("ID_DATE"), q.getIntField("ACCOUNT_FROM"), q.getIntField("ACCOUNT_TO"),
            q.getFloatField("AMOUNT"), q.getStringField("OBS")};
  }
  int Count() { return db.execScalar("SELECT COUNT(*) FROM DUNRO"); }
  // The transaction as a page would have chosen it: as the file holds it now.
  ChosenTransaction Chosen(std::int64_t id) { return {id, ReadExactRow(db, Table::Dunro, id).value_or(RowValues{})}; }
};

TEST_F(TransactionStoreTest, NewTransactionGetsHighestIdPlusOne) {
  // The form holds the date as day/month/year, and the amount both as text and as a number.
  // 05/03/2007 is 5 March and must be stored as 2007-03-05.
  const TransactionForm form{"05/03/2007", "1234,5", 1234.5, "Caja", "Banco", "x"};
  const JournalRow first = SaveTransaction(db, form, std::nullopt, kSpanish);
  EXPECT_EQ(first.id, "1");

  // With the first save the IDs are now 1, 2 and 7. The next one is 7 + 1 = 8; the gap from 3 to 6
  // is not filled.
  for (int id : {2, 7}) AddTransaction(id, "2020-01-01", 1, 2, "1", "");
  const JournalRow next = SaveTransaction(db, form, std::nullopt, kSpanish);
  EXPECT_EQ(next.id, "8");
  EXPECT_EQ(next.date, "2007-03-05");
  EXPECT_EQ(next.from, "Caja");
  EXPECT_EQ(next.to, "Banco");
  // The returned amount is the list's text, with a dot for thousands, a comma for decimals and the
  // leading padding, so the space is part of the comparison.
  EXPECT_EQ(next.amount, " 1.234,50");

  const Stored stored = Read(8);
  EXPECT_EQ(stored.date, "2007-03-05");
  EXPECT_EQ(stored.from, 1);
  EXPECT_EQ(stored.to, 2);
  EXPECT_DOUBLE_EQ(stored.amount, 1234.5);
}

TEST_F(TransactionStoreTest, AmountIsStoredRoundedToHundredths) {
  // Amounts go to the nearest hundredth on both sides of zero: 12.344 drops to 12.34 and -3.456
  // becomes -3.46. The last one already has two decimals and must come back unchanged even with
  // nine digits before them.
  const struct {
    double value;
    double stored;
  } cases[] = {{0.005, 0.01}, {12.344, 12.34}, {-3.456, -3.46}, {123456789.99, 123456789.99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The amount text "x" is no number, yet c.value is stored: the numeric member decides what is
    // written.
    const JournalRow row = SaveTransaction(db, {"01/01/2020", "x", c.value, "Caja", "Banco", ""}, std::nullopt, kSpanish);
    EXPECT_DOUBLE_EQ(Read(std::stoi(row.id)).amount, c.stored);
  }
}

TEST_F(TransactionStoreTest, RemarkRoundTripsUnchanged) {
  // Each remark holds something that SQL built by pasting text, or a printf-style format, could
  // alter: quotes, percent signs, a backslash, or mixed line breaks.
  const std::string remarks[] = {
      "L'Oréal", "dijo \"hola\"", "100% seguro", "línea 1\r\nlínea 2\nlínea 3", "'; DROP TABLE DUNRO; --", "%s%d\\n",
  };
  for (const std::string& remark : remarks) {
    SCOPED_TRACE(remark);
    const JournalRow row = SaveTransaction(db, {"01/01/2020", "1", 1, "Caja", "Banco", remark}, std::nullopt, kSpanish);
    EXPECT_EQ(row.remark, remark);
    EXPECT_EQ(Read(std::stoi(row.id)).obs, remark);
  }
  // Six saves leave six rows, so the remark that contains a DROP statement was stored as plain
  // data.
  EXPECT_EQ(Count(), 6);
}

TEST_F(TransactionStoreTest, ModifyWithoutChangesRewritesTheSameValues) {
  AddTransaction(4, "2024-02-29", 2, 1, "1234.5", "a 'b' \"c\" 50%\nd");
  AddTransaction(9, "2024-03-01", 1, 2, "3", "otro");
  const Stored before = Read(4);
  // What the editor holds after filling itself from the list row of ID 4.
  const TransactionForm form{"29/02/2024", " 1.234,50", 1234.5, "Banco", "Caja", "a 'b' \"c\" 50%\nd"};
  // Passing the chosen row keeps ID 4; an insert would have taken 10, one above the existing 9.
  const JournalRow row = SaveTransaction(db, form, Chosen(4), kSpanish);

  const Stored after = Read(4);
  EXPECT_EQ(after.date, before.date);
  EXPECT_EQ(after.from, before.from);
  EXPECT_EQ(after.to, before.to);
  // Compared exactly, without the small tolerance of EXPECT_DOUBLE_EQ: an unchanged amount must be
  // written back as the very same double.
  EXPECT_EQ(after.amount, before.amount);
  EXPECT_EQ(after.obs, before.obs);
  EXPECT_EQ(row.id, "4");
  EXPECT_EQ(row.amount, " 1.234,50");
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Read(9).obs, "otro");
}

TEST_F(TransactionStoreTest, ModifyChangesOnlyThatRow) {
  AddTransaction(4, "2024-02-29", 2, 1, "10", "viejo");
  // Rows 4 and 5 differ only in ID and remark, so an update that picked its row by date, accounts
  // or amount would hit both.
  AddTransaction(5, "2024-02-29", 2, 1, "10", "otro");
  SaveTransaction(db, {"01/03/2024", "7", 7, "Caja", "Banco", "nuevo"}, Chosen(4), kSpanish);
  const Stored changed = Read(4);
  EXPECT_EQ(changed.date, "2024-03-01");
  EXPECT_EQ(changed.from, 1);
  EXPECT_EQ(changed.to, 2);
  EXPECT_DOUBLE_EQ(changed.amount, 7);
  EXPECT_EQ(changed.obs, "nuevo");
  EXPECT_EQ(Read(5).obs, "otro");
}

TEST_F(TransactionStoreTest, AccountGoneWritesNothing) {
  // An unknown account name must stop an insert and a rewrite alike, whether it stands on the
  // receiving or the giving side.
  for (const bool modify : {false, true}) {
    SCOPED_TRACE(modify);
    AddTransaction(4, "2024-02-29", 2, 1, "10", "viejo");
    const std::optional<ChosenTransaction> modified = modify ? std::optional(Chosen(4)) : std::nullopt;
    EXPECT_THROW(SaveTransaction(db, {"01/03/2024", "7", 7, "Caja", "Borrada", "n"}, modified, kSpanish),
                 CppSQLite3Exception);
    EXPECT_THROW(SaveTransaction(db, {"01/03/2024", "7", 7, "Borrada", "Caja", "n"}, modified, kSpanish),
                 CppSQLite3Exception);
    // One row means neither save inserted anything, and the old remark means neither rewrote row
    // 4.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Read(4).obs, "viejo");
    // The next pass adds ID 4 again, so the table has to be emptied first.
    db.execDML("DELETE FROM DUNRO");
  }
}

TEST_F(TransactionStoreTest, DeleteRemovesOnlyThatIdAndNeverCallsAMissingRowDeleted) {
  // The digits of 12 contain both 1 and 2, so a delete that matched part of the ID text would
  // remove too much.
  for (int id : {1, 2, 12}) AddTransaction(id, "2020-01-01", 1, 2, "1", "");
  // Taken before the first delete and used for both. Calling Chosen(2) afterwards would yield
  // empty values instead of the row once seen.
  const ChosenTransaction two = Chosen(2);
  DeleteTransaction(db, two);
  EXPECT_EQ(Count(), 2);
  EXPECT_THROW(DeleteTransaction(db, two), StaleRowError);  // already gone
  DeleteTransaction(db, Chosen(12));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(db.execScalar("SELECT ID FROM DUNRO"), 1);
}

// Leading blanks and a minus sign are accepted, while 0 is the answer for text that is not wholly
// a number. The limit is the signed 64-bit range: 9223372036854775807 still parses, and one more
// gives 0 rather than a wrapped or clamped ID.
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
  // The large IDs are chosen to collide when cut: 4294967297 is 2^32 + 1 and would become
  // transaction 1, and 4294967298 is 2^32 + 2 and would become account 2, Banco.
  AddAccount({.id = 4294967298, .name = "Lejana"});
  AddTransaction(1, "2020-01-01", 1, 2, "1", "uno");
  AddTransaction(2, "2020-01-02", 1, 2, "2", "dos");
  AddTransaction(4294967297, "2020-01-03", 4294967298, 1, "3", "grande");
  CAccountCache cache;
  // Reloaded after the accounts were added, so that the list can show the name Lejana.
  cache.Reload(db);
  const std::unique_ptr<JournalStore> rows = LoadJournalStore(db, cache, kSpanish);
  // The reads below use index 2, so a shorter list has to end the test here.
  ASSERT_EQ(rows->size(), 3u);
  const std::string id = rows->Text(2, kJournalId);
  EXPECT_EQ(id, "4294967297");
  EXPECT_EQ(rows->Text(2, kJournalFrom), "Lejana");
  EXPECT_EQ(rows->Text(2, kJournalAmount), "    3,00");

  // Built only from the list's texts, ID included. ChooseTransaction must find the row again from
  // these, which takes the ID through its text form.
  const JournalRow shown{rows->Text(2, kJournalDate), rows->Text(2, kJournalFrom), rows->Text(2, kJournalTo),
                         rows->Text(2, kJournalAmount), rows->Text(2, kJournalRemark), id};
  SaveTransaction(db, {"04/01/2020", "9", 9, "Lejana", "Banco", "cambiada"}, ChooseTransaction(db, shown, cache, kSpanish),
                  kSpanish);
  EXPECT_EQ(Read(1).obs, "uno");
  // The row is found by its remark, so this also shows that the large account ID was written
  // whole; cut to 32 bits it would read 2.
  EXPECT_EQ(db.execScalar("SELECT ACCOUNT_FROM FROM DUNRO WHERE OBS = 'cambiada'"), 4294967298);
  // The highest ID is 4294967297, so adding one must also be done in 64 bits.
  EXPECT_EQ(SaveTransaction(db, {"05/01/2020", "1", 1, "Caja", "Banco", ""}, std::nullopt, kSpanish).id, "4294967298");
  DeleteTransaction(db, Chosen(4294967297));
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID IN (1, 2)"), 2);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = 4294967297"), 0);
}

}  // namespace

namespace {

// Another program changes transaction 2 after the page chose it; neither the
// change nor the delete of the page may then touch the file.
TEST_F(TransactionStoreTest, WritesOnAChosenRowStopWhenAnotherProgramChangedIt) {
  // Two of the changes would not show in the list: 10.001 differs from 10 only past the second
  // decimal, and X'37' is the byte of the text "7" stored as a blob. The check before a write must
  // therefore compare exact values together with their storage type.
  const struct {
    const char* what;
    const char* otherProgram;
    // True only when no row has the ID any more. An ID given to a new transaction counts as
    // changed, not as gone.
    bool gone;
  } cases[] = {
      {"deleted", "DELETE FROM DUNRO WHERE ID = 2", true},
      {"deleted, its ID given to a new one",
       "DELETE FROM DUNRO WHERE ID = 2; INSERT INTO DUNRO VALUES (2, '2024-05-01', 2, 1, 99, 'nueva')", false},
      {"date", "UPDATE DUNRO SET ID_DATE = '2024-01-16' WHERE ID = 2", false},
      {"source account", "UPDATE DUNRO SET ACCOUNT_FROM = 2, ACCOUNT_TO = 1 WHERE ID = 2", false},
      {"amount past the shown decimals", "UPDATE DUNRO SET AMOUNT = 10.001 WHERE ID = 2", false},
      {"remark", "UPDATE DUNRO SET OBS = 'otra' WHERE ID = 2", false},
      {"same remark as bytes of a blob", "UPDATE DUNRO SET OBS = X'37' WHERE ID = 2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.execDML("DELETE FROM DUNRO");
    AddTransaction(1, "2024-01-10", 1, 2, "5", "uno");
    AddTransaction(2, "2024-01-15", 1, 2, "10", "7");
    // Chosen before the other program runs; read afterwards, it would match the file and the
    // writes would go through.
    const ChosenTransaction chosen = Chosen(2);
    db.execDML(c.otherProgram);
    // Empty when the row was deleted, so the comparison after each write also proves that a
    // refused save did not bring it back.
    const std::optional<RowValues> theirs = ReadExactRow(db, Table::Dunro, 2);
    // Both writes run one after the other on the same rows, which works because the first one must
    // leave everything as it was.
    const std::function<void()> writes[] = {
        [&] { SaveTransaction(db, {"20/01/2024", "3", 3, "Banco", "Caja", "mía"}, chosen, kSpanish); },
        [&] { DeleteTransaction(db, chosen); },
    };
    for (const auto& write : writes) {
      try {
        write();
        // Reached only when the write returned without throwing. A try block is used so that the
        // members of the caught error can be checked.
        ADD_FAILURE() << "written";
      } catch (const StaleRowError& stale) {
        EXPECT_EQ(stale.gone(), c.gone);
        EXPECT_EQ(stale.userText(), StaleRowText(Table::Dunro, c.gone));
      }
      EXPECT_EQ(ReadExactRow(db, Table::Dunro, 2), theirs);
      EXPECT_EQ(Read(1).obs, "uno");
      // A refused write must also end its database transaction, or the next write on this
      // connection would start inside it.
      EXPECT_FALSE(db.inTransaction());
    }
  }
}

// What the list showed is compared as the list shows it: every row the list
// loads, odd ones included, can be chosen as long as nothing changed.
TEST_F(TransactionStoreTest, ChoosingComparesTheRowWithWhatTheListShowed) {
  AddTransaction(1, "2024-01-10", 1, 2, "1234.5", "línea 1\nlínea 2");
  AddTransaction(2, "2024-01-11", 1, 17, "-3", "");  // an account that is gone
  db.execDML("INSERT INTO DUNRO (ID) VALUES (3)");   // every other column NULL
  AddTransaction(4294967297, "2024-01-12", 2, 1, "0.005", "L'été \"50%\"");
  CAccountCache cache;
  cache.Reload(db);
  const std::unique_ptr<JournalStore> listed = LoadJournalStore(db, cache, kSpanish);
  // The texts are copied out before the file is changed, so the cases further down can choose with
  // what the list showed earlier.
  std::vector<JournalRow> rows;
  for (std::size_t i = 0; i < listed->size(); ++i)
    rows.push_back({listed->Text(i, kJournalDate), listed->Text(i, kJournalFrom), listed->Text(i, kJournalTo),
                    listed->Text(i, kJournalAmount), listed->Text(i, kJournalRemark), listed->Text(i, kJournalId)});
  ASSERT_EQ(rows.size(), 4u);
  for (const JournalRow& row : rows) {
    SCOPED_TRACE(row.id);
    const ChosenTransaction chosen = ChooseTransaction(db, row, cache, kSpanish);
    EXPECT_EQ(chosen.id, TransactionIdFromText(row.id));
    // The chosen row keeps the exact column values, NULLs included, and not the list's formatted
    // texts, since the later write compares exact values.
    EXPECT_EQ(chosen.shown, ReadExactRow(db, Table::Dunro, chosen.id));
  }

  // Each of these changes is visible in the list or removes the row; 1234.6 against the listed
  // 1234.5 already differs in the first decimal.
  const struct {
    const char* what;
    const char* otherProgram;
    bool gone;
  } cases[] = {
      {"deleted", "DELETE FROM DUNRO WHERE ID = 1", true},
      {"remark", "UPDATE DUNRO SET OBS = 'x' WHERE ID = 1", false},
      {"amount as shown", "UPDATE DUNRO SET AMOUNT = 1234.6 WHERE ID = 1", false},
  };
  const JournalRow first = *std::find_if(rows.begin(), rows.end(), [](const JournalRow& r) { return r.id == "1"; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts row 1 back to the values held in `first`, whatever the previous case did to it, so that
    // only the change below can cause the refusal.
    db.execDML("DELETE FROM DUNRO WHERE ID = 1");
    AddTransaction(1, "2024-01-10", 1, 2, "1234.5", "línea 1\nlínea 2");
    db.execDML(c.otherProgram);
    try {
      ChooseTransaction(db, first, cache, kSpanish);
      ADD_FAILURE() << "chosen";
    } catch (const StaleRowError& stale) {
      EXPECT_EQ(stale.gone(), c.gone);
    }
  }
}

}  // namespace

namespace {

// A peso and a dollar account: a transfer between them keeps what arrived.
class ReceivedAmountStoreTest : public TransactionStoreTest {
 protected:
  void SetUp() override {
    // Must run first: it creates the one-currency accounts Caja and Banco that the dollar account
    // is paired with.
    TransactionStoreTest::SetUp();
    AddCurrency(2, "Dólar", "0.92");
    AddAccount({.id = 3, .name = "Cuenta USD", .currency = 2});
  }
  bool TableThere() { return HasReceivedTable(db); }
  // Chosen leaves `received` unset, but a write compares that amount with the file too, so a
  // transaction that may have one is chosen through this method.
  ChosenTransaction ChosenWithReceived(std::int64_t id) {
    ChosenTransaction chosen = Chosen(id);
    chosen.received = ReadReceivedAmount(db, id);
    return chosen;
  }
  static TransactionForm Form(const char* from, const char* to, std::optional<double> received) {
    TransactionForm form{"05/01/2024", "100", 100, from, to, "cambio"};
    // The text only tells whether there is a number; as with the amount, the number is what gets
    // stored.
    form.receivedText = received ? "x" : "";
    form.received = received;
    return form;
  }
};

TEST_F(ReceivedAmountStoreTest, KeptOnlyBetweenTwoCurrenciesAndInItsOwnTableMadeWhenFirstNeeded) {
  // One currency: nothing to keep, and the file keeps its three tables.
  SaveTransaction(db, Form("Caja", "Banco", 99.0), std::nullopt, kSpanish);
  EXPECT_FALSE(TableThere());
  // Two currencies but no received amount: there is still nothing to keep, so the table is not
  // made yet.
  SaveTransaction(db, Form("Caja", "Cuenta USD", std::nullopt), std::nullopt, kSpanish);
  EXPECT_FALSE(TableThere());

  // 100 at the factor 0.92 gives 108.6956..., or 108.70 in hundredths.
  const JournalRow row = SaveTransaction(db, Form("Caja", "Cuenta USD", 108.7), std::nullopt, kSpanish);
  const std::int64_t id = TransactionIdFromText(row.id);
  ASSERT_TRUE(TableThere());
  EXPECT_EQ(ReadReceivedAmount(db, id), 108.7);
  // Changed, then moved to two accounts of one currency: forgotten.
  SaveTransaction(db, Form("Caja", "Cuenta USD", 110.0), ChosenWithReceived(id), kSpanish);
  EXPECT_EQ(ReadReceivedAmount(db, id), 110.0);
  SaveTransaction(db, Form("Caja", "Banco", 110.0), ChosenWithReceived(id), kSpanish);
  EXPECT_EQ(ReadReceivedAmount(db, id), std::nullopt);
  // The amount's row is removed, while the table itself stays once it has been made.
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO_TO_AMOUNT"), 0);
}

TEST_F(ReceivedAmountStoreTest, DeletedWithItsTransactionAndNeverPassedToANewOne) {
  const std::int64_t id =
      TransactionIdFromText(SaveTransaction(db, Form("Caja", "Cuenta USD", 108.7), std::nullopt, kSpanish).id);
  DeleteTransaction(db, ChosenWithReceived(id));
  // Counted directly because ReadReceivedAmount ignores an amount whose transaction is gone, and
  // so would hide a leftover row.
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO_TO_AMOUNT"), 0);

  // Another program deleted a transaction and left its amount behind: it is
  // ignored, the next transaction gets an ID above it, and a write of that ID
  // removes it.
  AddTransaction(5, "2024-01-01", 1, 3, "50", "");
  db.execDML("INSERT INTO DUNRO_TO_AMOUNT VALUES (5, 54.3)");
  db.execDML("DELETE FROM DUNRO WHERE ID = 5");
  EXPECT_EQ(ReadReceivedAmount(db, 5), std::nullopt);
  EXPECT_TRUE(ReadReceivedAmounts(db).empty());
  // DUNRO is empty at this point, so its IDs alone would give 1. The leftover 5 in DUNRO_TO_AMOUNT
  // counts as well and makes it 6, which keeps the old amount from passing to the new transaction.
  EXPECT_EQ(SaveTransaction(db, Form("Caja", "Banco", std::nullopt), std::nullopt, kSpanish).id, "6");
  AddTransaction(5, "2024-01-01", 1, 3, "50", "");
  // Transaction 5 exists again and the old 54.3 stands beside it. The form carries no received
  // amount, so this save must remove that row even though the accounts have different currencies.
  SaveTransaction(db, Form("Caja", "Cuenta USD", std::nullopt), ChosenWithReceived(5), kSpanish);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO_TO_AMOUNT WHERE ID = 5"), 0);
}

TEST_F(ReceivedAmountStoreTest, AReceivedAmountChangedElsewhereStopsTheWrite) {
  const std::int64_t id =
      TransactionIdFromText(SaveTransaction(db, Form("Caja", "Cuenta USD", 108.7), std::nullopt, kSpanish).id);
  const ChosenTransaction chosen = ChosenWithReceived(id);
  // The row in DUNRO stays as it was; only the other table changes, so the check before a write
  // has to cover both.
  db.execDML("UPDATE DUNRO_TO_AMOUNT SET AMOUNT = 120 WHERE ID = " + std::to_string(id));
  EXPECT_THROW(SaveTransaction(db, Form("Caja", "Cuenta USD", 99.0), chosen, kSpanish), StaleRowError);
  EXPECT_THROW(DeleteTransaction(db, chosen), StaleRowError);
  // The other program's 120 is still there, so neither the refused save nor the refused delete
  // touched the second table.
  EXPECT_EQ(ReadReceivedAmount(db, id), 120.0);
  EXPECT_EQ(Count(), 1);
}

}  // namespace
