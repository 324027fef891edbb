// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "accounts/account_cache.h"
#include "data/change_hub.h"
#include "data/cppsqlite3_db.h"
#include "data/number_text.h"
#include "data/received_amounts.h"
#include "data/stale_row.h"
#include "planning/dunro_scheduled_sql.h"
#include "picker/ui/combo_tree.h"
#include "picker/ui/tree_combo_box.h"
#include "planning/planning_book.h"
#include "planning/scheduled_store.h"
#include "planning/scheduled_table.h"
#include "planning/ui/dlg_due_scheduled.h"
#include "planning/ui/dlg_occurrence_edit.h"
#include "planning/ui/dlg_scheduled_edit.h"
#include "planning/ui/dlg_scheduled_list.h"
#include "support/ui/recording_prompt.h"
#include "support/ui/scoped_locale.h"
#include "support/ui/type_text.h"
#include "undo/undo_history.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/date_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/qt_text.h"

namespace {

// Banco and Caja in euros, Cuenta USD in dollars (1 USD = 0,92 EUR), Cuenta
// JPY in yen (1 JPY = 0,0061 EUR); amounts typed as a Spanish user types them.
class ScheduledEditTest : public ::testing::Test {
 protected:
  // Banco is account 2, Cuenta USD 4, Caja 5 and Cuenta JPY 6. The tests below use these numbers
  // directly in templates and occurrences, so renumbering an account here breaks them. The two
  // transfer pairs that matter are 2 to 4, across currencies, and 2 to 5, within the euro.
  void SetUp() override {
    OpenPlanningBook(db, {
        "INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 0.92), (3, 'Yen', 'JPY', 0, 0.0061)",
        "INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES"
        " (0, 2, 'Banco', 1, 0, 0), (0, 4, 'Cuenta USD', 2, 0, 0), (0, 5, 'Caja', 1, 0, 0),"
        " (0, 6, 'Cuenta JPY', 3, 0, 0)"});
  }

  // A new template's editor, shown so that a refusal can move the focus.
  std::unique_ptr<CDlgScheduledEdit> OpenNew(const ScheduledForm& form = Today()) {
    // Id 0 marks a template not stored yet; StoredId() is still 0 after a refused save. Tests that
    // edit an existing template build the dialog themselves with the id that StoreScheduled gave.
    auto editor = std::make_unique<CDlgScheduledEdit>(db, form, 0, nullptr);
    // Without show(), isVisible() would be false for each field whatever the accounts, and the
    // checks on the received row would mean nothing.
    editor->show();
    return editor;
  }

  // Fills in just the date, in the day/month/year form the editor takes as text. It is the same
  // day as the 2027-01-15 used as the limit for the due list, so a template saved from this form
  // has one occurrence to register.
  static ScheduledForm Today() {
    ScheduledForm form;
    form.transaction.date = "15/01/2027";
    return form;
  }

  // Picks an account as a user does: opens the drop-down, makes the entry current and commits it.
  // The search is recursive, so an account nested in a folder would be found too, and exact. A
  // name with no match or several fails the assertion, which leaves this helper but not the test
  // that called it.
  static void Choose(CTreeComboBox* picker, const char* name) {
    picker->ToggleDropDown();
    const QList<QTreeWidgetItem*> items =
        picker->Tree()->findItems(FromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << name;
    picker->Tree()->setCurrentItem(items.front());
    picker->CommitSelection();
  }

  // Replaces the whole text of the field. The clear() matters because the field may already hold a
  // proposal, and the new keys would be added to it. An empty text leaves the field cleared, which
  // is how the case without an amount is made.
  static void Type(CAmountField* field, const char* text) {
    field->setFocus();
    field->clear();
    TypeText(field, FromUtf8(text));
  }

  // Declared first, so the Spanish locale is in force before the database, the prompt and any
  // dialog exist, and is given up last. Without it "1.234,56" would not be read as 1234.56.
  const ScopedLocale spanish{"es_ES.UTF-8"};
  CppSQLite3DB db;
  // Collects in told the messages a dialog would show the user. An empty list after accept()
  // therefore means that nothing was refused, and the tests print its content when that fails.
  RecordingPrompt prompt;
};

// The row shows only between two currencies, with both abbreviations, and
// follows the amount and the accounts at today's factors.
TEST_F(ScheduledEditTest, TheReceivedRowIsProposedBetweenTwoCurrenciesOnly) {
  struct Case {
    const char* from;
    const char* to;
    const char* amount;
    bool shown;
    std::optional<double> proposed;  // none: left empty
    const char* fromAbr;
  };
  // Conversion goes through the factors: amount times the factor of the origin, divided by that of
  // the destination, rounded to cents. So 100 USD give 100 * 0,92 = 92 EUR, and -50 EUR give -50 /
  // 0,92 = -54,35 USD with the sign kept. Half a yen gives 0,5 * 0,0061 = 0,00305 EUR, which
  // rounds to zero, so the row shows but stays empty.
  const Case cases[] = {
      {"Banco", "Caja", "1.234,56", false, std::nullopt, "EUR"},
      {"Banco", "Cuenta USD", "1.234,56", true, 1341.91, "EUR"},  // 1.234,56 / 0,92
      {"Cuenta USD", "Banco", "100", true, 92.0, "USD"},
      {"Banco", "Cuenta USD", "-50", true, -54.35, "EUR"},
      // Less than a cent of the destination's currency is no amount to keep.
      {"Cuenta JPY", "Banco", "0,5", true, std::nullopt, "JPY"},
      {"Banco", "Cuenta USD", "", true, std::nullopt, "EUR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " → " + c.to + " " + c.amount);
    // A new editor for each case, so that no proposal or account of the case before is left in it.
    const auto editor = OpenNew();
    Choose(editor->FromPicker(), c.from);
    Choose(editor->ToPicker(), c.to);
    Type(editor->AmountField(), c.amount);
    EXPECT_EQ(editor->ReceivedField()->isVisible(), c.shown);
    EXPECT_EQ(editor->FromAbrLabel()->text(), FromUtf8(c.fromAbr));
    // The comparison is exact on purpose: the field has to hold the rounded 1341.91, not 1341.913
    // and further decimals. An empty field compares equal to nullopt.
    EXPECT_EQ(editor->ReceivedField()->Value(), c.proposed);
    if (c.shown) {
      EXPECT_TRUE(editor->ToAbrLabel()->isVisible());
      EXPECT_FALSE(editor->ToAbrLabel()->text().isEmpty());
    }
  }
}

// What the user types instead is kept, until the amount or an account changes
// and today's worth is proposed again; hidden, nothing is kept.
TEST_F(ScheduledEditTest, TheUsersReceivedAmountIsStoredAndReachesTheRegisteredTransaction) {
  // The first half follows one typed amount from the editor to the stored template, the due list
  // and the registered transaction. The second half checks the two events that discard such an
  // amount: a new amount and a new account.
  const auto editor = OpenNew();
  Choose(editor->FromPicker(), "Banco");
  Choose(editor->ToPicker(), "Cuenta USD");
  Type(editor->AmountField(), "1.234,56");
  Type(editor->ReceivedField(), "1.350,00");
  Choose(editor->ToPicker(), "Cuenta USD");  // chosen again: no change
  // Had the second choice of the same account counted as a change, the proposal of 1341.91 would
  // stand here again.
  EXPECT_EQ(editor->ReceivedField()->Value(), 1350.0);
  editor->accept();
  // Checked before the stored rows, so that a refused save fails with its message and not just
  // with a wrong count.
  ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  ASSERT_EQ(ReadScheduled(db).size(), 1u);
  EXPECT_EQ(ReadScheduled(db)[0].amount, 1234.56);
  EXPECT_EQ(ReadScheduled(db)[0].amountTo, 1350.0);

  // Registered from the due list, the transaction keeps what arrived.
  CAccountCache accounts;
  // The due list takes its occurrences from PlannedUntil, which needs the accounts loaded from
  // this database.
  accounts.Reload(db);
  CDlgDueScheduled due(db, PlannedUntil(ReadScheduled(db), accounts, *CalendarDay::FromStored("2027-01-15")),
                       nullptr);
  // The template falls on the last day asked for, so this also shows that the limit day itself is
  // included.
  ASSERT_EQ(due.Pending().size(), 1u);
  due.OnRegisterAll();
  // Asserted because the next line reads the id without a condition, which names the right
  // transaction just while there is a single one.
  ASSERT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO"), 1);
  EXPECT_EQ(ReadReceivedAmount(db, db.execScalar("SELECT ID FROM DUNRO")), 1350.0);

  const auto other = OpenNew();
  Choose(other->FromPicker(), "Banco");
  Choose(other->ToPicker(), "Cuenta USD");
  Type(other->AmountField(), "100");
  Type(other->ReceivedField(), "110");
  // 100 EUR had proposed 108,70 and the user put 110 in its place. The new amount discards the 110
  // and proposes 92 / 0,92 = 100.
  Type(other->AmountField(), "92");
  EXPECT_EQ(other->ReceivedField()->Value(), 100.0);
  // Typed again so that there is an amount of the user's to lose when the destination becomes a
  // euro account.
  Type(other->ReceivedField(), "110");
  Choose(other->ToPicker(), "Caja");
  EXPECT_FALSE(other->ReceivedField()->isVisible());
  other->accept();
  ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  ASSERT_EQ(ReadScheduled(db).size(), 2u);
  // The hidden field must not leak its 110 into the template. The second template stored is
  // expected at index 1, after the one from the first half.
  EXPECT_EQ(ReadScheduled(db)[1].amountTo, std::nullopt);
}

// Refused with the message of the transaction editor and the focus on the
// field; nothing stored.
TEST_F(ScheduledEditTest, AReceivedAmountThatCannotHaveArrivedIsRefused) {
  struct Case {
    const char* amount;
    const char* received;
    const char* message;
  };
  // In the Spanish locale the point groups thousands and the comma marks decimals, so "12.50" is
  // refused as text instead of being taken for 12,5 or 1250. The sign rule is tried in both
  // directions, since a negative amount is valid as long as the received one is negative too. The
  // messages are compared by their beginning.
  const Case cases[] = {
      {"100", "12.50", "El importe recibido «12.50» no es un número"},
      {"100", "0", "El importe recibido no puede ser cero"},
      {"100", "-108,70", "El importe recibido y el monto tienen que tener el mismo signo."},
      {"-100", "108,70", "El importe recibido y el monto tienen que tener el mismo signo."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.received);
    // The prompt lives as long as the test, and each round expects exactly one message.
    prompt.told.clear();
    const auto editor = OpenNew();
    Choose(editor->FromPicker(), "Banco");
    Choose(editor->ToPicker(), "Cuenta USD");
    Type(editor->AmountField(), c.amount);
    Type(editor->ReceivedField(), c.received);
    // The focus is moved away first. It would otherwise still be on the received field from
    // typing, and the check below would pass even if the refusal did not move it.
    editor->RemarkField()->setFocus();
    editor->accept();
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told.front().startsWith(FromUtf8(c.message))) << ToUtf8(prompt.told.front());
    EXPECT_EQ(editor->focusWidget(), editor->ReceivedField());
    EXPECT_EQ(editor->StoredId(), 0);
    EXPECT_TRUE(ReadScheduled(db).empty());
  }
}

// A kept received amount is shown as kept, not proposed again; a change of
// account that makes it pointless drops it, and undo brings it back.
TEST_F(ScheduledEditTest, EditingAKeptTemplateShowsItsReceivedAmountAndTheSaveIsUndone) {
  // The history must outlive the subscription that refers to it, which the order of these two
  // declarations gives. Changes reach it through the hub of the database, so both have to exist
  // before the first save that is to be undone.
  UndoHistory history;
  ChangeSubscription listening{db.hub(), history};
  ScheduledTemplate salary;
  salary.from = 2;
  salary.to = 4;
  // 1000 EUR would be proposed today as 1000 / 0,92 = 1086,96 USD. The kept 1100 differs from it,
  // so the checks can tell a kept amount from a new proposal.
  salary.amount = 1000;
  salary.amountTo = 1100;
  salary.next = CalendarDay::FromStored("2027-02-01");
  const std::int64_t id = StoreScheduled(db, salary);

  {
    CDlgScheduledEdit editor(db, FormOfTemplate(db, ReadScheduled(db)[0]), id, nullptr);
    // This editor is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the field would appear if the dialog were shown.
    EXPECT_TRUE(editor.ReceivedField()->isVisibleTo(&editor));
    EXPECT_EQ(editor.ReceivedField()->Value(), 1100.0);
    // Saving without touching anything must not replace the kept amount with today's worth.
    editor.accept();
    EXPECT_EQ(ReadScheduled(db)[0].amountTo, 1100.0);
  }
  {
    // A second editor starts from the template as the first one left it, since each save is
    // checked against the row the editor was opened with.
    CDlgScheduledEdit editor(db, FormOfTemplate(db, ReadScheduled(db)[0]), id, nullptr);
    Choose(editor.ToPicker(), "Caja");
    EXPECT_FALSE(editor.ReceivedField()->isVisibleTo(&editor));
    editor.accept();
    ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
    EXPECT_EQ(ReadScheduled(db)[0].to, 5);
    EXPECT_EQ(ReadScheduled(db)[0].amountTo, std::nullopt);
  }
  // One undo has to restore the destination and the received amount together. If they took a step
  // each, one of the two checks below would fail.
  ASSERT_EQ(history.Undo(db).result, UndoOutcome::Result::Done);
  EXPECT_EQ(ReadScheduled(db)[0].to, 4);
  EXPECT_EQ(ReadScheduled(db)[0].amountTo, 1100.0);

  // Made from a transaction ("Programar…"), what arrived there is what shows.
  ScheduledForm fromTransaction = Today();
  // A transaction form names its accounts, where a template has their ids. The proposal for 100
  // EUR would be 108,70, so finding 105 shows that opening the editor did not recalculate it.
  fromTransaction.transaction.from = "Banco";
  fromTransaction.transaction.to = "Cuenta USD";
  fromTransaction.transaction.amountText = "100";
  fromTransaction.transaction.amount = 100;
  fromTransaction.transaction.received = 105;
  fromTransaction.transaction.receivedText = "105";
  const auto editor = OpenNew(fromTransaction);
  EXPECT_EQ(editor->ReceivedField()->Value(), 105.0);
}

// A template another program changed or deleted while its editor was open is
// not saved over: the user is told, the editor closes, the file keeps the change.
TEST_F(ScheduledEditTest, ASaveOverATemplateChangedMeanwhileIsRefused) {
  // The id of the template is appended to each statement, which is why both end in "ID = ". The
  // flag gone chooses the message expected and what should be left in the table.
  const struct {
    const char* what;
    const char* meanwhile;
    bool gone;
  } cases[] = {
      {"changed", "UPDATE DUNRO_SCHEDULED SET AMOUNT = 77 WHERE ID = ", false},
      {"deleted", "DELETE FROM DUNRO_SCHEDULED WHERE ID = ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.told.clear();
    ScheduledTemplate rent;
    rent.from = 2;
    rent.to = 5;
    rent.amount = 500;
    rent.next = CalendarDay::FromStored("2027-02-01");
    const std::int64_t id = StoreScheduled(db, rent);
    // The newest template is taken with back() because the one from the first round, with its
    // amount of 77, is still stored during the second.
    CDlgScheduledEdit editor(db, FormOfTemplate(db, ReadScheduled(db).back()), id, nullptr);
    // Written straight to the table after the editor has read its row, as another program would do
    // it. Before that point the editor would simply open with the new values.
    db.execDML(c.meanwhile + std::to_string(id));
    // An amount different from both 500 and 77, so that a save that went through could not be
    // mistaken for the outside change.
    Type(editor.AmountField(), "600");
    editor.accept();
    EXPECT_EQ(prompt.told, QStringList{FromUtf8(StaleRowText(kScheduledDef, c.gone))});
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    const std::vector<ScheduledTemplate> kept = ReadScheduled(db);
    // Looked up by id, since a template of another round may be in the list as well.
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const ScheduledTemplate& t) { return t.id == id; });
    if (c.gone) {
      EXPECT_EQ(found, kept.end());
    } else {
      ASSERT_NE(found, kept.end());
      EXPECT_EQ(found->amount, 77.0);
    }
  }
}

// Both lists show what arrives beside the amount, and nothing for a template
// in one currency.
TEST_F(ScheduledEditTest, TheListsShowTheReceivedAmount) {
  ScheduledTemplate transfer;
  transfer.from = 2;
  transfer.to = 4;
  transfer.amount = 1234.56;
  transfer.amountTo = 1350;
  transfer.next = CalendarDay::FromStored("2027-01-15");
  StoreScheduled(db, transfer);
  // Same day and amount as the transfer, but to Caja. The received amount has to be reset, because
  // the copy brought the 1350 along.
  ScheduledTemplate cash = transfer;
  cash.to = 5;
  cash.amountTo.reset();
  StoreScheduled(db, cash);
  // Finds a column by its title, so the test does not depend on the order of the columns. It gives
  // -1 when there is none, and the callers assert on that before reading a cell.
  const auto columnOf = [](const CGrid& grid, const char* title) {
    for (int column = 0; column < grid.GetColumnCount(); ++column)
      if (grid.GetHeaderText(column) == FromUtf8(title)) return column;
    return -1;
  };

  CDlgScheduledList list(db, nullptr);
  const int listed = columnOf(*list.Grid(), "Recibido");
  ASSERT_GE(listed, 0);
  // Row 0 is the header, so the transfer is row 1 and the cash template row 2. The expected text
  // comes from FormatAmount, which keeps the check independent of how the locale writes 1350.
  EXPECT_EQ(list.Grid()->GetItemText(1, listed), FromUtf8(FormatAmount(1350)));
  EXPECT_EQ(list.Grid()->GetItemText(2, listed), QString());

  CAccountCache accounts;
  accounts.Reload(db);
  CDlgDueScheduled due(db, PlannedUntil(ReadScheduled(db), accounts, *CalendarDay::FromStored("2027-01-15")),
                       nullptr);
  const int pending = columnOf(*due.Grid(), "Recibido");
  ASSERT_GE(pending, 0);
  // Both templates fall on the limit day and give one occurrence each.
  ASSERT_EQ(due.Pending().size(), 2u);
  EXPECT_EQ(due.Grid()->GetItemText(1, pending), FromUtf8(FormatAmount(1350)));
  EXPECT_EQ(due.Grid()->GetItemText(2, pending), QString());
}

// An occurrence changed before it is registered: a new amount brings a new
// proposal of what arrives, so the kept one never stands beside an amount it
// does not fit; between one currency nothing is kept.
TEST_F(ScheduledEditTest, AnOccurrenceChangedBeforeRegisteringKeepsAReceivedAmountThatFits) {
  // The 1350 kept here is not today's worth of 1234,56, which is 1341,91. Seeing it in the editor
  // proves that opening proposes nothing.
  PlannedOccurrence transfer{1, *CalendarDay::FromStored("2027-01-15"), *CalendarDay::FromStored("2027-01-15"),
                             2, 4, 1234.56, 1350.0, "Envío"};
  {
    CDlgOccurrenceEdit editor(db, transfer, "Banco", "Cuenta USD", nullptr);
    editor.show();
    EXPECT_TRUE(editor.ReceivedField()->isVisible());
    EXPECT_EQ(editor.FromAbrLabel()->text(), "EUR");
    EXPECT_EQ(editor.ToAbrLabel()->text(), "USD");
    EXPECT_EQ(editor.ReceivedField()->Value(), 1350.0);
    Type(editor.AmountField(), "2.000,00");
    EXPECT_EQ(editor.ReceivedField()->Value(), 2173.91);  // 2.000 / 0,92
    // The sign is opposite to that of the 2.000, so accept() has to refuse and leave the editor
    // usable. The same editor is then corrected and accepted.
    Type(editor.ReceivedField(), "-5");
    editor.accept();
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_EQ(editor.focusWidget(), editor.ReceivedField());
    // Emptied so that the next check sees just what the second accept() says.
    prompt.told.clear();
    Type(editor.ReceivedField(), "2.200,00");
    editor.accept();
    ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
    EXPECT_EQ(editor.Occurrence().amount, 2000.0);
    EXPECT_EQ(editor.Occurrence().amountTo, 2200.0);
  }
  {
    PlannedOccurrence cash = transfer;
    cash.to = 5;
    cash.amountTo.reset();
    CDlgOccurrenceEdit editor(db, cash, "Banco", "Caja", nullptr);
    // Asked with isVisibleTo() because this editor is not shown.
    EXPECT_FALSE(editor.ReceivedField()->isVisibleTo(&editor));
    Type(editor.AmountField(), "20");
    editor.accept();
    ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
    EXPECT_EQ(editor.Occurrence().amountTo, std::nullopt);
  }

  // From the due list's "Modificar…", the registered transaction gets what the editor proposed.
  ScheduledTemplate stored;
  stored.from = 2;
  stored.to = 4;
  stored.amount = 1234.56;
  stored.amountTo = 1350;
  stored.next = CalendarDay::FromStored("2027-01-15");
  StoreScheduled(db, stored);
  CAccountCache accounts;
  accounts.Reload(db);
  CDlgDueScheduled due(db, PlannedUntil(ReadScheduled(db), accounts, *CalendarDay::FromStored("2027-01-15")),
                       nullptr);
  // Row 1 is the first occurrence, below the header. OnModify works on the selected row, so the
  // selection has to come first.
  due.Grid()->SelectRow(1);
  // OnModify does not return until the editor it opens is closed, so the typing has to be
  // scheduled before the call. The timer fires inside the event loop of that editor and accepts it
  // there.
  QTimer::singleShot(0, [] {
    // The editor belongs to OnModify and cannot be reached from here, so it is looked for among
    // the open windows by type and visibility.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* editor = qobject_cast<CDlgOccurrenceEdit*>(widget); editor != nullptr && editor->isVisible()) {
        Type(editor->AmountField(), "100");
        editor->accept();
      }
  });
  due.OnModify();
  ASSERT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  ASSERT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE AMOUNT = 100"), 1);
  // The new amount of 100 discards the kept 1350 and proposes 100 / 0,92, rounded to 108,70.
  // Nothing else has been registered in this test, so the id read without a condition is that of
  // this transaction.
  EXPECT_EQ(ReadReceivedAmount(db, db.execScalar("SELECT ID FROM DUNRO")), 108.7);
}

}  // namespace
