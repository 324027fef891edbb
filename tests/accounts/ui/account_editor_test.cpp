// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "../accounts_test_db.h"
#include "accounts/ui/dlg_account_add.h"
#include "accounts/ui/dlg_tree.h"
#include "fake_transactions.h"
#include "res/string_table.h"
#include "support/scoped_separators.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/hotkey_field.h"
#include "data/schema.h"
#include "widgets/ui/qt_text.h"

namespace {

// Drives the account editor with real widgets on an in-memory database and checks what it shows,
// asks, signals and stores. The fixture stores currencies and accounts first, then makes the
// transactions and the page that read them. NewEditor opens the dialog without a record and
// ModifyEditor with the one it loads, and that difference decides the mode. The tests fill the
// fields and call OnOk directly, without a modal loop, then look at the database and at the
// messages gathered by the prompt.
class AccountEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddCurrency(1, "Peso", 0);
    // The default is the currency with ID 2, so a list that merely followed the IDs would not
    // begin with it.
    t.AddCurrency(2, "Dólar", 1);
    t.AddCurrency(3, "Dólar canadiense", 0);
    t.AddAccount(1, 0, "Caja", 3, 116, 2);
    t.AddAccount(2, 0, "Banco", 0, 0, 1);
    transactions = std::make_unique<FakeTransactions>(t.db);
    page = std::make_unique<CDlgTree>(t.db, transactions->AccountCache());
  }
  // An empty name stands for no selection and passes no parent. Otherwise the ID is looked up by
  // name, and the parent ID is given as 0 because the accounts chosen through this helper stand at
  // the top level.
  std::unique_ptr<CDlgAccountAdd> NewEditor(const QString& selected) {
    const std::optional<ShownAccount> shown =
        selected.isEmpty() ? std::nullopt
                           : std::optional(ShownAccount{IdByName(t.db, Table::Accounts, ToUtf8(selected)), 0,
                                                        ToUtf8(selected)});
    return std::make_unique<CDlgAccountAdd>(t.db, shown, std::nullopt);
  }
  // The record is read at the moment of opening, so a change written between this call and OnOk
  // makes it stale. If the account does not exist, both arguments are empty and the editor opens
  // as NewEditor("") would open it.
  std::unique_ptr<CDlgAccountAdd> ModifyEditor(int id, const QString& name) {
    const std::optional<AccountRecord> record = LoadAccountRecord(t.db, id);
    const std::optional<ShownAccount> shown =
        record ? std::optional(ShownAccount{id, record->idParent, ToUtf8(name)}) : std::nullopt;
    return std::make_unique<CDlgAccountAdd>(t.db, shown, record);
  }

  // Members are destroyed from last to first: the page goes before the transactions whose cache it
  // was given, and both go before the database.
  AccountsTestDb t;
  RecordingPrompt prompt;
  std::unique_ptr<FakeTransactions> transactions;
  std::unique_ptr<CDlgTree> page;
};

TEST_F(AccountEditorTest, RadioButtonsFollowModeAndSelection) {
  struct Case {
    const char* label;
    bool modify;
    QString selected;
    bool enabled;
    bool parentChecked;
    QString parentText;
  };
  // A new account can choose between parent and root only with a selection; without one the root
  // is checked and both buttons are off. Modifying turns both off too, but leaves the parent
  // button checked. Qt takes a single "&" in a button's text as a mnemonic mark, so it has to be
  // doubled to be seen.
  const Case cases[] = {
      {"new with a selection", false, "Caja", true, true, "Caja"},
      {"new without a selection", false, "", false, false, "En Padre"},
      {"modify", true, "Caja", false, true, "Caja"},
      {"ampersand shown as typed", false, "Luz & Gas", true, true, "Luz && Gas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto editor = c.modify ? ModifyEditor(1, c.selected) : NewEditor(c.selected);
    EXPECT_EQ(editor->ParentRadio()->isEnabled(), c.enabled);
    EXPECT_EQ(editor->RootRadio()->isEnabled(), c.enabled);
    EXPECT_EQ(editor->ParentRadio()->isChecked(), c.parentChecked);
    EXPECT_EQ(editor->RootRadio()->isChecked(), !c.parentChecked);
    EXPECT_EQ(editor->ParentRadio()->text(), c.parentText);
    EXPECT_EQ(editor->windowTitle(), Tr(c.modify ? ids::kTitleModifyAccount : ids::kTitleNewAccount));
  }
}

// A long parent name is cut so that the editor keeps its width and "Aceptar"
// stays within reach; the new account still goes below that parent.
TEST_F(AccountEditorTest, ALongParentNameKeepsTheEditorsWidth) {
  const QString longName = QString(QStringLiteral("Cuenta de ahorro en dólares del banco de la esquina ")).repeated(4);
  t.AddAccount(3, 0, ToUtf8(longName));
  // The page is built anew so that its tree holds the account just added.
  page = std::make_unique<CDlgTree>(t.db, transactions->AccountCache());
  // The editor with a short parent gives the width to compare with. Both editors are shown before
  // their widths are read, because Qt settles a window's layout when it is shown.
  const auto shortParent = NewEditor("Caja");
  shortParent->show();
  page->Tree()->setCurrentItem(page->Tree()->findItems(longName, Qt::MatchExactly).value(0));
  ASSERT_NE(page->SelectedItem(), nullptr);
  const auto editor = NewEditor(longName);
  editor->show();
  EXPECT_EQ(editor->width(), shortParent->width());
  // 0x2026 is the ellipsis. Without that last character the label must be a true beginning of the
  // name, and the tooltip gives the whole of it. A name that fits gets no tooltip.
  EXPECT_TRUE(editor->ParentRadio()->text().endsWith(QChar(0x2026))) << ToUtf8(editor->ParentRadio()->text());
  EXPECT_TRUE(longName.startsWith(editor->ParentRadio()->text().chopped(1)));
  EXPECT_EQ(editor->ParentRadio()->toolTip(), longName);
  EXPECT_TRUE(shortParent->ParentRadio()->toolTip().isEmpty());

  editor->NameField()->setText("Hija");
  editor->OnOk();
  EXPECT_TRUE(prompt.told.isEmpty()) << ToUtf8(prompt.told.join("|"));
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE NAME = 'Hija'"), 3);
}

// Only a close box, and the focus in the name each time the editor opens.
TEST_F(AccountEditorTest, OpensWithACloseBoxAndTheFocusInTheName) {
  // The first round leaves the focus on a check box and rejects the editor, so the second would
  // show it if the focus were carried over to the next opening.
  for (int opening = 0; opening < 2; ++opening) {
    const auto editor = NewEditor("Caja");
    editor->show();
    EXPECT_EQ(editor->focusWidget(), editor->NameField());
    const Qt::WindowFlags flags = editor->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    editor->RPlusBox()->setFocus();
    editor->reject();
  }
}

TEST_F(AccountEditorTest, MarkCheckBoxesExcludeEachOther) {
  struct Case {
    const char* label;
    bool rplusBefore, rminusBefore;
    bool clickRPlus;  // else "R Menos" is clicked
    bool rplusAfter, rminusAfter;
  };
  const Case cases[] = {
      {"R Mas unchecks R Menos", false, true, true, true, false},
      {"R Menos unchecks R Mas", true, false, false, false, true},
      {"unchecking R Mas leaves R Menos", true, false, true, false, false},
      {"unchecking R Menos leaves R Mas", false, true, false, false, false},
      {"R Mas alone", false, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto editor = NewEditor("");
    // setChecked prepares the state and click() acts as the user does. Qt emits clicked for the
    // second but not for the first, so preparing one box need not affect the other.
    editor->RPlusBox()->setChecked(c.rplusBefore);
    editor->RMinusBox()->setChecked(c.rminusBefore);
    (c.clickRPlus ? editor->RPlusBox() : editor->RMinusBox())->click();
    EXPECT_EQ(editor->RPlusBox()->isChecked(), c.rplusAfter);
    EXPECT_EQ(editor->RMinusBox()->isChecked(), c.rminusAfter);
  }
}

TEST_F(AccountEditorTest, MarksAreStoredAsTheBoxesShow) {
  const auto editor = NewEditor("");
  editor->NameField()->setText("Sueldo");
  editor->RMinusBox()->click();
  editor->RPlusBox()->click();
  editor->OnOk();
  // The two marks are read as two digits. The second click has to clear the first mark, which
  // gives 1 * 10 + 0 = 10; with both stored it would be 11.
  EXPECT_EQ(t.Count("SELECT RPLUS * 10 + RMINUS FROM ACCOUNTS WHERE NAME = 'Sueldo'"), 10);
}

TEST_F(AccountEditorTest, CurrencyListStartsWithTheDefaultSelected) {
  const auto editor = NewEditor("");
  const QComboBox* list = editor->CurrencyList();
  ASSERT_EQ(list->count(), 3);
  // The default has ID 2 and comes first, followed by the peso with ID 1. The index in the list is
  // therefore not the currency's ID.
  EXPECT_EQ(list->itemText(0), "Dólar");
  EXPECT_EQ(list->itemText(1), "Peso");
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_FALSE(list->isEditable());
}

TEST_F(AccountEditorTest, ModifyModeShowsTheAccountsValues) {
  // Set before ModifyEditor loads the record, as AddAccount stores both marks as 0.
  t.db.execDML("UPDATE ACCOUNTS SET RPLUS = 1 WHERE ID = 2");
  const auto editor = ModifyEditor(2, "Banco");
  EXPECT_EQ(editor->NameField()->text(), "Banco");
  EXPECT_EQ(editor->CurrencyList()->currentText(), "Peso");
  EXPECT_TRUE(editor->RPlusBox()->isChecked());
  EXPECT_FALSE(editor->RMinusBox()->isChecked());
  EXPECT_EQ(ModifyEditor(1, "Caja")->ShortcutField()->GetHotKey(), (KeyCombo{3, 116}));
}

// "Dólar" is the first entry and the start of "Dólar canadiense": an account
// saved unchanged must keep the currency it had.
TEST_F(AccountEditorTest, ModifyWithoutChangesKeepsTheAccountsCurrency) {
  struct Case {
    int id;
    const char* currency;
    int idCur;
  };
  const Case cases[] = {{11, "Dólar", 2}, {12, "Dólar canadiense", 3}, {13, "Peso", 1}};
  for (const Case& c : cases) t.AddAccount(c.id, 0, std::string("Cuenta en ") + c.currency, 0, 0, c.idCur);
  page = std::make_unique<CDlgTree>(t.db, transactions->AccountCache());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    const QString name = FromUtf8(std::string("Cuenta en ") + c.currency);
    page->Tree()->setCurrentItem(page->Tree()->findItems(name, Qt::MatchExactly).value(0));
    ASSERT_NE(page->SelectedItem(), nullptr);
    const auto editor = ModifyEditor(c.id, name);
    EXPECT_EQ(editor->CurrencyList()->currentText(), FromUtf8(c.currency));
    // Saved without touching a field. If "Dólar" were looked up as a prefix from the second entry
    // on, "Dólar canadiense" would be found and 3 written in place of 2.
    editor->OnOk();
    EXPECT_EQ(t.Count("SELECT ID_CUR FROM ACCOUNTS WHERE ID = " + std::to_string(c.id)), c.idCur);
  }
  EXPECT_TRUE(prompt.told.isEmpty());
}

// Another currency makes the account's amounts read in it: the editor asks
// first, naming the count, and a No keeps the editor open with nothing written.
TEST_F(AccountEditorTest, ChangingTheCurrencyOfAnAccountWithTransactionsAsksFirst) {
  struct Case {
    const char* what;
    int transactions;
    const char* currency;
    // The prompt's replies for this case, in order; left empty where no question is expected.
    std::deque<bool> answers;
    const char* question;  // nullptr: none asked
    int idCurAfter;
  };
  const Case cases[] = {
      {"many, grouped as the locale groups", 1234, "Dólar", {true},
       "Sus 1.234 transacciones pasarán a leerse en Dólar: sus importes se quedan como están, no se convierten. "
       "¿Cambiar la moneda de «Banco»?",
       2},
      {"one", 1, "Dólar canadiense", {true}, "Su transacción pasará a leerse en Dólar canadiense", 3},
      {"No keeps the currency", 3, "Dólar", {false}, "Sus 3 transacciones pasarán a leerse en Dólar", 1},
      {"the same currency asks nothing", 3, "Peso", {}, nullptr, 1},
      {"no transactions asks nothing", 0, "Dólar", {}, nullptr, 2},
      {"a gone currency saved without one asks nothing", 3, "", {}, nullptr, 0},
  };
  // While this object lives, the comma separates decimals and the point groups thousands, so 1234
  // must read "1.234" whatever locale the machine has.
  const ScopedSeparators spanish({",", "."});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.db.execDML("DELETE FROM DUNRO");
    // An empty currency name marks the case of a currency that is gone: ID 9 matches none of the
    // three stored. The other cases start from the peso, ID 1.
    t.db.execDML(std::string("UPDATE ACCOUNTS SET ID_CUR = ") + (*c.currency == '\0' ? "9" : "1") + " WHERE ID = 2");
    // Odd IDs go from account 2 to account 1 and even ones the other way, so the count has to
    // cover both sides. With three transactions, 1 and 3 leave account 2 and transaction 2 enters
    // it.
    for (int i = 1; i <= c.transactions; ++i) t.AddTransaction(i, i % 2 == 0 ? 1 : 2, i % 2 == 0 ? 2 : 1);
    // The prompt is shared by the cases, so questions from the one before have to be cleared.
    prompt.asked.clear();
    prompt.answers = c.answers;
    const auto editor = ModifyEditor(2, "Banco");
    editor->show();
    // Index -1 leaves the list without a choice, which is saved as currency 0.
    if (*c.currency == '\0') editor->CurrencyList()->setCurrentIndex(-1);
    else editor->CurrencyList()->setCurrentText(FromUtf8(c.currency));
    editor->OnOk();
    if (c.question == nullptr) {
      EXPECT_TRUE(prompt.asked.isEmpty()) << ToUtf8(prompt.asked.join("|"));
    } else {
      ASSERT_EQ(prompt.asked.size(), 1);
      EXPECT_TRUE(prompt.asked.front().startsWith(FromUtf8(c.question))) << ToUtf8(prompt.asked.front());
    }
    EXPECT_EQ(t.Count("SELECT ID_CUR FROM ACCOUNTS WHERE ID = 2"), c.idCurAfter);
    // The editor stays open only after a question answered with No. The test for a question comes
    // first because answers is empty without one and front() needs an element.
    EXPECT_EQ(editor->isVisible(), c.question != nullptr && !c.answers.front());
  }
}

TEST(CurrencyIndexForTest, ExactNameElsePrefixWithoutCaseFromTheSecondEntryRoundToTheFirst) {
  struct Case {
    QString name;
    int expected;
  };
  const QStringList entries{"Dólar", "Peso", "dólar canadiense", "Euro", "peso"};
  // "Dól" has no exact match, so the search goes from index 1 and meets "dólar canadiense" at 2
  // before it would come round to "Dólar" at 0. "PESO" stops at index 1, ahead of "peso" at 4. An
  // empty name gives -1 although it is a prefix of anything.
  const Case cases[] = {
      {"Dólar", 0},  // its own entry, though a later one begins with it too
      {"peso", 4},   // exact letter case before a case-blind match
      {"Dól", 2},    // a prefix: the search starts at the second entry
      {"DÓLAR CANADIENSE", 2}, {"PESO", 1}, {"Eu", 3}, {"Yen", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(CurrencyIndexFor(entries, c.name), c.expected);
  }
  EXPECT_EQ(CurrencyIndexFor(QStringList{"Peso"}, "Peso"), 0);
  EXPECT_EQ(CurrencyIndexFor(QStringList{}, "Peso"), -1);
}

TEST_F(AccountEditorTest, NoCurrencyStoresZero) {
  // The currencies go before the editor opens, so that it has none to list.
  t.db.execDML("DELETE FROM CURRENCIES");
  const auto editor = NewEditor("");
  EXPECT_EQ(editor->CurrencyList()->count(), 0);
  editor->NameField()->setText("Sin moneda");
  editor->OnOk();
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE NAME = 'Sin moneda' AND ID_CUR = 0"), 1);
}

TEST_F(AccountEditorTest, EachCheckShowsItsMessageAndMovesTheFocus) {
  struct Case {
    const char* label;
    QString name;
    KeyCombo shortcut;
    QString message;
    bool focusOnShortcut;
  };
  // The first case breaks two rules, an empty name and the shortcut that "Caja" holds. Just the
  // message about the name is expected, so the name is checked first and the checks end at the
  // first failure. The last message also tells which account holds the shortcut.
  const Case cases[] = {
      {"empty name", "", {3, 116}, Tr(ids::kAccountNameEmpty), false},
      {"name too long", QString(250, QLatin1Char('a')), {},
       "El nombre tiene 250 caracteres, y puede tener como mucho 200. Acórtelo.", false},
      {"name taken", "Caja", {}, Tr(ids::kAccountNameTaken), false},
      {"shortcut taken", "Nueva", {3, 116}, Tr(ids::kAccountShortcutTaken) + QString::fromUtf8(": la tiene «Caja»."), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    prompt.told.clear();
    const auto editor = NewEditor("");
    editor->show();
    editor->NameField()->setText(c.name);
    editor->ShortcutField()->SetHotKey(c.shortcut);
    editor->OnOk();
    EXPECT_EQ(prompt.told, QStringList{c.message});
    EXPECT_EQ(editor->NameField()->text(), c.name);  // kept whole, never cut
    QWidget* expected = c.focusOnShortcut ? static_cast<QWidget*>(editor->ShortcutField()) : editor->NameField();
    EXPECT_EQ(editor->focusWidget(), expected);
    // 0 is what a dialog has before it is finished, and also the value of QDialog::Rejected, so
    // this shows that the editor was not accepted.
    EXPECT_EQ(editor->result(), 0);
  }
  // The two accounts of the fixture are still the whole table, so no case stored anything.
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 2);
}

// What the editor says it did is what the page shows: the ID it stored, the
// account found stale (the entries stay), or only that it closed.
TEST_F(AccountEditorTest, SaysWhatItStoredOrFoundStale) {
  struct Case {
    const char* label;
    // A function instead of a finished editor: the editor is given what the database holds on
    // opening, so it must not be made before the earlier cases have written.
    std::function<std::unique_ptr<CDlgAccountAdd>()> open;
    QString name;
    // nullptr means that nothing is written in between.
    const char* behind;  // written by another program before "Aceptar"
    QStringList said;
  };
  // "new" stores ID 3 below "Banco". "modified" turns account 1 into "Caja chica", the name that
  // "parent gone" then opens on. "stale" leaves account 2 as "Banco Norte", which is why "refused"
  // finds that name taken. Changing the order breaks the later cases.
  const Case cases[] = {
      {"new", [&] { return NewEditor("Banco"); }, "Tarjeta \"<>&'%", nullptr, {"saved 3", "closed"}},
      {"modified", [&] { return ModifyEditor(1, "Caja"); }, "Caja chica", nullptr, {"saved 1", "closed"}},
      {"stale", [&] { return ModifyEditor(2, "Banco"); }, "Banco Sur", "UPDATE ACCOUNTS SET NAME = 'Banco Norte' WHERE ID = 2",
       {"stale 2"}},
      {"parent gone", [&] { return NewEditor("Caja chica"); }, "Hija", "DELETE FROM ACCOUNTS WHERE ID = 1", {"stale 1"}},
      {"refused", [&] { return NewEditor(""); }, "Banco Norte", nullptr, {}},
  };
  // One after the other on the same file: each case finds the names the ones before left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto editor = c.open();
    QStringList said;
    QObject::connect(editor.get(), &CDlgAccountAdd::saved, [&](std::int64_t id) { said << QString("saved %1").arg(id); });
    QObject::connect(editor.get(), &CDlgAccountAdd::staleRowFound,
                     [&](std::int64_t id) { said << QString("stale %1").arg(id); });
    QObject::connect(editor.get(), &CDlgAccountAdd::closed, [&] { said << "closed"; });
    editor->show();
    editor->NameField()->setText(c.name);
    // Runs after the editor was given its values and before OnOk compares them with the table,
    // which is what makes them stale.
    if (c.behind != nullptr) t.db.execDML(c.behind);
    prompt.told.clear();
    editor->OnOk();
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(editor->NameField()->text(), c.name);
    // The window has to agree with its signal: it is hidden exactly when "closed" was said, and
    // stays open after a stale row or a failed check.
    EXPECT_EQ(editor->isVisible(), !said.contains("closed"));
  }
}

}  // namespace
