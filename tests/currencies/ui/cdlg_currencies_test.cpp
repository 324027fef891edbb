// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "currencies/ui/cdlg_cur_add.h"
#include "currencies/ui/cdlg_currencies.h"
#include "data/stale_row.h"
#include "data/cppsqlite3_db.h"
#include "data/number_separators.h"
#include "data/schema.h"
#include "editor_driver.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/amount_field.h"
#include "widgets/ui/grid.h"
#include "widgets/ui/page_refresh.h"
#include "widgets/ui/qt_text.h"

namespace {

// Exercises the page that lists the currencies and its three buttons, from the grid through the
// question or the editor to the database and back to the grid. Grid row 0 is the header, so data
// starts at row 1 and a selected row of 0 means none. The page reads the table when it is built,
// so rows have to be inserted first unless a test wants the list out of date. The editor is modal
// and blocks the click that opens it, so what should happen inside it must be arranged beforehand.
// Questions are answered from a prepared list in the prompt.
const QString k147 = QStringLiteral("Está seguro que desea eliminar la fila seleccionada?");
const QString k148 = QStringLiteral("No hay ninguna fila seleccionada");

class CurrenciesPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentSeparators({",", "."});
    db.open(":memory:");
    for (const Table table : {Table::Accounts, Table::Dunro, Table::Currencies}) db.execDML(CreateStatement(table));
  }
  void TearDown() override { SetCurrentSeparators(saved); }

  // The gap between IDs 2 and 7 keeps row numbers and IDs apart: grid row 3 is ID 7, and the next
  // new currency gets ID 8.
  void AddThree() {
    db.execDML(
        "INSERT INTO CURRENCIES VALUES (1, 'Peso', 'ARS', 1, 2.0);"
        "INSERT INTO CURRENCIES VALUES (2, 'Dólar', 'USD', 0, 1234.5);"
        "INSERT INTO CURRENCIES VALUES (7, 'Bolívar', 'VES', 0, 1234567.0);");
  }
  // Includes the ID column, which has no width on screen but still has its text.
  QStringList Row(const CDlgCurrencies& page, int row) {
    QStringList texts;
    for (int column = 0; column < page.Grid()->GetColumnCount(); ++column)
      texts << page.Grid()->GetItemText(row, column);
    return texts;
  }
  int Count(const std::string& where = "1") {
    return db.execScalar("SELECT COUNT(*) FROM CURRENCIES WHERE " + where);
  }

  // Taken at construction, before SetUp sets the separators these tests expect, so that TearDown
  // can put the earlier ones back.
  const NumberSeparators saved = CurrentSeparators();
  CppSQLite3DB db;
  RecordingPrompt prompt;
};

TEST_F(CurrenciesPageTest, ListsEveryCurrencyWithItsTexts) {
  AddThree();
  // A row with nothing but an ID is still listed, with empty texts, "No" and a factor of zero.
  db.execDML("INSERT INTO CURRENCIES (ID) VALUES (9)");
  CDlgCurrencies page(db);
  CGrid& grid = *page.Grid();
  ASSERT_EQ(grid.GetColumnCount(), 5);
  EXPECT_EQ((QStringList{grid.GetHeaderText(0), grid.GetHeaderText(1), grid.GetHeaderText(2),
                         grid.GetHeaderText(3), grid.GetHeaderText(4)}),
            (QStringList{"Nombre", "Abr", "Default", "Conv", "ID"}));
  EXPECT_EQ(grid.GetColumnWidth(0), 120);
  // A width of zero hides the ID from the user while the cell goes on telling which currency a row
  // holds.
  EXPECT_EQ(grid.GetColumnWidth(4), 0);
  // The header and four currencies.
  ASSERT_EQ(grid.GetRowCount(), 5);
  EXPECT_EQ(Row(page, 1), (QStringList{"Peso", "ARS", "Sí", "  2,0000", "1"}));
  EXPECT_EQ(Row(page, 2), (QStringList{"Dólar", "USD", "No", "1.234,5000", "2"}));
  EXPECT_EQ(Row(page, 3), (QStringList{"Bolívar", "VES", "No", "1.234.567,0000", "7"}));
  EXPECT_EQ(Row(page, 4), (QStringList{"", "", "No", "  0,0000", "9"}));
  EXPECT_EQ(page.SelectedRow(), 0);
}

TEST_F(CurrenciesPageTest, ModifyAndDeleteWithoutSelectionAnswer148) {
  struct Case {
    const char* what;
    bool withRows;
  };
  // An empty table and a filled one without a selection must give the same answer; in both, the
  // selected row is the header.
  for (const Case& c : {Case{"empty table", false}, Case{"rows but none selected", true}}) {
    SCOPED_TRACE(c.what);
    db.execDML("DELETE FROM CURRENCIES");
    if (c.withRows) AddThree();
    prompt.told.clear();
    CDlgCurrencies page(db);
    EXPECT_EQ(page.Grid()->GetRowCount(), c.withRows ? 4 : 1);
    page.ModifyButton()->click();
    page.DeleteButton()->click();
    // One message for each button, and no question, because there is nothing to ask about yet.
    EXPECT_EQ(prompt.told, (QStringList{k148, k148}));
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_EQ(Count(), c.withRows ? 3 : 0);
  }
}

TEST_F(CurrenciesPageTest, DeleteAsksAndNoChangesNothing) {
  AddThree();
  CDlgCurrencies page(db);
  page.Grid()->SelectRow(2);
  // The prepared reply to the next question; false stands for "No".
  prompt.answers = {false};
  page.DeleteButton()->click();
  // The question keeps its text and says on a second line which currency goes.
  EXPECT_EQ(prompt.asked, QStringList{k147 + QStringLiteral("\nLa moneda «Dólar» (USD).")});
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(page.Grid()->GetRowCount(), 4);
}

// The selection goes with its currency through a sort; the factors stand
// right-aligned like the numbers they are.
TEST_F(CurrenciesPageTest, ASortKeepsTheSelectedCurrencyAndFactorsAreRightAligned) {
  AddThree();
  CDlgCurrencies page(db);
  page.Grid()->SelectRow(1);  // Peso
  // Sorting moves "Peso" from row 1 to row 3. A selection kept by row number would now point at
  // "Bolívar", and the question below would name it.
  page.Grid()->SortByColumn(0, true);  // Bolívar, Dólar, Peso
  prompt.answers = {false};
  page.DeleteButton()->click();
  EXPECT_EQ(prompt.asked, QStringList{k147 + QStringLiteral("\nLa moneda «Peso» (ARS).")});
  // Starts at 1 to leave out the header.
  for (int row = 1; row < page.Grid()->GetRowCount(); ++row) {
    EXPECT_TRUE(page.Grid()->IsItemRightAligned(row, kCurColConv)) << row;
    EXPECT_FALSE(page.Grid()->IsItemRightAligned(row, kCurColName)) << row;
  }
}

TEST_F(CurrenciesPageTest, DeleteRemovesTheCurrencyOfTheSelectedRowAfterASort) {
  AddThree();
  db.execDML("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES (0, 1, 'Caja', 2)");
  CDlgCurrencies page(db);
  // By name: Bolívar, Dólar, Peso; row 1 is Bolívar, ID 7.
  page.Grid()->SortByColumn(0, true);
  // Selected after the sort. If the page matched row 1 with the order in which it loaded the
  // table, it would delete "Peso", ID 1, instead.
  page.Grid()->SelectRow(1);
  ASSERT_EQ(page.Grid()->GetItemText(1, 0), "Bolívar");
  prompt.answers = {true};
  page.DeleteButton()->click();
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
  EXPECT_EQ(Count("ID = 7"), 0);
  EXPECT_EQ(Count(), 2);
  // The account uses currency 2, which is not the one deleted, so its reference stays.
  EXPECT_EQ(db.execScalar("SELECT ID_CUR FROM ACCOUNTS WHERE ID = 1"), 2);
  EXPECT_EQ(page.Grid()->GetRowCount(), 3);
}

// A factor another program changed while the editor was open: the save says so,
// the list shows the file's values behind the editor, the entries stay.
TEST_F(CurrenciesPageTest, ACurrencyChangedElsewhereWhileEditingKeepsTheEntriesAndReloadsTheList) {
  AddThree();
  CDlgCurrencies page(db);
  page.Grid()->SelectRow(2);  // Dólar
  // A failed ASSERT in the lambda leaves only the lambda, and the lambda might not run at all;
  // this flag lets the test body notice both.
  bool reached = false;
  // Queued before the click because ModifyButton()->click() does not return until the editor
  // closes. The timer fires inside the editor's own event loop.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<CDlgCurAdd*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    reached = true;
    editor->AbrField()->setText("US$");
    // The editor has already loaded 1234.5, so the save that follows finds a row other than the
    // one it read.
    db.execDML("UPDATE CURRENCIES SET CONVERSION = 1300.0 WHERE ID = 2");
    editor->accept();
    ASSERT_EQ(prompt.told.size(), 1);
    EXPECT_TRUE(prompt.told.front().startsWith(FromUtf8(StaleRowText(Table::Currencies, false)) +
                                               " La lista se ha vuelto a cargar. Sus datos siguen aquí"))
        << prompt.told.front().toStdString();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->AbrField()->text(), "US$");
    // The grid is reloaded while the editor is still open, so the user can compare the new factor
    // with the entries.
    EXPECT_EQ(page.Grid()->GetItemText(2, kCurColConv), "1.300,0000");
    // The first save wrote nothing: the abbreviation is the old one and the factor is the other
    // program's.
    EXPECT_EQ(Count("ABR = 'USD' AND CONVERSION = 1300.0"), 1);
    // The second save goes through because the user has now been told of the change. It writes
    // what the editor holds, so the factor goes from 1300 back to 1234.5.
    editor->accept();  // the user's own choice now
    EXPECT_FALSE(editor->isVisible());
  });
  page.ModifyButton()->click();
  EXPECT_TRUE(reached);
  // Still the one message of the first attempt; the second save added none.
  EXPECT_EQ(prompt.told.size(), 1);
  EXPECT_EQ(Count("ID = 2 AND ABR = 'US$' AND CONVERSION = 1234.5"), 1);
}

// A deletion that would be refused is not asked about: the refusal comes alone,
// even when the accounts took the currency after the page was shown.
TEST_F(CurrenciesPageTest, ACurrencyInUseGetsOnlyTheRefusalNamingItsAccounts) {
  struct Case {
    const char* accounts;
    const char* told;
  };
  // The third case has five accounts, but "Otra" uses currency 1, so four are counted and three
  // named.
  const Case cases[] = {
      {"(0, 1, 'Caja', 2)",
       "No se puede eliminar la moneda «Dólar»: la usa 1 cuenta («Caja»). Cambie antes la moneda de esa cuenta."},
      {"(0, 1, 'Caja', 2), (0, 2, 'Banco', 2)",
       "No se puede eliminar la moneda «Dólar»: la usan 2 cuentas («Caja», «Banco»). "
       "Cambie antes la moneda de esas cuentas."},
      {"(0, 1, 'A', 2), (0, 2, 'B', 2), (0, 3, 'C', 2), (0, 4, 'D', 2), (0, 5, 'Otra', 1)",
       "No se puede eliminar la moneda «Dólar»: la usan 4 cuentas («A», «B», «C»…). "
       "Cambie antes la moneda de esas cuentas."},
  };
  AddThree();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accounts);
    db.execDML("DELETE FROM ACCOUNTS");
    // Built before the accounts are inserted, so the page can learn of them only by asking the
    // database when the button is pressed.
    CDlgCurrencies page(db);
    db.execDML(std::string("INSERT INTO ACCOUNTS (ID_PARENT, ID, NAME, ID_CUR) VALUES ") + c.accounts);
    page.Grid()->SelectRow(2);  // Dólar
    prompt.asked.clear();
    prompt.told.clear();
    // If the question did come, this yes would let the deletion go ahead and the counts below
    // would show it.
    prompt.answers = {true};
    page.DeleteButton()->click();
    EXPECT_TRUE(prompt.asked.isEmpty()) << prompt.asked.join("|").toStdString();
    EXPECT_EQ(prompt.told, QStringList{QString::fromUtf8(c.told)});
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(page.Grid()->GetRowCount(), 4);
  }
}

TEST_F(CurrenciesPageTest, AfterDeletingTheLastRowModifyAnswers148) {
  AddThree();
  CDlgCurrencies page(db);
  page.Grid()->SelectRow(3);
  prompt.answers = {true};
  page.DeleteButton()->click();
  ASSERT_EQ(Count(), 2);
  // The selected row number stays at 3, but the grid now has only the header and rows 1 and 2. A
  // number past the end must count as no selection, or the button would act on a row that is gone.
  EXPECT_EQ(page.SelectedRow(), 3);
  page.ModifyButton()->click();
  EXPECT_EQ(prompt.told, QStringList{k148});
}

// A cancelled editor wrote nothing, so the list is not read again.
TEST_F(CurrenciesPageTest, ACancelledEditorWritesAndRefreshesNothing) {
  struct Case {
    const char* what;
    bool modify;
  };
  AddThree();
  for (const Case& c : {Case{"new", false}, Case{"modify", true}}) {
    SCOPED_TRACE(c.what);
    CDlgCurrencies page(db);
    int refreshes = 0;
    // The refresher is found as a child of the page, and its signal counts each new reading of the
    // list.
    QObject::connect(page.findChild<CPageRefresh*>(), &CPageRefresh::refreshed, [&] { ++refreshes; });
    bool opened = false;
    // Has to be set up before either button is clicked, since the click returns only after the
    // editor has closed.
    WhenEditorOpens(&page, [&](CDlgCurAdd& editor) {
      opened = true;
      // A name no row has, so any write, whether a new row or a changed one, would be found by the
      // count below.
      editor.NameField()->setText("Nunca");
      editor.CancelButton()->click();
    });
    if (c.modify) {
      page.Grid()->SelectRow(1);
      page.ModifyButton()->click();
    } else {
      page.NewButton()->click();
    }
    // Without this check the other two would also pass if no editor had appeared.
    EXPECT_TRUE(opened);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(Count("NAME = 'Nunca'"), 0);
  }
}

TEST_F(CurrenciesPageTest, ModifyOpensTheEditorOnTheSelectedCurrency) {
  AddThree();
  CDlgCurrencies page(db);
  page.Grid()->SortByColumn(0, false);  // Peso, Dólar, Bolívar
  page.Grid()->SelectRow(3);
  WhenEditorOpens(&page, [&](CDlgCurAdd& editor) {
    EXPECT_EQ(editor.windowTitle(), "Modificación de Moneda");
    EXPECT_EQ(editor.NameField()->text(), "Bolívar");
    EXPECT_EQ(editor.AbrField()->text(), "VES");
    EXPECT_FALSE(editor.DefaultBox()->isChecked());
    EXPECT_EQ(editor.ConversionField()->GetValue(), 1234567.0);
    // Changes the name only; the other fields must be stored as they were loaded.
    editor.NameField()->setText("Bolívar digital");
    editor.OkButton()->click();
  });
  page.ModifyButton()->click();
  EXPECT_TRUE(prompt.told.isEmpty()) << prompt.told.join("|").toStdString();
  EXPECT_EQ(Count("ID = 7 AND NAME = 'Bolívar digital' AND ABR = 'VES'"), 1);
  // The descending sort survives the reload, and "Bolívar digital" still comes after "Peso" and
  // "Dólar", so the currency stays at row 3.
  EXPECT_EQ(page.Grid()->GetItemText(3, 0), "Bolívar digital");
  EXPECT_EQ(page.SelectedRow(), 3);
}

// Enter and a double click open the currency as "Modificar" does; Supr asks as
// "Eliminar" does.
TEST_F(CurrenciesPageTest, KeysOnTheListOpenAndDeleteTheCurrency) {
  AddThree();
  CDlgCurrencies page(db);
  // The grid needs its real layout before visualRect can give the place where the mouse has to
  // click.
  page.show();
  page.Grid()->SelectRow(2);
  const auto enter = [&] { QTest::keyClick(page.Grid(), Qt::Key_Return); };
  const auto doubleClick = [&] {
    // visualRect answers in the coordinates of the viewport, so the mouse events go to the
    // viewport and not to the grid itself.
    const QRect place = page.Grid()->visualRect(page.Grid()->currentIndex());
    // A double click comes after the click that chose the row.
    QTest::mouseClick(page.Grid()->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(page.Grid()->viewport(), Qt::LeftButton, {}, place.center());
  };
  const struct {
    const char* how;
    std::function<void()> act;
  } ways[] = {{"double click", doubleClick}, {"Enter", enter}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // Empty again for each way, so one that opens nothing cannot pass on the text left by the
    // other.
    QString opened;
    WhenEditorOpens(&page, [&](CDlgCurAdd& editor) {
      opened = editor.windowTitle() + " " + editor.NameField()->text();
      editor.CancelButton()->click();
    });
    way.act();
    EXPECT_EQ(opened, QString::fromUtf8("Modificación de Moneda Dólar"));
  }
  // A "No" keeps all three currencies, as the question is what matters here.
  prompt.answers = {false};
  QTest::keyClick(page.Grid(), Qt::Key_Delete);
  EXPECT_EQ(prompt.asked, QStringList{k147 + QStringLiteral("\nLa moneda «Dólar» (USD).")});
}

TEST_F(CurrenciesPageTest, NewCurrencyAppearsInTheList) {
  AddThree();
  CDlgCurrencies page(db);
  WhenEditorOpens(&page, [&](CDlgCurAdd& editor) {
    EXPECT_EQ(editor.windowTitle(), "Nueva Moneda");
    editor.NameField()->setText("Real");
    editor.AbrField()->setText("BRL");
    editor.ConversionField()->SetValue(0.5);
    editor.OkButton()->click();
  });
  page.NewButton()->click();
  ASSERT_EQ(page.Grid()->GetRowCount(), 5);
  // The highest ID was 7, so the new currency gets 8 and comes last in the list.
  EXPECT_EQ(Row(page, 4), (QStringList{"Real", "BRL", "No", "  0,5000", "8"}));
  // The page selects the new currency, so "Modificar" or "Eliminar" can follow at once.
  EXPECT_EQ(page.SelectedRow(), 4);
}

TEST_F(CurrenciesPageTest, LaysOutOnResize) {
  CDlgCurrencies page(db);
  page.resize(600, 400);
  page.show();
  // Everything keeps a margin of 5. The buttons are 32 high, so they start at 400 - 5 - 32 = 363,
  // and the grid gets 363 - 5 - 5 = 353 in height and 600 - 10 = 590 in width. Each button starts
  // 105 after the one before: its width of 100 and a gap of 5.
  EXPECT_EQ(page.Grid()->geometry(), QRect(5, 5, 590, 353));
  EXPECT_EQ(page.NewButton()->geometry(), QRect(5, 363, 100, 32));
  EXPECT_EQ(page.ModifyButton()->geometry(), QRect(110, 363, 100, 32));
  EXPECT_EQ(page.DeleteButton()->geometry(), QRect(215, 363, 100, 32));
  // Never so small that the buttons leave the page or cover the list.
  page.resize(1, 100);
  // Qt raises a requested size to the minimum of the widget, so asking for 1 by 100 gives exactly
  // that minimum if the page has set one large enough.
  EXPECT_EQ(page.size(), page.minimumSize());
  // QRect::right() is the last column inside the rectangle, x + width - 1. For a button at 215
  // that is 314, so the page must be at least 319 wide.
  EXPECT_LE(page.DeleteButton()->geometry().right(), page.width() - 5);
  EXPECT_LT(page.Grid()->geometry().bottom(), page.NewButton()->geometry().top());
}

}  // namespace
