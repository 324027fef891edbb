// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/dlg_info_add.h"
#include <QDialog>
#include <QVBoxLayout>

#include <QHeaderView>

#include "transactions/ui/remark_edit.h"

#include "page_fixture.h"
#include "data/recorded_write.h"
#include "res/string_table.h"
#include "transactions/journal_store.h"
#include "widgets/ui/qt_text.h"

namespace {

TEST_F(PageTest, EmptyJournalShowsHeaderOnlyAndRefusesModifyAndDelete) {
  CDunroDlg& p = OpenPage();
  EXPECT_EQ(Grid().GetRowCount(), 1);
  const QStringList headers{"Fecha", "Desde", "Hacia", "Monto", "Obs", "ID"};
  for (int column = 0; column < 6; ++column) EXPECT_EQ(Grid().GetHeaderText(column), headers[column]);
  EXPECT_EQ(Grid().GetColumnWidth(5), 0);

  for (QPushButton* button : {p.ModifyButton(), p.DeleteButton()}) {
    SCOPED_TRACE(ToUtf8(button->text()));
    prompt.told.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(prompt.told, QStringList{Tr(ids::kNoRowSelected)});
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_EQ(p.Editor(), nullptr);
  }
}

TEST_F(PageTest, ListsTheJournalInDateOrderWithNamesAndRightAlignedAmounts) {
  AddTransaction(5, "2024-03-05", 1, 2, "1234.5", "L'été \"50%\"");
  AddTransaction(2, "2007-03-05", 2, 1, "7", "");
  AddTransaction(9, "2010-01-01", 1, 17, "1", "cuenta borrada");
  OpenPage();
  ASSERT_EQ(Grid().GetRowCount(), 4);
  const QStringList expected[] = {
      {"2007-03-05", "Banco", "Caja", "    7,00", "", "2"},
      {"2010-01-01", "Caja", "#17", "    1,00", "cuenta borrada", "9"},
      {"2024-03-05", "Caja", "Banco", " 1.234,50", "L'été \"50%\"", "5"},
  };
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    for (int column = 0; column < 6; ++column) EXPECT_EQ(Cell(row, column), expected[row - 1][column]);
    EXPECT_TRUE(Grid().IsItemRightAligned(row, 3));
    EXPECT_FALSE(Grid().IsItemRightAligned(row, 4));
  }
}

TEST_F(PageTest, LayoutFollowsThePageSize) {
  CDunroDlg& p = OpenPage();
  p.resize(800, 500);
  EXPECT_EQ(p.Grid()->geometry(), QRect(5, 30, 790, 428));
  EXPECT_EQ(p.FilterField()->geometry(), QRect(35, 5, 760, 20));
  EXPECT_EQ(p.DeleteButton()->geometry(), QRect(215, 463, 100, 32));
  const int widths[] = {70, 183, 183, 80, 244, 0};
  for (int column = 0; column < 6; ++column) EXPECT_EQ(Grid().GetColumnWidth(column), widths[column]) << column;

  // Never so small that a control covers another or leaves the page.
  p.resize(150, 100);
  EXPECT_EQ(p.size(), p.minimumSize());
  EXPECT_LE(p.ScheduledButton()->geometry().right(), p.width() - 5);  // the last of the row
  EXPECT_GT(p.Grid()->height(), 60);
}

// The list is worked from the keyboard: Enter or a double click opens the row
// as "Modificar" does, Supr deletes it as "Eliminar" does, Ctrl+F goes to the filter.
TEST_F(PageTest, KeysOnTheListOpenDeleteAndFind) {
  AddTransaction(1, "2024-03-05", 1, 2, "10", "pago");
  AddTransaction(2, "2024-03-06", 2, 1, "20", "cobro");
  CDunroDlg& p = OpenPage();
  Grid().SelectRow(1);
  Grid().setFocus();
  QTest::keyClick(&Grid(), Qt::Key_Return);
  ASSERT_NE(p.Editor(), nullptr);
  EXPECT_TRUE(p.Editor()->isVisible());
  EXPECT_TRUE(p.Editor()->Modifying());
  EXPECT_EQ(p.Editor()->RemarkField()->Remark(), "pago");
  p.Editor()->OnCancel();

  Grid().SelectRow(2);
  const QRect place = Grid().visualRect(Grid().currentIndex());
  QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, place.center());
  QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, place.center());
  EXPECT_TRUE(p.Editor()->isVisible());
  EXPECT_EQ(p.Editor()->RemarkField()->Remark(), "cobro");
  p.Editor()->OnCancel();

  prompt.answers = {true};
  Grid().setFocus();
  QTest::keyClick(&Grid(), Qt::Key_Delete);
  EXPECT_EQ(prompt.asked.size(), 1);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(VisibleIds(), QStringList{"1"});

  p.FilterField()->setText("pa");
  p.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  Grid().setFocus();
  QTest::keyClick(&Grid(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(p.FilterField()->hasFocus());
  EXPECT_EQ(p.FilterField()->selectedText(), "pa");
}

TEST_F(PageTest, FilterHidesRowsOnEveryKeystroke) {
  AddTransaction(1, "2007-03-05", 1, 2, "10", "pago ABC");
  AddTransaction(2, "2007-04-01", 1, 2, "20", "compra del 2007-03");
  AddTransaction(12, "2008-01-01", 2, 1, "5", "");
  AddTransaction(3, "2008-02-01", 1, 4, "1234.5", "Café Élite");
  CDunroDlg& p = OpenPage();

  struct Case {
    const char* typed;
    QStringList visible;
  };
  const Case cases[] = {
      {"2007-03", {"1", "2"}}, {"abc", {"1"}},   {"12", {"12"}},         {"élite", {"3"}},
      {"ÉLITE", {"3"}},        {"1.234", {"3"}}, {"", {"1", "2", "12", "3"}}, {"comida", {"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    p.FilterField()->clear();
    TypeText(p.FilterField(), QString::fromUtf8(c.typed));
    EXPECT_EQ(VisibleIds(), c.visible);
  }

  // A reload keeps the filter applied: the text still reads "abc".
  p.FilterField()->setText(QStringLiteral("abc"));
  p.ReloadList();
  EXPECT_EQ(VisibleIds(), (QStringList{"1"}));
  EXPECT_EQ(p.FilterField()->text(), QStringLiteral("abc"));

  // A row put while the filter is active is shown in its place, until the text changes.
  p.FilterField()->clear();
  TypeText(p.FilterField(), QStringLiteral("abc"));
  AddTransaction(40, "2001-01-01", 1, 2, "1.00", "nada");
  p.ShowTransactions({40});
  EXPECT_EQ(VisibleIds(), (QStringList{"40", "1"}));
  QTest::keyClick(p.FilterField(), Qt::Key_Backspace);
  EXPECT_EQ(VisibleIds(), (QStringList{"1"}));
}

TEST_F(PageTest, FilterFollowsTheRowsAfterAHeaderSort) {
  AddTransaction(1, "2007-01-01", 1, 2, "10", "zeta");
  AddTransaction(2, "2007-02-01", 1, 2, "20", "alfa");
  AddTransaction(3, "2007-03-01", 1, 2, "30", "beta");
  CDunroDlg& p = OpenPage();
  Grid().SortByColumn(4, true);
  ASSERT_EQ(Cell(1, 4), QStringLiteral("alfa"));
  QTest::keyClicks(p.FilterField(), QStringLiteral("zeta"));
  EXPECT_EQ(VisibleIds(), QStringList{"1"});
}

// After a header sort the selection marks the same transaction: "Eliminar"
// and "Modificar" act on the one the user chose, with or without a filter.
TEST_F(PageTest, AHeaderSortKeepsTheSelectionOnTheSameTransaction) {
  AddTransaction(1, "2007-01-01", 1, 2, "30", "uno");
  AddTransaction(2, "2007-02-01", 2, 1, "10", "dos");
  AddTransaction(3, "2007-03-01", 1, 2, "20", "tres");
  CDunroDlg& p = OpenPage();
  Grid().SelectRow(1);  // ID 1
  QHeaderView* header = Grid().horizontalHeader();
  const auto clickHeader = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  clickHeader(3);  // by "Monto": 10, 20, 30
  ASSERT_EQ(Cell(3, 5), QStringLiteral("1"));
  EXPECT_EQ(p.SelectedRow(), 3);
  EXPECT_EQ(Grid().GetSelectedRow(), 3);
  QTest::keyClicks(p.FilterField(), QStringLiteral("o"));  // uno, dos
  clickHeader(3);  // 30, 20, 10
  EXPECT_EQ(p.SelectedRow(), 1);

  prompt.answers = {true};
  QTest::mouseClick(p.DeleteButton(), Qt::LeftButton);
  ASSERT_EQ(prompt.asked.size(), 1);
  EXPECT_TRUE(prompt.asked.front().endsWith(QStringLiteral("La transacción del 2007-01-01 de «Caja» a «Banco» por 30,00.")))
      << ToUtf8(prompt.asked.front());
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = 1"), 0);
  EXPECT_EQ(Count(), 2);
}

TEST_F(PageTest, DeleteKeepsTheSelectedRowIndex) {
  for (int id = 1; id <= 3; ++id) AddTransaction(id, "2020-01-0" + std::to_string(id), 1, 2, "1", "");
  CDunroDlg& p = OpenPage();
  Grid().SelectRow(2);
  ASSERT_EQ(p.SelectedRow(), 2);

  prompt.answers = {false};  // No: nothing happens
  QTest::mouseClick(p.DeleteButton(), Qt::LeftButton);
  // The question keeps its text and says on a second line which transaction goes.
  EXPECT_EQ(prompt.asked,
            QStringList{Tr(ids::kConfirmDeleteRow) + QStringLiteral("\nLa transacción del 2020-01-02 de «Caja» a «Banco» por 1,00.")});
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Grid().GetRowCount(), 4);

  prompt.answers = {true};
  QTest::mouseClick(p.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = 2"), 0);
  EXPECT_EQ(p.SelectedRow(), 2);
  ASSERT_EQ(Grid().GetRowCount(), 3);
  EXPECT_EQ(Cell(2, 5), QStringLiteral("3"));  // the row that moved up

  prompt.answers = {true};  // now the last row
  QTest::mouseClick(p.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM DUNRO WHERE ID = 3"), 0);
  EXPECT_EQ(p.SelectedRow(), 2);
  EXPECT_EQ(Grid().GetRowCount(), 2);

  prompt.told.clear();
  prompt.asked.clear();
  QTest::mouseClick(p.DeleteButton(), Qt::LeftButton);  // nothing left at row 2
  EXPECT_EQ(prompt.told, QStringList{Tr(ids::kNoRowSelected)});
  EXPECT_TRUE(prompt.asked.isEmpty());
  EXPECT_EQ(Count(), 1);

  // The filter still knows the remaining row.
  QTest::keyClicks(p.FilterField(), QStringLiteral("2020-01-01"));
  EXPECT_EQ(VisibleIds(), QStringList{"1"});
}

// Cuentas counts from the page's rows only while they are the file's
// transactions: a write the page has not shown, or another program's change
// it has not read yet, withdraws them.
TEST_F(PageTest, TheRowsAreOfferedWhileTheyAreTheFilesTransactions) {
  for (int id = 1; id <= 3; ++id) AddTransaction(id, "2020-01-0" + std::to_string(id), 1, 2, "1", "");
  CDunroDlg& p = OpenPage();
  ASSERT_NE(p.CurrentStore(), nullptr);
  EXPECT_EQ(p.CurrentStore()->size(), 3u);

  {
    RecordedWrite write(db, "cambio");
    write.Touch(Table::Dunro, 2);
    db.execDML("UPDATE DUNRO SET AMOUNT = 7 WHERE ID = 2");
    write.Commit();
  }
  EXPECT_EQ(p.CurrentStore(), nullptr);
  p.ShowTransactions({2});
  EXPECT_NE(p.CurrentStore(), nullptr);

  Grid().SelectRow(1);
  prompt.answers = {true};
  QTest::mouseClick(p.DeleteButton(), Qt::LeftButton);
  ASSERT_EQ(Count(), 2);
  ASSERT_NE(p.CurrentStore(), nullptr);
  EXPECT_EQ(p.CurrentStore()->size(), 2u);

  p.hide();
  FileChange outside;
  outside.origin = ChangeOrigin::Outside;
  db.hub().Publish(outside);
  EXPECT_EQ(p.CurrentStore(), nullptr);
  p.show();  // read again at its showing
  EXPECT_NE(p.CurrentStore(), nullptr);
}

// The page sits in a dialog-like main window: Escape must not close it and
// Enter in the filter must press no button.
TEST_F(PageTest, EscapeAndEnterInTheFilterPressNoButton) {
  QDialog window;
  auto* layout = new QVBoxLayout(&window);
  auto* p = new CDunroDlg(db, Accounts(), &window);
  layout->addWidget(p);
  window.show();
  bool closed = false;
  QObject::connect(&window, &QDialog::finished, [&] { closed = true; });
  p->FilterField()->setFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    QTest::keyClick(p->FilterField(), key);
    EXPECT_FALSE(closed);
    EXPECT_EQ(p->Editor(), nullptr);
    EXPECT_TRUE(prompt.told.isEmpty());
    EXPECT_TRUE(window.isVisible());
  }
}

}  // namespace

namespace {

// After a restore from the tray the main window keeps above all others; the
// editor must then keep above it, or it opens out of sight behind a disabled window.
TEST_F(PageTest, TheEditorKeepsAboveAMainWindowThatKeepsAboveAll) {
  for (const bool onTop : {false, true}) {
    SCOPED_TRACE(onTop);
    QWidget main;
    main.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    auto* hosted = new CDunroDlg(db, Accounts(), &main);
    main.show();
    hosted->OnNew();
    ASSERT_NE(hosted->Editor(), nullptr);
    EXPECT_TRUE(hosted->Editor()->isVisible());
    EXPECT_EQ(hosted->Editor()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    EXPECT_FALSE(main.isEnabled());
    hosted->Editor()->reject();
  }
}

// While the editor is shown the main window is disabled: closing it must not
// end the program under the editor, and minimising must not leave a disabled
// window with the editor out of reach.
TEST_F(PageTest, TheMainWindowBehindTheEditorIsNotClosedAndBringsTheEditorBack) {
  QWidget main;
  auto* hosted = new CDunroDlg(db, Accounts(), &main);
  main.show();
  hosted->OnNew();
  CDlgInfoAdd* editor = hosted->Editor();
  ASSERT_NE(editor, nullptr);

  EXPECT_FALSE(main.close());
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(editor->isVisible());

  // Minimised on its own, the editor comes back at once.
  editor->setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_FALSE(editor->isMinimized());

  // Minimised with the main window gone to the tray, it waits, and comes back
  // with the main window.
  main.hide();
  editor->setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_TRUE(editor->isMinimized());
  // A restore from the tray puts the main window above all others.
  main.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  main.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(editor->isMinimized());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  // Once the editor is closed the main window closes as usual.
  editor->reject();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_TRUE(main.close());
}

// A file that cannot be written says so before an editor opens on entries that
// could never be saved.
TEST_F(PageTest, WritingButtonsOfAReadOnlyFileSaySoAndOpenNothing) {
  AddTransaction(1, "2024-03-01", 1, 2, "5", "uno");
  OpenPage();
  db.setReadOnlyReason("El archivo de datos es de solo lectura.");
  Grid().SelectRow(1);
  for (QPushButton* button : {page->NewButton(), page->ModifyButton(), page->DeleteButton()}) {
    SCOPED_TRACE(button->text().toStdString());
    prompt.told.clear();
    prompt.answers = {true};
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(prompt.told, QStringList{"El archivo de datos es de solo lectura."});
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_EQ(page->Editor(), nullptr);
  }
  EXPECT_EQ(Count(), 1);
}

}  // namespace
