// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/import_writer.h"

#include <gtest/gtest.h>

#include <tuple>

#include "data/cppsqlite3_exception.h"
#include "data/error_text.h"
#include "data/schema.h"
#include "support/temp_dir.h"
#include "data/number_text.h"
#include "data/change_hub.h"
#include "data/received_amounts.h"
#include "import/import_preview.h"
#include "support/failing_trigger.h"
#include "support/scoped_separators.h"
#include "accounts/account_cache.h"
#include "transactions/journal_fixture.h"

namespace {

// Runs bank-statement rows through the whole import against a test database: duplicates are
// marked, counter-accounts proposed, and the chosen rows then written or refused with a reason.
// The fixture holds the journal and an account cache, and the cache has to be reloaded before the
// import can use accounts added later. Results are read back from the tables as text, or taken
// from the changes the hub announces. The remaining tests check the wording of the summary without
// a database, and the error text when another connection holds the file.
constexpr std::int64_t kBank = 1;
constexpr std::int64_t kCash = 2;
constexpr std::int64_t kGrocer = 3;  // R-
constexpr std::int64_t kSalary = 4;  // R+
constexpr std::int64_t kOtherBank = 5;

// A bank account, cash, an expense and an income account, and a second bank.
class ImportDb : public JournalDb {
 protected:
  void SetUp() override {
    JournalDb::SetUp();
    AddCurrency(1, "Euro", "1.0");
    AddAccount({1, "Banco"});
    AddAccount({2, "Caja"});
    // Only the last two values tell these two accounts apart: 0, 1 makes the expense account (R-)
    // and 1, 0 the income account (R+). The refund and refusal tests depend on that difference.
    AddAccount({3, "Supermercado", 0, 0, 0, 1, 0, 1});
    AddAccount({4, "Sueldo", 0, 0, 0, 1, 1, 0});
    AddAccount({5, "Otro banco"});
    // Must come after the accounts are added, because the cache keeps what it read here. The
    // dollar-bank test reloads it after adding an account; the refusal test deletes one and does
    // not.
    cache.Reload(db);
  }

  // One "ID date from>to amount remark" line per transaction.
  std::string JournalText() {
    // ORDER BY ID fixes the order of the lines, so a test can compare the whole journal with one
    // literal and also notice a row too many.
    std::string text;
    for (CppSQLite3Query q = db.execQuery("SELECT * FROM DUNRO ORDER BY ID"); !q.eof(); q.nextRow())
      text += std::to_string(q.getIntField("ID")) + " " + q.getStringField("ID_DATE") + " " +
              std::to_string(q.getIntField("ACCOUNT_FROM")) + ">" + std::to_string(q.getIntField("ACCOUNT_TO")) +
              " " + AmountLiteralText(q.getFloatField("AMOUNT")) + " " + q.getStringField("OBS") + "\n";
    return text;
  }
  static std::string AmountLiteralText(double value) {
    // Leading blanks are cut so the expected lines need no padding. The literal must hold
    // something else than blanks, since substr throws out_of_range when given npos.
    std::string literal = AmountLiteral(value);
    return literal.substr(literal.find_first_not_of(' '));
  }

  CAccountCache cache;
};

// The amount is in cents as the bank sees it: negative leaves the account, positive arrives. -5430
// therefore stands for a payment that the journal holds as 54.30 from the bank.
StatementRow Row(int line, const char* date, std::int64_t cents, const char* description = "") {
  return {line, date, cents, description, ""};
}

// The undo history and the balances as the import sees them: the changes the hub tells.
struct Observers : ChangeListener {
  // The change is copied because the reference is only lent for the call, while the tests look at
  // it after the import has returned.
  void FileChanged(const FileChange& change) override { changes.push_back(change); }
  std::vector<FileChange> changes;
};

// The kind of every row's mark, with the journal date of the possible ones: "=" same
// day, "~2024-03-05" possible, "-" none.
std::vector<std::string> Kinds(const std::vector<DuplicateMark>& marks) {
  // One entry for each mark in the order given, so position i of the result speaks of row i of the
  // statement.
  std::vector<std::string> kinds;
  for (const DuplicateMark& mark : marks)
    kinds.push_back(mark.kind == DuplicateKind::Same       ? "="
                    : mark.kind == DuplicateKind::Possible ? "~" + mark.journalDate
                                                           : "-");
  return kinds;
}

TEST_F(ImportDb, DuplicatesAreCountedOneForOne) {
  AddTransaction(1, "2024-03-05", 1, 3, "54.30", "MERCADONA");  // out of the bank
  AddTransaction(2, "2024-03-06", 4, 1, "2100.00", "NOMINA");   // into the bank
  AddTransaction(3, "2024-03-06", 4, 1, "2100.00", "NOMINA");
  AddTransaction(4, "2024-03-07", 2, 3, "9.99", "");            // cash, not the bank
  AddTransaction(5, "2024-03-08", 3, 1, "12.00", "devolución"); // into the bank
  // Booked from the bank to the grocer with a negative amount, which for the bank is +7.00. That
  // is why the row of 700 cents in \"a negative transfer\" finds it.
  AddTransaction(6, "2024-03-20", 1, 3, "-7.00", "reembolso");  // a refund: into the bank
  struct Case {
    const char* name;
    std::vector<StatementRow> rows;
    std::vector<std::string> kinds;
  };
  // Matches of the same day are settled first, then the possible ones by distance. In \"the same
  // day wins\" the row of the 6th comes first but gets nothing, as the row of the 5th owns the
  // only payment. In the last case two payments of the 6th meet three rows: the 7th is one day off
  // and takes one, the 8th and the 4th are both two days off, and the earlier row gets what is
  // left.
  const Case cases[] = {
      {"one in the journal, two in the statement",
       {Row(1, "2024-03-05", -5430), Row(2, "2024-03-05", -5430)}, {"=", "-"}},
      {"two in the journal, two in the statement",
       {Row(1, "2024-03-06", 210000), Row(2, "2024-03-06", 210000)}, {"=", "="}},
      {"repeated in the statement alone", {Row(1, "2024-03-09", -100), Row(2, "2024-03-09", -100)}, {"-", "-"}},
      {"other account's transaction", {Row(1, "2024-03-07", -999)}, {"-"}},
      {"the other direction", {Row(1, "2024-03-08", -1200), Row(2, "2024-03-08", 1200)}, {"-", "="}},
      {"a negative transfer", {Row(1, "2024-03-20", 700)}, {"="}},
      {"another amount", {Row(1, "2024-03-05", -5431)}, {"-"}},
      {"booked by the bank three days later", {Row(1, "2024-03-08", -5430)}, {"~2024-03-05"}},
      {"or before", {Row(1, "2024-03-02", -5430)}, {"~2024-03-05"}},
      {"four days is another payment", {Row(1, "2024-03-09", -5430), Row(2, "2024-03-01", -5430)}, {"-", "-"}},
      {"the same day wins over a nearer row", {Row(1, "2024-03-06", -5430), Row(2, "2024-03-05", -5430)},
       {"-", "="}},
      {"one for one, nearest first", {Row(1, "2024-03-08", -5430), Row(2, "2024-03-07", -5430)},
       {"-", "~2024-03-05"}},
      {"each journal payment once",
       {Row(1, "2024-03-08", 210000), Row(2, "2024-03-04", 210000), Row(3, "2024-03-07", 210000)},
       {"~2024-03-06", "-", "~2024-03-06"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case searches the same six transactions afresh, so a payment matched in one case is
    // free again in the next.
    EXPECT_EQ(Kinds(MarkDuplicates(db, c.rows, kBank)), c.kinds);
  }
  // With 0 as the bank nothing is marked, although transaction 1 has this very day and amount.
  EXPECT_EQ(Kinds(MarkDuplicates(db, {Row(1, "2024-03-05", -5430)}, 0)), std::vector<std::string>{"-"});
}

TEST_F(ImportDb, CounterAccountComesFromTheLatestTransactionWithTheDescription) {
  AddTransaction(1, "2024-01-10", 1, 2, "10.00", "MERCADONA");     // older: to cash
  AddTransaction(2, "2024-02-10", 1, 3, "10.00", "Mercadona");     // latest of that text: to the grocer
  AddTransaction(3, "2024-02-01", 4, 1, "2100.00", "NOMINA  MARZO");
  AddTransaction(4, "2024-02-01", 4, 5, "2100.00", "NOMINA MARZO");  // same day, higher ID
  AddTransaction(5, "2024-02-03", 2, 3, "5.00", "PANADERIA");        // not the bank: cash to grocer
  AddTransaction(6, "2024-02-04", 1, 9, "5.00", "CUENTA BORRADA");   // account 9 is gone
  const std::vector<StatementRow> rows = {
      Row(1, "2024-03-05", -5430, "  MERCADONA "),
      Row(2, "2024-03-01", 210000, "Nomina Marzo"),
      Row(3, "2024-03-02", -500, "PANADERIA"),   // leaves the bank: where the money went
      Row(4, "2024-03-02", 500, "PANADERIA"),    // arrives: where it came from
      Row(5, "2024-03-02", -500, "CUENTA BORRADA"),
      Row(6, "2024-03-02", -500, "NUNCA VISTO"),
      Row(7, "2024-03-02", -500, ""),
  };
  // Case and surplus blanks do not count when descriptions are compared, so row 1 matches
  // transactions 1 and 2 and takes the later one, to the grocer. PANADERIA never touched the bank,
  // so the sign picks the side: -500 gives where it went, the grocer, and 500 where it came from,
  // cash. 0 means no proposal, as for account 9, which the cache does not know.
  EXPECT_EQ(ProposeCounterAccounts(db, cache, rows, kBank),
            (std::vector<std::int64_t>{kGrocer, kSalary, kGrocer, kCash, 0, 0, 0}));
  // Without a bank account the other side of each is judged by the sign only.
  EXPECT_EQ(ProposeCounterAccounts(db, cache, {Row(1, "2024-03-05", -5430, "MERCADONA")}, 0),
            std::vector<std::int64_t>{kGrocer});
  // Never the bank account itself.
  EXPECT_EQ(ProposeCounterAccounts(db, cache, {Row(1, "2024-03-01", 210000, "NOMINA MARZO")}, kOtherBank),
            std::vector<std::int64_t>{kSalary});
}

TEST_F(ImportDb, AccentedRemarksOfAWindows1252FileAreFound) {
  // Set before the transaction is added, so that its remark is stored in this encoding and not as
  // UTF-8.
  db.setEncoding(TextEncoding::Windows1252);
  AddTransaction(1, "2024-02-10", 1, 3, "3.50", "Caf\xC3\xA9 del \xC3\xA1ngel");  // stored as single bytes
  // The text has 14 characters and would take 16 bytes in UTF-8, where each of the two accented
  // letters needs two. A length of 14 proves the single-byte form before anything is searched.
  ASSERT_EQ(db.execScalar("SELECT length(CAST(OBS AS BLOB)) FROM DUNRO"), 14);
  // Upper case against a lower-case remark: the accented letters have to be folded too, not only
  // the ASCII ones, or the counter-account would not be found.
  const std::vector<StatementRow> rows = {Row(1, "2024-02-10", -350, "CAF\xC3\x89 DEL \xC3\x81NGEL")};
  const std::vector<ImportCandidate> preview = PreviewImport(db, cache, rows, kBank);
  EXPECT_EQ(preview[0].duplicate.kind, DuplicateKind::Same);
  EXPECT_EQ(preview[0].counterAccount, kGrocer);
}

TEST_F(ImportDb, WritesTickedRowsWithNewIdsInTheDirectionOfTheirSign) {
  AddTransaction(7, "2024-01-01", 4, 1, "100.00", "antes");
  const std::vector<ImportChoice> choices = {
      {Row(2, "2024-03-05", -5430, "MERCADONA"), kGrocer, true, false},
      {Row(3, "2024-03-01", 210000, "NOMINA"), kSalary, true, false},
      {Row(4, "2024-03-02", -100, "ya estaba"), kCash, false, true},
      {Row(5, "2024-03-02", -200, "sin marcar"), kCash, false, false},
      {Row(6, "2024-03-02", -300, "duplicado marcado"), kCash, true, true},
      {Row(7, "2024-03-02", -1, "sin cuenta"), 0, true, false},
  };
  const ImportSummary summary = WriteImport(db, cache, kBank, choices);
  EXPECT_EQ(summary.imported, 3);
  EXPECT_EQ(summary.skippedDuplicates, 1);
  EXPECT_EQ(summary.leftOut, 1);
  ASSERT_EQ(summary.refused.size(), 1u);
  EXPECT_EQ(summary.refused[0].line, 7);
  // The new IDs go on from the highest one, 7, and follow the order of the choices, not of the
  // dates: 8 is 5 March and 9 is 1 March. The refused row uses up no ID.
  EXPECT_EQ(summary.newIds, (std::vector<std::int64_t>{8, 9, 10}));
  EXPECT_EQ(JournalText(),
            "7 2024-01-01 4>1 100.00 antes\n"
            "8 2024-03-05 1>3 54.30 MERCADONA\n"
            "9 2024-03-01 4>1 2100.00 NOMINA\n"
            "10 2024-03-02 1>2 3.00 duplicado marcado\n");
  EXPECT_EQ(ImportSummaryText(summary),
            "3 movimientos importados.\n"
            "1 omitido por estar ya en el diario; 1 fila sin marcar no se importó.\n"
            "1 rechazado: vea los detalles.");
  const ScopedSeparators spanish({",", "."});
  EXPECT_EQ(ImportRefusedLines(summary),
            std::vector<std::string>{"Línea 7, 2024-03-02, -0,01: no tiene contrapartida."});
}

TEST(ImportSummaryTextTest, CountsFollowTheLocalesGrouping) {
  const ScopedSeparators spanish({",", "."});
  ImportSummary summary;
  summary.imported = 8162;
  summary.skippedDuplicates = 1000;
  summary.leftOut = 12345;
  EXPECT_EQ(ImportSummaryText(summary),
            "8.162 movimientos importados.\n"
            "1.000 omitidos por estar ya en el diario; 12.345 filas sin marcar no se importaron.");
  // With nothing left out, the second half of the sentence goes together with its semicolon, and
  // the refusals get a line of their own.
  summary.leftOut = 0;
  summary.refused.assign(1075, {12, "no tiene contrapartida", "2024-03-01", -123456});
  EXPECT_EQ(ImportSummaryText(summary),
            "8.162 movimientos importados.\n1.000 omitidos por estar ya en el diario.\n"
            "1.075 rechazados: vea los detalles.");
  // Every refusal has its own line, however many there are; the list is not shortened.
  EXPECT_EQ(ImportRefusedLines(summary).size(), 1075u);
  EXPECT_EQ(ImportRefusedLines(summary)[0], "Línea 12, 2024-03-01, -1.234,56: no tiene contrapartida.");
}

// A count of nothing is not told: "0 omitidos" beside a clean import reads as
// though something had gone missing.
TEST(ImportSummaryTextTest, TellsOnlyWhatWasLeftOut) {
  const struct {
    int imported, duplicates, possible, leftOut, refused;
    const char* text;
  } cases[] = {
      {2, 0, 0, 0, 0, "2 movimientos importados."},
      {0, 0, 0, 0, 0, "0 movimientos importados."},
      {2, 0, 0, 0, 1, "2 movimientos importados.\n1 rechazado: vea los detalles."},
      {1, 0, 1, 0, 0, "1 movimiento importado.\n1 omitido por ser un posible duplicado."},
      {1, 0, 2, 3, 0, "1 movimiento importado.\n2 omitidos por ser posibles duplicados; 3 filas sin marcar no se importaron."},
      {1, 0, 0, 1, 0, "1 movimiento importado.\n1 fila sin marcar no se importó."},
      {1, 2, 1, 1, 2,
       "1 movimiento importado.\n2 omitidos por estar ya en el diario, 1 por ser un posible duplicado; 1 fila sin "
       "marcar no se importó.\n2 rechazados: vea los detalles."},
  };
  // The count of imported movements is told even when it is 0, unlike the others. In the last case
  // both kinds of duplicate share one \"omitidos\": 2 for being in the journal, then 1 as a
  // possible duplicate, with the plural taken from the first number.
  for (const auto& c : cases) {
    ImportSummary summary;
    summary.imported = c.imported;
    summary.skippedDuplicates = c.duplicates;
    summary.skippedPossible = c.possible;
    summary.leftOut = c.leftOut;
    summary.refused.assign(static_cast<std::size_t>(c.refused), {3, "no tiene contrapartida", "2024-03-01", -100});
    EXPECT_EQ(ImportSummaryText(summary), c.text);
  }
}

// The list columns never group a negative amount; a sentence must, or
// "-1234,56" stands beside "1.234,56" in the same summary.
TEST(ImportSummaryTextTest, RefusedLinesGroupNegativeAmountsAsPositiveOnes) {
  // -99999 has three digits before the decimals, so it must stay \"-999,99\": a minus counted as a
  // digit would put a separator right behind it. An empty grouping separator leaves the digits
  // together, as in \"-1234,56\".
  const struct {
    NumberSeparators separators;
    std::int64_t cents;
    const char* amount;
  } cases[] = {
      {{",", "."}, -123456, "-1.234,56"},   {{",", "."}, 123456, "1.234,56"},
      {{",", "."}, -123456789, "-1.234.567,89"}, {{",", "."}, -99999, "-999,99"},
      {{",", "."}, -1, "-0,01"},            {{".", ","}, -123456, "-1,234.56"},
      {{",", ""}, -123456, "-1234,56"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    const ScopedSeparators separators(c.separators);
    ImportSummary summary;
    summary.refused.push_back({3, "no tiene contrapartida", "2024-03-01", c.cents});
    EXPECT_EQ(ImportRefusedLines(summary)[0],
              std::string("Línea 3, 2024-03-01, ") + c.amount + ": no tiene contrapartida.");
  }
}

TEST_F(ImportDb, RowsTheRulesForbidAreRefusedWithTheirReason) {
  db.execDML("DELETE FROM ACCOUNTS WHERE ID = 2");  // the cache still has it
  struct Case {
    const char* name;
    std::int64_t bank;
    ImportChoice choice;
    std::optional<std::string> reason;
  };
  // A movement is turned into a refund according to the counter-account: 100 cents arriving from
  // the grocer pass as -1.00 from the bank to the grocer. When the expense account itself plays
  // the bank, and cash is the counter-account, nothing is turned and the transfer rule refuses it.
  // Those last two cases still name «Caja», deleted from the table, because the cache knows it.
  const Case cases[] = {
      {"fine", kBank, {Row(1, "2024-03-05", -100, "x"), kGrocer}, std::nullopt},
      {"no counter-account", kBank, {Row(1, "2024-03-05", -100), 0}, "no tiene contrapartida"},
      {"the bank itself", kBank, {Row(1, "2024-03-05", -100), kBank}, "la contrapartida es la misma cuenta del banco"},
      {"unknown counter-account", kBank, {Row(1, "2024-03-05", -100), 42}, "la contrapartida ya no existe"},
      {"unknown bank", 42, {Row(1, "2024-03-05", -100), kGrocer}, "la cuenta del banco ya no existe"},
      {"no bank", 0, {Row(1, "2024-03-05", -100), kGrocer}, "falta elegir la cuenta del banco"},
      {"zero", kBank, {Row(1, "2024-03-05", 0), kGrocer}, "el monto es cero"},
      {"a refund from an expense", kBank, {Row(1, "2024-03-05", 100), kGrocer}, std::nullopt},
      {"income given back", kBank, {Row(1, "2024-03-05", -100), kSalary}, std::nullopt},
      {"money from an expense as the bank", kGrocer, {Row(1, "2024-03-05", -100), kCash},
       "la cuenta de origen no puede ser R- (de «Supermercado» a «Caja»)"},
      {"money to an income as the bank", kSalary, {Row(1, "2024-03-05", 100), kCash},
       "la cuenta de destino no puede ser R+ (de «Caja» a «Sueldo»)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ImportRefusal(db, cache, c.bank, c.choice), c.reason);
  }
  db.setEncoding(TextEncoding::Windows1252);
  // The cup sign at the end has no place in Windows-1252, whereas the é before it has one. The
  // next check drops the sign and keeps the é, so it is the encoding that decides and not merely a
  // letter outside ASCII.
  EXPECT_EQ(ImportRefusal(db, cache, kBank, {Row(1, "2024-03-05", -100, "caf\xC3\xA9 \xE2\x98\x95"), kGrocer}),
            "la descripción tiene caracteres que este archivo de datos no puede guardar");
  EXPECT_EQ(ImportRefusal(db, cache, kBank, {Row(1, "2024-03-05", -100, "caf\xC3\xA9"), kGrocer}), std::nullopt);
}

// Refunds are written as the editor books them: a negative amount from the
// bank to the expense, or from the income to the bank, so both balances move
// the right way and the transfer rules hold.
TEST_F(ImportDb, RefundsAreNegativeTransfers) {
  // The flags are left out here, and such rows are written all the same: a choice is ticked unless
  // it says otherwise.
  const std::vector<ImportChoice> choices = {
      {Row(1, "2024-03-05", 1250, "DEVOLUCION MERCADONA"), kGrocer},
      {Row(2, "2024-03-06", -30000, "REGULARIZACION NOMINA"), kSalary},
      {Row(3, "2024-03-07", -999, "MERCADONA"), kGrocer},
      {Row(4, "2024-03-08", 210000, "NOMINA"), kSalary},
  };
  // In order: from, to, cents, refund. Row 1 brings 1250 cents from an expense, which would be
  // 3>1; it becomes 1>3 with -1250. Row 2 mirrors it: -30000 towards an income becomes 4>1 with
  // -30000. The other two already run the natural way and keep a positive amount.
  const ImportMove expected[] = {
      {kBank, kGrocer, -1250, true}, {kSalary, kBank, -30000, true}, {kBank, kGrocer, 999, false},
      {kSalary, kBank, 210000, false}};
  for (size_t i = 0; i < choices.size(); ++i) {
    SCOPED_TRACE(i);
    const ImportMove move = MoveOf(cache, kBank, choices[i]);
    // The ties compare all four members at once without needing an operator== for the struct.
    EXPECT_EQ(std::tie(move.from, move.to, move.cents, move.refund),
              std::tie(expected[i].from, expected[i].to, expected[i].cents, expected[i].refund));
  }
  const ImportSummary summary = WriteImport(db, cache, kBank, choices);
  EXPECT_TRUE(summary.refused.empty());
  EXPECT_EQ(JournalText(),
            "1 2024-03-05 1>3 -12.50 DEVOLUCION MERCADONA\n"
            "2 2024-03-06 4>1 -300.00 REGULARIZACION NOMINA\n"
            "3 2024-03-07 1>3 9.99 MERCADONA\n"
            "4 2024-03-08 4>1 2100.00 NOMINA\n");
  // The refund is in the journal now: the same statement finds it again.
  EXPECT_EQ(Kinds(MarkDuplicates(db, {choices[0].row, choices[1].row}, kBank)), (std::vector<std::string>{"=", "="}));
}

TEST_F(ImportDb, AFailingWriteLeavesTheJournalAsItWas) {
  AddTransaction(1, "2024-01-01", 4, 1, "100.00", "antes");
  // The third insert fails when two rows are already in. ABORT undoes only its own statement and
  // leaves the transaction open, so the first two vanish only if the import rolls back as a whole.
  AddFailingTrigger(db, "CREATE TEMP TRIGGER fail BEFORE INSERT ON DUNRO WHEN NEW.OBS = 'tercero' "
                    "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
  const std::vector<ImportChoice> choices = {
      {Row(1, "2024-03-05", -100, "primero"), kGrocer},
      {Row(2, "2024-03-05", -200, "segundo"), kGrocer},
      {Row(3, "2024-03-05", -300, "tercero"), kGrocer},
  };
  // Declared before the subscription, so it is destroyed after it and the hub is never left with a
  // listener that is gone.
  Observers observers;
  const ChangeSubscription listening(db.hub(), observers);
  EXPECT_THROW(WriteImport(db, cache, kBank, choices), CppSQLite3Exception);
  EXPECT_EQ(JournalText(), "1 2024-01-01 4>1 100.00 antes\n");
  EXPECT_TRUE(observers.changes.empty());
  // A transaction left open would take in whatever is written next.
  EXPECT_FALSE(db.inTransaction());
}

// The statement shows every movement it brings: each is cleared for the bank
// account, and for the counter-account nothing is said.
TEST_F(ImportDb, ImportedMovementsAreClearedForTheBankAccount) {
  WriteImport(db, cache, kBank,
              {{Row(1, "2024-03-05", -100, "uno"), kGrocer, true, false},
               {Row(2, "2024-03-06", 200, "dos"), kSalary, true, false}});
  // Each entry reads ID:account=state. A state written for the counter-account as well would show
  // up as an extra entry, such as one beginning with 1:3.
  std::string states;
  for (CppSQLite3Query q = db.execQuery("SELECT ID, ACCOUNT, STATE FROM DUNRO_STATE ORDER BY ID"); !q.eof();
       q.nextRow())
    states += std::to_string(q.getIntField(0)) + ":" + std::to_string(q.getIntField(1)) + "=" +
              std::to_string(q.getIntField(2)) + " ";
  EXPECT_EQ(states, "1:1=1 2:1=1 ");
}

TEST_F(ImportDb, AnImportIsOneChangeForUndoAndOneNoticeForTheBalances) {
  Observers observers;
  const ChangeSubscription listening(db.hub(), observers);
  const std::vector<ImportChoice> choices = {
      {Row(1, "2024-03-05", -100, "uno"), kGrocer},
      {Row(2, "2024-03-06", 200, "dos"), kSalary},
      {Row(3, "2024-03-07", -300, "sin cuenta"), 0},
  };
  WriteImport(db, cache, kBank, choices);
  ASSERT_EQ(observers.changes.size(), 1u);
  // The label counts what was written: the third row has no counter-account, is refused, and does
  // not raise the number to 3.
  EXPECT_EQ(observers.changes[0].label, "la importación de 2 movimientos");
  // The two transactions and their states for the bank.
  ASSERT_EQ(observers.changes[0].rows.size(), 4u);
  EXPECT_EQ(observers.changes[0].Ids(Table::Dunro).size(), 2u);
  // No state before and one after means a row that was inserted, which undo takes back by deleting
  // it.
  for (const RowState& row : observers.changes[0].rows) {
    EXPECT_FALSE(row.before.has_value());
    EXPECT_TRUE(row.after.has_value());
  }
  EXPECT_EQ(observers.changes[0].origin, ChangeOrigin::Write);

  // Nothing written: nothing recorded, nobody told.
  WriteImport(db, cache, kBank, {{Row(1, "2024-03-05", -100, "x"), 0}});
  EXPECT_EQ(observers.changes.size(), 1u);
}

}  // namespace

namespace {

// The statement tells what moved in the bank's currency: money coming into a
// dollar bank from euro accounts arrived as that amount and left them as its
// worth at today's factors; money leaving the bank is in its own currency.
TEST_F(ImportDb, ABankInAnotherCurrencyKeepsWhatArrived) {
  AddCurrency(2, "Dolar", "0.92");
  AddAccount({6, "Cuenta USD", 0, 0, 0, 2, 0, 0});
  // The cache was filled in SetUp, before account 6 existed; without this reload the import would
  // not know the dollar bank.
  cache.Reload(db);
  const std::vector<ImportChoice> choices = {
      {Row(2, "2024-03-01", 10870, "TRANSFER"), kCash, true, false},
      {Row(3, "2024-03-02", -2000, "HOTEL"), kGrocer, true, false},
      {Row(4, "2024-03-03", 92000, "NOMINA"), kSalary, true, false},
  };
  const ImportSummary summary = WriteImport(db, cache, 6, choices);
  ASSERT_EQ(summary.imported, 3) << ImportSummaryText(summary);
  EXPECT_EQ(JournalText(),
            "1 2024-03-01 2>6 100.00 TRANSFER\n"  // 108.70 dollars at 0.92
            "2 2024-03-02 6>3 20.00 HOTEL\n"
            "3 2024-03-03 4>6 846.40 NOMINA\n");
  // Kept by transaction ID, in the bank's currency: 920.00 dollars arrived, while the journal
  // holds 920.00 x 0.92 = 846.40. Transaction 2 left the bank, so its 20.00 is already in dollars
  // and needs no second amount.
  EXPECT_EQ(ReadReceivedAmounts(db), (std::vector<ReceivedAmount>{{1, 108.7}, {3, 920.0}}));
  // A bank in the counter-account's currency keeps none.
  WriteImport(db, cache, kBank, {{Row(5, "2024-03-04", 500, "otro"), kCash, true, false}});
  EXPECT_EQ(ReadReceivedAmounts(db).size(), 2u);
}

// Another program holding the file: the preview only read, so the message says
// the data could not be read, not that nothing was saved.
TEST(ImportPreviewFileTest, ABusyFileIsAReadThatFailedNotASaveThatFailed) {
  // Declared first and so destroyed last, when both connections to the file inside it are closed.
  TempDir dir;
  CppSQLite3DB db, other;
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (0, 1, 'Banco', 0)");
  CAccountCache cache;
  // Has to happen before the other connection takes its lock, or this read would already fail.
  cache.Reload(db);
  other.open(dir.file("Dunro.db"));
  other.execDML("BEGIN EXCLUSIVE");
  // No waiting for the lock: SQLite reports the file as busy at once.
  db.setBusyTimeout(0);
  try {
    PreviewImport(db, cache, {Row(1, "2024-03-05", -100, "uno")}, 1);
    // Without this the test would pass when nothing is thrown, since the checks stand in the
    // handler.
    ADD_FAILURE() << "nothing thrown";
  } catch (const CppSQLite3Exception& error) {
    const std::string text = DatabaseErrorText(error).sentence;
    EXPECT_NE(text.find("No se han podido leer los datos"), std::string::npos) << text;
    EXPECT_EQ(text.find("No se ha guardado nada"), std::string::npos) << text;
  }
  other.execDML("ROLLBACK");
}

}  // namespace
