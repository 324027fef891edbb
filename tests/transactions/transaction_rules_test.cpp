// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "res/string_table.h"
#include "transactions/transaction_rules.h"

namespace {

// Two accounts of each kind: Caja and Banco are normal, Sueldo and Bono R+, Comida and Luz R-. A
// test can therefore pair a kind with itself without also breaking the rule against using one
// account twice.
class TransactionRulesTest : public JournalDb {
 protected:
  void SetUp() override {
    JournalDb::SetUp();
    AddCurrency(1, "Peso", "1");
    AddAccount({.id = 1, .name = "Caja"});
    AddAccount({.id = 2, .name = "Banco"});
    AddAccount({.id = 3, .name = "Sueldo", .rplus = 1});
    AddAccount({.id = 4, .name = "Bono", .rplus = 1});
    AddAccount({.id = 5, .name = "Comida", .rminus = 1});
    AddAccount({.id = 6, .name = "Luz", .rminus = 1});
    AddAccount({.id = 7, .name = "Ambos", .rplus = 1, .rminus = 1});  // R- wins
    // Differs from account 1 only in case. A form from "Caja" to "caja" must pass, so names are
    // compared exactly.
    AddAccount({.id = 8, .name = "caja"});
    // The statement sets only ID and NAME, leaving the mark columns out instead of giving them 0
    // or 1.
    db.execDML("INSERT INTO ACCOUNTS (ID, NAME) VALUES (9, 'Nulo')");  // NULL marks: normal
  }
  // Everything except the two accounts is valid here, so a refusal can only come from them. The
  // last two fields are the received text and its number: both empty passes, while a text without
  // a number, such as "1.0.8", is refused.
  static TransactionForm Form(const char* from, const char* to) {
    return {"05/03/2007", "10,00", 10.0, from, to, "", "", std::nullopt};
  }
};

// A message above 0 is also a string table ID, and its text is compared too; for the others only
// the number and focus are. The focus is not looked at when message is 0.
struct RuleCase {
  const char* label;
  TransactionForm form;
  int message;  // 0: passes
  FormField focus;
};

// Several rows break more than one rule to pin down which is reported. The date comes first, then
// the amount, the source, the destination and the received amount: a form with everything empty is
// refused for its date alone.
TEST_F(TransactionRulesTest, EachRuleGivesItsMessageAndFocusInOrder) {
  // Amounts are given as text and as number. 0.004 counts as zero with either sign while 0.005
  // passes, so the limit lies at half a cent.
  const RuleCase cases[] = {
      {"valid", Form("Caja", "Banco"), 0, FormField::None},
      {"incomplete date", {"05/03/200", "10", 10, "Caja", "Caja", "", "", std::nullopt}, ids::kDateInvalid, FormField::Date},
      {"empty date, empty all", {"", "", 0, "", "", "", "", std::nullopt}, ids::kDateInvalid, FormField::Date},
      {"empty amount", {"05/03/2007", "", 0, "", "", "", "", std::nullopt}, ids::kAmountMissing, FormField::Amount},
      {"0.004 is zero", {"05/03/2007", "0,004", 0.004, "Caja", "Banco", "", "", std::nullopt}, ids::kAmountZero, FormField::Amount},
      {"-0.004 is zero", {"05/03/2007", "-0,004", -0.004, "Caja", "Banco", "", "", std::nullopt}, ids::kAmountZero, FormField::Amount},
      {"0.005 is not zero", {"05/03/2007", "0,005", 0.005, "Caja", "Banco", "", "", std::nullopt}, 0, FormField::None},
      {"0.01", {"05/03/2007", "0,01", 0.01, "Caja", "Banco", "", "", std::nullopt}, 0, FormField::None},
      {"negative amount", {"05/03/2007", "-5", -5, "Caja", "Banco", "", "", std::nullopt}, 0, FormField::None},
      {"no source", Form("", "Caja"), ids::kFromAccountMissing, FormField::From},
      {"no destination", Form("Caja", ""), ids::kToAccountMissing, FormField::To},
      {"source gone", Form("Borrada", ""), kAccountGoneMessage, FormField::From},
      {"destination gone", Form("Caja", "Borrada"), kAccountGoneMessage, FormField::To},
      {"same normal account", Form("Caja", "Caja"), ids::kSameAccount, FormField::To},
      {"case differs: different accounts", Form("Caja", "caja"), 0, FormField::None},
      {"same R- account: 182 before 170", Form("Comida", "Comida"), ids::kFromCannotBeRMinus, FormField::From},
      {"same R+ account: 183 before 170", Form("Sueldo", "Sueldo"), ids::kToMustBeNormal, FormField::To},
      {"R+ and R- marks: R-", Form("Ambos", "Caja"), ids::kFromCannotBeRMinus, FormField::From},
      {"NULL marks: normal", Form("Nulo", "Caja"), 0, FormField::None},
      {"date with another separator", {"05-03-2007", "1", 1, "Caja", "Banco", "", "", std::nullopt}, 0, FormField::None},
      // The field lets such dates stand, marked; the rule must not store them.
      {"a whole date that is no day", {"31/04/2007", "1", 1, "Caja", "Banco", "", "", std::nullopt}, ids::kDateInvalid, FormField::Date},
      {"a day of one digit", {"5/03/2007", "1", 1, "Caja", "Banco", "", "", std::nullopt}, ids::kDateInvalid, FormField::Date},
      // What arrived, where the two accounts' currencies differ.
      {"received", {"05/03/2007", "10", 10, "Caja", "Banco", "", "10,87", 10.87}, 0, FormField::None},
      {"received negative with a negative amount", {"05/03/2007", "-10", -10, "Caja", "Banco", "", "-10,87", -10.87},
       0, FormField::None},
      {"received no number", {"05/03/2007", "10", 10, "Caja", "Banco", "", "1.0.8", std::nullopt},
       kReceivedRefusedMessage, FormField::Received},
      {"received zero", {"05/03/2007", "10", 10, "Caja", "Banco", "", "0,004", 0.004}, kReceivedRefusedMessage,
       FormField::Received},
      {"received against the amount's sign", {"05/03/2007", "10", 10, "Caja", "Banco", "", "-10,87", -10.87},
       kReceivedRefusedMessage, FormField::Received},
      {"received checked after the accounts", {"05/03/2007", "10", 10, "Caja", "", "", "1.0.8", std::nullopt},
       ids::kToAccountMissing, FormField::To},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Refusal> refusal = ValidateTransaction(db, c.form);
    if (c.message == 0) {
      // The streamed text is evaluated only when the expectation fails, which is when a refusal
      // exists to read it from.
      EXPECT_FALSE(refusal.has_value()) << refusal->text;
      continue;
    }
    // An assertion, not an expectation, because the lines below dereference the refusal.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->messageId, c.message);
    EXPECT_EQ(refusal->focus, c.focus);
    if (c.message > 0) {
      // A refused date goes on to say how to write one.
      EXPECT_EQ(refusal->text.substr(0, LoadString(c.message).size()), LoadString(c.message));
      // These two texts run on past the table's string, so only their start is compared above.
      if (c.message != ids::kDateInvalid && c.message != ids::kFromCannotBeRMinus) {
        EXPECT_EQ(refusal->text, LoadString(c.message));
      }
    }
  }
}

// The R- rule stays, and says how a refund is booked instead.
TEST_F(TransactionRulesTest, AnRMinusSourceIsRefusedWithHowToBookARefund) {
  // Banco is normal, so the advice can name both accounts with their roles swapped: Banco to
  // Comida is a pair the rules accept.
  const std::optional<Refusal> toBank = ValidateTransaction(db, Form("Comida", "Banco"));
  ASSERT_TRUE(toBank.has_value());
  EXPECT_EQ(toBank->messageId, ids::kFromCannotBeRMinus);
  EXPECT_EQ(toBank->text,
            "La cuenta de origen no puede ser R-. Si es una devolución de «Comida», anótela con un monto negativo "
            "desde «Banco» hacia «Comida».");
  // With an R+ destination the swapped pair, Sueldo to Comida, would itself be refused, so the
  // advice names no accounts.
  const std::optional<Refusal> toIncome = ValidateTransaction(db, Form("Comida", "Sueldo"));
  ASSERT_TRUE(toIncome.has_value());
  EXPECT_EQ(toIncome->text,
            "La cuenta de origen no puede ser R-. Una devolución se anota con un monto negativo desde la cuenta que la "
            "recibe (el banco o la caja) hacia la de gasto.");
}

TEST_F(TransactionRulesTest, RPlusRMinusPairs) {
  // Rows: source normal, R+, R-; columns: destination normal, R+, R-.
  const char* sources[] = {"Caja", "Sueldo", "Comida"};
  const char* destinations[] = {"Banco", "Bono", "Luz"};
  // A normal source takes any destination but R+, an R+ source only a normal one, and an R- source
  // none. Sueldo to Luz, row 1 and column 2, gives kToMustBeNormal.
  const int expected[3][3] = {
      {0, ids::kToCannotBeRPlus, 0},
      {0, ids::kToMustBeNormal, ids::kToMustBeNormal},
      {ids::kFromCannotBeRMinus, ids::kFromCannotBeRMinus, ids::kFromCannotBeRMinus},
  };
  for (int s = 0; s < 3; ++s) {
    for (int d = 0; d < 3; ++d) {
      SCOPED_TRACE(std::string(sources[s]) + " -> " + destinations[d]);
      const auto refusal = ValidateTransaction(db, Form(sources[s], destinations[d]));
      EXPECT_EQ(refusal ? refusal->messageId : 0, expected[s][d]);
      if (refusal) {
        // Only the R- source message points at the source field; the other two concern the
        // destination.
        EXPECT_EQ(refusal->focus, expected[s][d] == ids::kFromCannotBeRMinus ? FormField::From : FormField::To);
      }
    }
  }
}

TEST_F(TransactionRulesTest, AccountGoneNamesTheAccount) {
  // The name holds an apostrophe, which delimits strings in SQL, and double quotes, which the
  // message also puts around it. It must come through both unchanged.
  const auto refusal = ValidateTransaction(db, Form("Caja", "O'Hara \"vieja\""));
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->text, "La cuenta \"O'Hara \"vieja\"\" ya no existe");
}

}  // namespace
