// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QScrollBar>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "../accounts_test_db.h"
#include "accounts/ui/dlg_account_add.h"
#include "accounts/account_move.h"
#include "accounts/ui/dlg_tree.h"
#include "register/ui/register_window.h"
#include "balances/ui/balance_columns.h"
#include "fake_transactions.h"
#include "data/stale_row.h"
#include "res/string_table.h"
#include "widgets/table_text.h"
#include "widgets/ui/qt_text.h"
#include "res/ui/pictures.h"
#include "support/failing_trigger.h"
#include "support/scoped_separators.h"
#include "support/temp_dir.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/hotkey_field.h"
#include "widgets/ui/qt_text.h"

namespace {

// The page with the modal run of the editor replaced by a test's answer.
class TestTree : public CDlgTree {
 public:
  using CDlgTree::CDlgTree;
  // Plays the user on the opened editor and has to finish it itself, with OnOk or reject. If it is
  // left empty, the editor is made and dropped without an entry.
  std::function<void(CDlgAccountAdd&)> answer;
  // Tells an editor that was not opened from one that was opened and left alone.
  int editorRuns = 0;
  std::optional<std::int64_t> newParent;  // what "Mover a…" is answered

 protected:
  std::optional<std::int64_t> ChooseNewParent(const ShownAccount&) override { return newParent; }
  // Takes the place of the modal loop, which would block the test. The answer runs to its end in
  // here, so the click that opened the editor returns with the outcome already in place.
  void RunEditor(CDlgAccountAdd& editor) override {
    ++editorRuns;
    if (answer) answer(editor);
  }
};

// "name" per item in display order, indented two blanks per level.
void Outline(const QTreeWidgetItem* item, int depth, QStringList& out) {
  // Column 0 holds the name. Depth starts at 0 on the top level, so a grandchild gets four blanks.
  out.append(QString(depth * 2, QLatin1Char(' ')) + item->text(0));
  for (int i = 0; i < item->childCount(); ++i) Outline(item->child(i), depth + 1, out);
}
// Takes an item's children before its next sibling. It reads the items and not the drawn rows, so
// folded branches are listed too.
QStringList Outline(const QTreeWidget* tree) {
  QStringList out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) Outline(tree->topLevelItem(i), 0, out);
  return out;
}

// Searches at every depth and gives nullptr if no item has the name, or the first one found if
// several do. Many callers use the result directly, so they must ask for a name that is in the
// tree.
QTreeWidgetItem* FindItem(const QTreeWidget* tree, const QString& name) {
  const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Compares the drawn pixels at 16 by 16, as two icons cannot be compared by value. The mode
// chooses between the picture of a plain row and that of a selected one.
bool ShowsPicture(const QTreeWidgetItem* item, QIcon::Mode mode, int picture) {
  return item->icon(0).pixmap(QSize(16, 16), mode).toImage() == AccountPicture(picture).toImage();
}

class CuentasPageTest : public ::testing::Test {
 protected:
  // Stores two branches: Activo (1) with Caja (2) and its child Chica (4), and Gastos (3) with
  // Comida (5). Transaction 1 goes from Chica to Comida, 2 from Comida to Gastos and 3 from Activo
  // to Caja. Only transaction 2 lies wholly outside the branch of Activo, and the counts in the
  // delete tests rest on that.
  void SetUp() override {
    t.AddCurrency(1, "Peso", 1);
    t.AddAccount(3, 0, "Gastos");
    t.AddAccount(1, 0, "Activo", 0, 0, 1);
    t.AddAccount(2, 1, "Caja", 3, 116, 1);  // Ctrl+Shift+F5
    t.AddAccount(4, 2, "Chica", 0, 0, 1);
    t.AddAccount(5, 3, "Comida", 0, 0, 1);
    t.AddTransaction(1, 4, 5);
    t.AddTransaction(2, 5, 3);
    t.AddTransaction(3, 1, 2);
  }
  // The page is made on the first call, so a test can still change the database beforehand and
  // have the change loaded. Later calls give the same page. The transactions are made first
  // because the page is given their cache; until then both pointers are null.
  TestTree& Page() {
    if (!page) {
      transactions = std::make_unique<FakeTransactions>(t.db);
      page = std::make_unique<TestTree>(t.db, transactions->AccountCache());
      page->resize(500, 400);
    }
    return *page;
  }
  // Goes through the tree's current item, so the page reacts to the choice as it does to the
  // user's.
  void Select(const QString& name) { Page().Tree()->setCurrentItem(FindItem(Page().Tree(), name)); }

  // The order of these members matters on destruction: the page goes first, then the transactions,
  // and the database last.
  AccountsTestDb t;
  RecordingPrompt prompt;
  std::unique_ptr<FakeTransactions> transactions;
  std::unique_ptr<TestTree> page;
};

TEST_F(CuentasPageTest, OpeningShowsTheWholeTreeExpandedInIdOrderWithItsPictures) {
  // This first call to Page() also makes the transactions, so it has to come before the line that
  // reads them.
  const QTreeWidget* tree = Page().Tree();
  // Opening the page only reads, so it must not mark anything as changed.
  EXPECT_FALSE(transactions->changed);
  EXPECT_FALSE(Page().HotKeyDisplay()->isEnabled());
  EXPECT_EQ(Outline(tree), (QStringList{"Activo", "  Caja", "    Chica", "Gastos", "  Comida"}));
  const QTreeWidgetItem* caja = FindItem(tree, "Caja");
  EXPECT_EQ(AccountIdOf(caja), 2);
  EXPECT_TRUE(caja->isExpanded());
  EXPECT_TRUE(caja->parent()->isExpanded());
  EXPECT_TRUE(ShowsPicture(caja, QIcon::Normal, account_pictures::kClosedFolder));
  EXPECT_TRUE(ShowsPicture(caja, QIcon::Selected, account_pictures::kOpenFolder));
  EXPECT_TRUE(ShowsPicture(FindItem(tree, "Chica"), QIcon::Normal, account_pictures::kLeaf));
  // An account without children keeps its picture when selected, while a folder changes from
  // closed to open.
  EXPECT_TRUE(ShowsPicture(FindItem(tree, "Chica"), QIcon::Selected, account_pictures::kLeaf));
  EXPECT_TRUE(prompt.told.isEmpty());
}

// Creates "Dunro.db" in `dir` with a euro, the accounts `accountValues` and a
// payment of 40 from account 1 to `paidTo`, and opens it on `db`.
void OpenFileWithAPayment(CppSQLite3DB& db, const TempDir& dir, const std::string& accountValues, int paidTo) {
  // A real file, because a second connection has to see the same data; an in-memory database would
  // be visible to its own connection alone.
  db.open(dir.file("Dunro.db"));
  for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  // Without column names the values follow the order of the table's columns, so a change of the
  // schema has to be followed here.
  db.execDML("INSERT INTO CURRENCIES VALUES (1, 'Euro', 'EUR', 1, 1.0)");
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES " + accountValues);
  db.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (1, '2024-01-05', 1, " +
             std::to_string(paidTo) + ", 40)");
}

// Another program adds an account with a payment and renames one while the page
// is hidden: shown again, the tree shows them, and a folder's total is the sum
// of what it shows.
TEST(CuentasFileTest, AccountsAnotherProgramChangedAreShownWithTheirBalancesWhenThePageIsShownAgain) {
  const ScopedSeparators spanish({",", "."});
  TempDir dir;
  CppSQLite3DB db;
  OpenFileWithAPayment(db, dir, "(0, 1, 'Banco', 1, 0, 0), (0, 2, 'Gastos', 1, 0, 0), (2, 3, 'Comida', 1, 0, 1)", 3);
  FakeTransactions transactions(db);
  RecordingPrompt prompt;
  TestTree page(db, transactions.AccountCache());
  page.resize(500, 400);
  // Shown and hidden once, so that the page already holds names and balances from before the other
  // program's changes.
  page.show();
  page.hide();

  // A second connection to the same file plays the other program. Its statements do not pass
  // through the connection the page uses.
  CppSQLite3DB other;
  other.open(dir.file("Dunro.db"));
  other.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR, RPLUS, RMINUS) VALUES (2, 4, 'Luz', 1, 0, 1)");
  other.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (2, '2024-01-06', 1, 4, 25)");
  other.execDML("UPDATE ACCOUNTS SET NAME = 'Supermercado' WHERE ID = 3");
  page.show();
  // The renamed account keeps its place before "Luz", since siblings are ordered by ID, 3 before
  // 4, and not by name.
  EXPECT_EQ(Outline(page.Tree()), (QStringList{"Banco", "Gastos", "  Supermercado", "  Luz"}));
  const QTreeWidgetItem* luz = FindItem(page.Tree(), "Luz");
  ASSERT_NE(luz, nullptr);
  EXPECT_EQ(luz->text(CBalanceColumns::kOwnColumn), "25,00 EUR");
  // The folder has no payment of its own: 40 went to account 3 and 25 to account 4, which makes
  // 65.
  EXPECT_EQ(FindItem(page.Tree(), "Gastos")->text(CBalanceColumns::kTotalColumn), "65,00");
  EXPECT_TRUE(prompt.told.isEmpty());
}

// A showing that cannot read the file (another program holds it) leaves no
// blank figure: each cell says it was not counted, and the next showing counts.
TEST(CuentasFileTest, BalancesAShowingCouldNotCountSaySoAndTheNextShowingCounts) {
  const struct {
    const char* what;
    // Chooses between two starting points: a page that has no figures yet, and one whose earlier
    // figures are out of date and must not be left standing.
    bool shownBefore;  // counted once, then another program changed the file
  } cases[] = {{"first showing", false}, {"showing after another program's change", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedSeparators spanish({",", "."});
    TempDir dir;
    CppSQLite3DB db;
    OpenFileWithAPayment(db, dir, "(0, 1, 'Banco', 1, 0, 0), (0, 2, 'Gastos', 1, 0, 1)", 2);
    FakeTransactions transactions(db);
    RecordingPrompt prompt;
    TestTree page(db, transactions.AccountCache());
    page.resize(500, 400);
    CppSQLite3DB other;
    other.open(dir.file("Dunro.db"));
    if (c.shownBefore) {
      page.show();
      page.hide();
      other.execDML("INSERT INTO DUNRO (ID, ID_DATE, ACCOUNT_FROM, ACCOUNT_TO, AMOUNT) VALUES (2, '2024-01-06', 1, 2, 2)");
    }
    // In SQLite's rollback journal mode an exclusive transaction keeps other connections from
    // reading as well as from writing.
    other.execDML("BEGIN EXCLUSIVE");
    // With no waiting time the read fails at once instead of holding up the test until the lock is
    // gone.
    db.setBusyTimeout(0);
    page.show();
    // The failure is told once for the whole showing, not once per account or column.
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told.front().contains("No se han podido leer los datos")) << prompt.told.front().toStdString();
    for (const char* name : {"Banco", "Gastos"}) {
      const QTreeWidgetItem* item = FindItem(page.Tree(), name);
      ASSERT_NE(item, nullptr) << name;
      // Both figure columns are checked, as the folder total depends on the same payments as the
      // account's own balance.
      for (const int column : {CBalanceColumns::kOwnColumn, CBalanceColumns::kTotalColumn}) {
        EXPECT_EQ(item->text(column), "—") << name << " " << column;
        EXPECT_TRUE(item->toolTip(column).startsWith("Los saldos no se han calculado")) << name << " " << column;
      }
    }

    // The lock has to go before the page is shown again. Hiding comes in between because it is a
    // new showing that counts the balances.
    other.execDML("ROLLBACK");
    page.hide();
    page.show();
    // Still the one message from before: the second showing succeeded and had nothing to report.
    EXPECT_EQ(prompt.told.size(), 1);
    // The first payment gives 40. Where the other program added its payment of 2 before taking the
    // lock, the figure must be 42, so the recount reads the file afresh.
    EXPECT_EQ(FindItem(page.Tree(), "Gastos")->text(CBalanceColumns::kOwnColumn),
              c.shownBefore ? "42,00 EUR" : "40,00 EUR");
  }
}

TEST_F(CuentasPageTest, SelectionShowsTheAccountsShortcut) {
  Select("Caja");
  EXPECT_EQ(Page().HotKeyDisplay()->GetHotKey(), (KeyCombo{3, 116}));
  // This account has no shortcut, so the display has to be emptied and must not keep the one of
  // "Caja".
  Select("Chica");
  EXPECT_EQ(Page().HotKeyDisplay()->GetHotKey(), (KeyCombo{0, 0}));
}

// 4294967298 cut to 32 bits is 2, the ID of "Caja".
TEST_F(CuentasPageTest, AnIdPast32BitsModifiesAndDeletesItsOwnAccount) {
  t.AddAccount(4294967298, 3, "Lejana", 0, 0, 1);
  t.AddTransaction(4, 4294967298, 5);
  Select("Lejana");
  EXPECT_EQ(AccountIdOf(Page().Tree()->currentItem()), 4294967298);
  Page().answer = [](CDlgAccountAdd& editor) {
    EXPECT_EQ(editor.NameField()->text(), "Lejana");
    editor.NameField()->setText("Muy lejana");
    editor.OnOk();
  };
  // The answer set above runs inside this click, so the stored name can be read right after it.
  Page().ModifyButton()->click();
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE ID = 4294967298 AND NAME = 'Muy lejana'"), 1);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE ID = 2 AND NAME = 'Caja'"), 1);

  prompt.answers = {true};
  Page().DeleteButton()->click();
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE ID = 4294967298"), 0);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE ID = 2"), 1);
  // Transaction 4 belongs to the deleted account and goes with it. The three of the fixture stay,
  // among them the one that names account 2.
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM DUNRO"), 3);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM DUNRO WHERE ID = 4"), 0);
}

TEST_F(CuentasPageTest, AnAccountChangedElsewhereWhileEditingKeepsTheEntriesAndReloadsTheTree) {
  // The expected message is the general text for a row that still exists with other values,
  // followed by what the page adds about the reload and the kept entries.
  const QString stale = FromUtf8(StaleRowText(Table::Accounts, false)) +
                        " Las cuentas se han vuelto a cargar. Sus datos siguen aquí: pulse Aceptar para guardarlos en "
                        "lugar de los que tiene ahora, o Cancelar.";
  Select("Caja");
  Page().answer = [&](CDlgAccountAdd& editor) {
    editor.NameField()->setText("Caja mía");
    // Written while the editor is open, so the first OnOk finds another name than the one the
    // editor was opened on and is refused.
    t.db.execDML("UPDATE ACCOUNTS SET NAME = 'Caja suya' WHERE ID = 2");
    editor.OnOk();
    EXPECT_EQ(prompt.told, QStringList{stale});
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.NameField()->text(), "Caja mía");
    // The tree already shows the other program's name while the editor is still open with the
    // user's own.
    EXPECT_EQ(Outline(Page().Tree()), (QStringList{"Activo", "  Caja suya", "    Chica", "Gastos", "  Comida"}));
    EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE NAME = 'Caja suya'"), 1);
    // The second try goes through, so after the refusal the editor has to compare with the row as
    // it is now. Otherwise the user could not save without opening it again.
    editor.OnOk();  // the user's own choice now
    EXPECT_EQ(editor.result(), QDialog::Accepted);
  };
  Page().ModifyButton()->click();
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE ID = 2 AND NAME = 'Caja mía'"), 1);
  EXPECT_EQ(Outline(Page().Tree()), (QStringList{"Activo", "  Caja mía", "    Chica", "Gastos", "  Comida"}));
}

// A branch that grew elsewhere would take with it an account the user never saw.
TEST_F(CuentasPageTest, DeletingABranchThatChangedElsewhereDeletesNothingAndShowsTheBranchAnew) {
  // The selection makes the page and fills its tree, so it has to come before the insert for the
  // branch to be out of date.
  Select("Activo");
  // The new account hangs below "Chica", three levels under "Activo". The chosen row itself is
  // unchanged, so comparing that row alone would not notice the difference.
  t.db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME) VALUES (4, 9, 'Nueva')");
  prompt.answers = {true};
  Page().DeleteButton()->click();
  EXPECT_EQ(prompt.told, QStringList{FromUtf8(StaleRowText(Table::Accounts, false)) +
                                     " Las cuentas se han vuelto a cargar."});
  // The five accounts of the fixture and the new one: a Yes to the question does not override the
  // check of the branch.
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 6);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM DUNRO"), 3);
  EXPECT_EQ(Outline(Page().Tree()),
            (QStringList{"Activo", "  Caja", "    Chica", "      Nueva", "Gastos", "  Comida"}));
  // The tree was filled again, which replaces its items, so the selection has to be found again
  // for the same account.
  EXPECT_EQ(Page().SelectedItem()->text(0), "Activo");
}

TEST_F(CuentasPageTest, ButtonsWithoutASelectionAnswerWithTheirMessage) {
  struct Case {
    const char* label;
    // A pointer to the member function that gives the button, so that one loop can press either of
    // them.
    QPushButton* (CDlgTree::*button)() const;
    int message;
  };
  const Case cases[] = {{"modify", &CDlgTree::ModifyButton, ids::kNoAccountToModify},
                        {"delete", &CDlgTree::DeleteButton, ids::kNoRowSelected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    prompt.told.clear();
    (Page().*c.button)()->click();
    EXPECT_EQ(prompt.told, QStringList{Tr(c.message)});
    // The lack of a selection has to be noticed before the question is asked or the editor is
    // opened.
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_EQ(Page().editorRuns, 0);
  }
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 5);
}

// The question counts the whole branch. "Caja" and "Chica" are the 2 sub-accounts; transaction 1
// leaves "Chica" and transaction 3 joins "Activo" and "Caja", which makes 2. The latter has both
// of its accounts in the branch and still counts once.
TEST_F(CuentasPageTest, AnsweringNoToTheDeleteChangesNothing) {
  Select("Activo");
  prompt.answers = {false};
  Page().DeleteButton()->click();
  // The question keeps its text and says on a second line what goes with the account.
  EXPECT_EQ(prompt.asked,
            QStringList{Tr(ids::kConfirmDeleteAccount) + QStringLiteral("\nLa cuenta «Activo», con 2 subcuentas y 2 transacciones.")});
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 5);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM DUNRO"), 3);
  EXPECT_EQ(Outline(Page().Tree()).size(), 5);
  // The change flag must follow what was deleted, not the fact that the user was asked.
  EXPECT_FALSE(transactions->changed);
}

// "Extracto" and Ctrl+E open the chosen account's register; a second account
// is shown in the same window.
TEST_F(CuentasPageTest, ExtractoOpensTheRegisterOfTheChosenAccount) {
  Page().show();
  Select("Activo");
  Page().RegisterButton()->click();
  RegisterWindow* opened = Page().OpenedRegister();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->windowTitle(), QStringLiteral("Extracto — Activo"));
  Select("Caja");
  // The key is sent to the tree, which is where the focus is when an account has just been chosen.
  QTest::keyClick(Page().Tree(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Page().OpenedRegister(), opened);
  EXPECT_EQ(opened->windowTitle(), QStringLiteral("Extracto — Caja"));
  opened->close();
}

// Enter and a double click open the account as "Modificar" does; Supr asks as
// "Eliminar" does.
TEST_F(CuentasPageTest, KeysOnTheTreeOpenAndDeleteTheAccount) {
  QTreeWidget* tree = Page().Tree();
  const auto enter = [&] { QTest::keyClick(tree, Qt::Key_Return); };
  const auto doubleClick = [&] {
    // The place is worked out when the click happens, so the page has to be shown and the account
    // selected before this runs.
    const QRect place = tree->visualItemRect(tree->currentItem());
    // A double click comes after the click that chose the row.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, place.center());
  };
  const struct {
    const char* how;
    std::function<void()> act;
  } ways[] = {{"double click", doubleClick}, {"Enter", enter}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Page().show();
    Select("Activo");
    QString opened;
    Page().answer = [&](CDlgAccountAdd& editor) {
      // The name in the editor tells which account was opened. Rejecting it leaves the data alone,
      // so the second way starts from the same state.
      opened = editor.NameField()->text();
      editor.reject();
    };
    way.act();
    EXPECT_EQ(opened, "Activo");
    // True for an editor opened on an existing account; the test for a new account expects false.
    EXPECT_TRUE(Page().Modifying());
    // The folder stays as it was: a double click does not fold it.
    EXPECT_TRUE(FindItem(tree, "Activo")->isExpanded());
  }
  // The answer is No, so the question alone proves that the key reached the delete and the
  // accounts remain.
  prompt.answers = {false};
  QTest::keyClick(tree, Qt::Key_Delete);
  EXPECT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 5);
}

// The tree leaves for a spreadsheet with its figures: the names indented by
// branch, Saldo and Total as numbers, folded branches too.
TEST_F(CuentasPageTest, TheTreeIsCopiedAndExportedWithItsBalances) {
  const ScopedSeparators spanish({",", "."});
  Page().show();
  FindItem(Page().Tree(), "Activo")->setExpanded(false);
  const QTreeWidgetItem* header = Page().Tree()->headerItem();
  ASSERT_EQ(Page().Tree()->columnCount(), 3);
  EXPECT_EQ(header->text(0), "Cuenta");
  EXPECT_EQ(header->text(1), "Saldo");
  QStringList lines{header->text(0) + "\t" + header->text(1) + "\t" + header->text(2)};
  const QStringList outline = Outline(Page().Tree());
  // The expected lines are put together from what the tree shows. The outline's blanks are kept in
  // the text but have to be trimmed off to find the item.
  for (const QString& name : outline) {
    const QTreeWidgetItem* item = FindItem(Page().Tree(), name.trimmed());
    // Turns a shown figure into a plain number with a decimal comma. Where PlainNumber gives
    // nothing, the cell's text is used as it stands.
    const auto plain = [&](int column) {
      return FromUtf8(PlainNumber(ToUtf8(item->text(column)), {",", "."}, ",").value_or(ToUtf8(item->text(column))));
    };
    lines << name + "\t" + plain(1) + "\t" + plain(2);
  }
  // One header line and the five accounts, so the folded branch is still counted in.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_TRUE(lines[3].startsWith("    Chica\t")) << lines[3].toStdString();

  // The caller owns the menu it gets, and the unique_ptr deletes it at the end of the test.
  std::unique_ptr<QMenu> menu(Page().CreateContextMenu());
  // Finds an action by the text the user reads. If no action has that text nothing is triggered,
  // and the checks that follow fail.
  const auto trigger = [&](const QString& text) {
    for (QAction* action : menu->actions())
      if (action->text() == text) action->trigger();
  };
  // Emptied first, so that text left by an earlier copy cannot pass for this one.
  QApplication::clipboard()->clear();
  trigger("Copiar todo");
  EXPECT_EQ(QApplication::clipboard()->text(), lines.join('\n') + '\n');

  TempDir dir;
  // The file name has to be ready before the action is triggered, since the prompt is asked for it
  // while the action runs.
  prompt.saveFiles = {QString::fromStdString(dir.file("cuentas.csv"))};
  trigger(QString::fromUtf8("Exportar a CSV…"));
  ASSERT_EQ(prompt.saveChoosers.size(), 1u);
  EXPECT_EQ(prompt.saveChoosers[0].suggestedName, "cuentas.csv");
  QFile file(QString::fromStdString(dir.file("cuentas.csv")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  // These three bytes are the UTF-8 byte order mark, by which a spreadsheet can recognise the
  // encoding. The comparison below skips them with mid(3).
  EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
  // The file holds the same lines as the clipboard, with semicolons for the tabs and CRLF for the
  // line ends. A comma could not separate the fields here, as the figures use it for their
  // decimals.
  EXPECT_EQ(written.mid(3).toStdString(), (lines.join("\r\n").replace('\t', ';') + "\r\n").toStdString());
  EXPECT_TRUE(prompt.told.isEmpty());
}

// "Mover a…" (and a drop, which moves the same way) takes the account with its
// branch below another one, never into its own branch.
TEST_F(CuentasPageTest, AnAccountMovesWithItsBranchButNotIntoIt) {
  Page().show();
  Select("Caja");
  Page().newParent = 3;  // Gastos
  Page().OnMoveAccount();
  // Below its new parent "Caja" stands before "Comida", as 2 is less than 5. "Chica" comes along
  // because its own link still names account 2.
  EXPECT_EQ(Outline(Page().Tree()), (QStringList{"Activo", "Gastos", "  Caja", "    Chica", "  Comida"}));
  EXPECT_EQ(Page().SelectedItem()->text(0), "Caja");
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE ID = 2"), 3);

  Page().newParent = std::nullopt;  // cancelled
  Page().OnMoveAccount();
  // Cancelling keeps the parent set by the first move and does not send the account to the top
  // level, although both cases carry no new parent.
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE ID = 2"), 3);

  // Dropped onto its own sub-account: refused, with the reason.
  Page().MoveAccountBelow(FindItem(Page().Tree(), "Caja"), FindItem(Page().Tree(), "Chica"));
  // "Chica" lies below "Caja". Linking "Caja" under it would close a ring that no walk from the
  // top level could reach, so the whole branch would vanish from the tree.
  EXPECT_EQ(prompt.told, QStringList{QString::fromUtf8(kMoveIntoOwnBranch)});
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE ID = 2"), 3);
  // Dropped on the free space: the top level.
  Page().MoveAccountBelow(FindItem(Page().Tree(), "Caja"), nullptr);
  // On the top level the account is again placed by its ID, 2, between "Activo" with 1 and
  // "Gastos" with 3.
  EXPECT_EQ(Outline(Page().Tree()), (QStringList{"Activo", "Caja", "  Chica", "Gastos", "  Comida"}));
}

TEST_F(CuentasPageTest, DeleteTakesTheWholeBranchFromDatabaseAndTree) {
  Select("Activo");
  prompt.answers = {true};
  Page().DeleteButton()->click();
  EXPECT_EQ(Outline(Page().Tree()), (QStringList{"Gastos", "  Comida"}));
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS WHERE ID IN (1, 2, 4)"), 0);
  // Transaction 1 went with the grandchild "Chica", 3 with "Activo"; 2 is outside.
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM DUNRO"), 1);
  EXPECT_EQ(t.Count("SELECT ID FROM DUNRO"), 2);
  // Transactions were deleted along with the accounts, so whoever shows them has to learn of it
  // through this flag.
  EXPECT_TRUE(transactions->changed);
}

TEST_F(CuentasPageTest, FailedDeleteIsReportedAndLeavesTreeAndFlag) {
  // The trigger aborts the deletion of a transaction, so the delete fails on its way. Finding all
  // five accounts afterwards shows that a branch goes together with its transactions or not at
  // all.
  AddFailingTrigger(t.db,
                    "CREATE TRIGGER NO_DELETE BEFORE DELETE ON DUNRO BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  Select("Activo");
  prompt.answers = {true};
  Page().DeleteButton()->click();
  ASSERT_EQ(prompt.told.size(), 1);
  // The database's own reason has to reach the user, not just the fact that the delete failed.
  EXPECT_TRUE(prompt.told.first().contains("bloqueado"));
  EXPECT_EQ(Outline(Page().Tree()).size(), 5);
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 5);
  EXPECT_FALSE(transactions->changed);
}

TEST_F(CuentasPageTest, NewAccountBelowTheSelectedOneBecomesItsLastChild) {
  // An account without children is chosen on purpose: it has to turn into a folder and open to
  // show the new one.
  Select("Chica");
  Page().answer = [](CDlgAccountAdd& editor) {
    editor.NameField()->setText("Monedas");
    editor.OnOk();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
  };
  Page().NewButton()->click();
  EXPECT_FALSE(Page().Modifying());
  QTreeWidgetItem* chica = FindItem(Page().Tree(), "Chica");
  ASSERT_EQ(chica->childCount(), 1);
  EXPECT_EQ(chica->child(0)->text(0), "Monedas");
  // The highest ID so far is 5, so the new account gets 6.
  EXPECT_EQ(AccountIdOf(chica->child(0)), 6);
  EXPECT_TRUE(chica->isExpanded());
  // The picture has to change with the first child, as "Chica" was shown as a leaf until now.
  EXPECT_TRUE(ShowsPicture(chica, QIcon::Normal, account_pictures::kClosedFolder));
  EXPECT_TRUE(ShowsPicture(chica->child(0), QIcon::Normal, account_pictures::kLeaf));
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE ID = 6"), 4);
  EXPECT_EQ(t.Count("SELECT ID_CUR FROM ACCOUNTS WHERE ID = 6"), 1);  // the default currency
  EXPECT_TRUE(transactions->changed);
  // One stored account leads to one reload, and the lookup below shows that the reloaded accounts
  // include it.
  EXPECT_EQ(transactions->reloads, 1);
  EXPECT_TRUE(transactions->FindAccount(6).has_value());
}

TEST_F(CuentasPageTest, NewAccountAtTheRootIsTheLastTopLevelItem) {
  Select("Caja");
  Page().answer = [](CDlgAccountAdd& editor) {
    editor.NameField()->setText("Pasivo");
    // The editor opens with the selected "Caja" as parent, so this click is what sends the account
    // to the top level, stored as parent 0.
    editor.RootRadio()->click();
    editor.OnOk();
  };
  Page().NewButton()->click();
  const QTreeWidget* tree = Page().Tree();
  EXPECT_EQ(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(0), "Pasivo");
  // Only "Chica" is below "Caja", so the new account was not added there as well.
  EXPECT_EQ(FindItem(tree, "Caja")->childCount(), 1);
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE NAME = 'Pasivo'"), 0);
}

TEST_F(CuentasPageTest, ModifyLoadsTheAccountAndRenamesItsItem) {
  Select("Caja");
  Page().answer = [](CDlgAccountAdd& editor) {
    EXPECT_EQ(editor.NameField()->text(), "Caja");
    EXPECT_EQ(editor.ShortcutField()->GetHotKey(), (KeyCombo{3, 116}));
    EXPECT_EQ(editor.CurrencyList()->currentText(), "Peso");
    editor.NameField()->setText("Caja fuerte");
    editor.OnOk();  // keeps its own shortcut
    EXPECT_EQ(editor.result(), QDialog::Accepted);
  };
  Page().ModifyButton()->click();
  EXPECT_TRUE(Page().Modifying());
  EXPECT_EQ(Outline(Page().Tree()), (QStringList{"Activo", "  Caja fuerte", "    Chica", "Gastos", "  Comida"}));
  // The entry carries no parent, so the rename must leave the account below "Activo".
  EXPECT_EQ(t.Count("SELECT ID_PARENT FROM ACCOUNTS WHERE NAME = 'Caja fuerte'"), 1);
  EXPECT_EQ(t.Count("SELECT SHORTCUT2 FROM ACCOUNTS WHERE ID = 2"), 116);
  // The account already holds its shortcut, so the check for a taken one has to leave the account
  // being edited out of its search.
  EXPECT_TRUE(prompt.told.isEmpty());
}

TEST_F(CuentasPageTest, ChangedShortcutShowsAtOnceOnTheStillSelectedAccount) {
  Select("Caja");
  ASSERT_EQ(Page().HotKeyDisplay()->GetHotKey(), (KeyCombo{3, 116}));
  Page().answer = [](CDlgAccountAdd& editor) {
    editor.ShortcutField()->SetHotKey({2, 117});  // Ctrl+F6
    editor.OnOk();
  };
  Page().ModifyButton()->click();
  EXPECT_EQ(t.Count("SELECT SHORTCUT2 FROM ACCOUNTS WHERE ID = 2"), 117);
  // The same account stays selected, so no change of selection would bring the new shortcut up;
  // the save itself has to refresh the display.
  EXPECT_EQ(Page().HotKeyDisplay()->GetHotKey(), (KeyCombo{2, 117}));
}

TEST_F(CuentasPageTest, FailedCheckKeepsTheEditorOpenAndWritesNothing) {
  Select("Caja");
  Page().answer = [this](CDlgAccountAdd& editor) {
    // The replaced modal run does not show the editor, so it is shown here to make its visibility
    // and focus testable.
    editor.show();
    // This name belongs to account 3, so the check refuses it and the entry has to stay for the
    // user to correct.
    editor.NameField()->setText("Gastos");
    editor.OnOk();
    EXPECT_EQ(prompt.told, QStringList{Tr(ids::kAccountNameTaken)});
    EXPECT_EQ(editor.result(), 0);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.NameField()->text(), "Gastos");
    EXPECT_EQ(editor.focusWidget(), editor.NameField());
  };
  Page().NewButton()->click();
  EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ACCOUNTS"), 5);
  EXPECT_FALSE(transactions->changed);
  EXPECT_EQ(Outline(Page().Tree()).size(), 5);
}

TEST_F(CuentasPageTest, EmptyTableGivesAnEmptyTreeAndNewAccountsGoToTheTop) {
  // Emptied before the first call to Page(), so the tree starts without items. The three
  // transactions stay in their table.
  t.db.execDML("DELETE FROM ACCOUNTS");
  Page().answer = [](CDlgAccountAdd& editor) {
    EXPECT_FALSE(editor.ParentRadio()->isEnabled());
    editor.NameField()->setText("Primera");
    editor.OnOk();
  };
  EXPECT_EQ(Page().Tree()->topLevelItemCount(), 0);
  Page().NewButton()->click();
  EXPECT_EQ(Outline(Page().Tree()), QStringList{"Primera"});
  // The transactions left behind still name accounts 1 to 5.
  EXPECT_EQ(t.Count("SELECT ID FROM ACCOUNTS WHERE NAME = 'Primera' AND ID_PARENT = 0"), 6);
}

// The tree is filled again for every change of accounts: the user's view of
// a long tree must not jump back to its top.
TEST_F(CuentasPageTest, AnAccountStoredElsewhereLeavesTheViewWhereItWas) {
  // Two hundred more accounts make the tree much longer than the page, so there is something to
  // scroll.
  for (int id = 10; id < 210; ++id) t.AddAccount(id, 0, "Cuenta " + std::to_string(id));
  Page().show();
  Select("Activo");  // at the top, out of sight once scrolled
  // The scroll range is settled when the view lays out its items, so that has to happen before the
  // maximum is read.
  QApplication::processEvents();
  QScrollBar* bar = Page().Tree()->verticalScrollBar();
  // Without enough room to scroll, the middle would be the top, and a jump back to it would go
  // unnoticed.
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(bar->maximum() / 2);
  const int before = bar->value();
  // Stored past the page and its editor, and the page is not shown anew either, yet the tree has
  // to pick the account up.
  InsertAccount(t.db, std::nullopt, AccountEntry{"Otra", false, {}, "Peso", 0, 0});
  ASSERT_NE(FindItem(Page().Tree(), "Otra"), nullptr);
  QApplication::processEvents();  // the view lays the new items out
  EXPECT_EQ(bar->value(), before);
  // The selected account is out of sight. Restoring the selection must not scroll to it, or the
  // view would be back at the top.
  EXPECT_EQ(Page().SelectedItem()->text(0), "Activo");
}

TEST_F(CuentasPageTest, LayoutFollowsThePageSize) {
  Page().show();
  Page().resize(600, 300);
  // 600 less 5 on either side leaves a width of 590. The tree ends at 5 + 253 = 258, the row below
  // starts 5 further down at 263, and its 32 pixels end at 295, again 5 above the page's edge.
  EXPECT_EQ(Page().Tree()->geometry(), QRect(5, 5, 590, 253));
  const QRect display = Page().HotKeyDisplay()->geometry();
  EXPECT_EQ(display.topLeft(), QPoint(5, 263));
  EXPECT_EQ(display.height(), 20);
  // The buttons stand beside the display, 100 by 32, 5 pixels apart.
  EXPECT_EQ(Page().NewButton()->geometry(), QRect(display.right() + 6, 263, 100, 32));
  // In Qt right() is the last pixel inside a rectangle, so adding 6 leaves 5 free. A button with
  // its gap takes 105, and two of them before this one give 6 + 210 = 216.
  EXPECT_EQ(Page().DeleteButton()->geometry(), QRect(display.right() + 216, 263, 100, 32));
}

// "Ctrl + Shift + F5" and longer pairs are shown whole, not cut after "Ctrl + Sh".
TEST_F(CuentasPageTest, TheShortcutDisplayShowsItsWholeText) {
  // Changed before the page is made, so that it loads the long combination.
  t.db.execDML("UPDATE ACCOUNTS SET SHORTCUT1 = 7, SHORTCUT2 = 145 WHERE ID = 4");  // Ctrl+Shift+Alt+Bloq Despl
  Page().show();
  Page().resize(600, 300);
  for (const char* name : {"Caja", "Chica"}) {
    SCOPED_TRACE(name);
    Select(name);
    CHotKeyField* display = Page().HotKeyDisplay();
    // The text is measured in the display's own font and has to fit, with 4 pixels to spare, into
    // what the frame and the text margins leave.
    const int text = display->fontMetrics().horizontalAdvance(display->text());
    EXPECT_GE(display->contentsRect().width() - display->textMargins().left() - display->textMargins().right(),
              text + 4)
        << display->text().toStdString();
    // A wider display has to push the buttons along and not reach under the first of them.
    EXPECT_GT(Page().NewButton()->x(), display->geometry().right());
  }
}

}  // namespace
