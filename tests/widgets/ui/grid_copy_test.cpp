// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/number_separators.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/grid.h"

namespace {

// A shown journal-like grid under Spanish separators: date, amount, remark and
// a hidden ID, the amounts as the pages show them.
class GridCopyTest : public ::testing::Test {
 protected:
  // The separators are shared by the whole program, so the earlier ones are kept here for TearDown
  // to put back; otherwise a later test would run under Spanish ones.
  void SetUp() override {
    m_separators = CurrentSeparators();
    SetCurrentSeparators({",", "."});
    grid.resize(500, 300);
    grid.SetColumnCount(4);
    const char* headers[] = {"Fecha", "Monto", "Obs", "ID"};
    for (int column = 0; column < 4; ++column) grid.SetHeaderText(column, headers[column]);
    // Zero width is what hides the ID column, and the copies and exports below are expected to
    // leave it out for that reason.
    grid.SetColumnWidth(3, 0);
    grid.AppendRow(std::vector<std::string>{"2024-03-05", " 1.234,50", "Alquiler; marzo", "1"});
    grid.AppendRow(std::vector<std::string>{"2024-01-10", "   -5,00", "Pan", "2"});
    grid.AppendRow(std::vector<std::string>{"2024-02-01", "   12,00", "Café \"solo\"", "3"});
    grid.show();
    // A known text lets a test tell "nothing was copied" from "something empty was copied".
    QApplication::clipboard()->setText("antes");
  }
  void TearDown() override { SetCurrentSeparators(m_separators); }

  static QString Clipboard() { return QApplication::clipboard()->text(); }

  // Opens the context menu over a row (0: below the rows) and returns its entries;
  // `pick` is triggered when given.
  QStringList ContextMenu(int row, const QString& pick = {}) {
    QStringList entries;
    // Queued before the event is sent, because the open menu holds up the code below until it
    // closes. The timer fires while the menu is up, reads it and closes it. The captures are
    // references, so this must run before the method returns.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        // A disabled entry gets " (no)" after its text, so one list comparison checks both the
        // wording and the state.
        entries.append(action->text() + (action->isEnabled() ? "" : " (no)"));
        if (action->text() == pick) action->trigger();
      }
      menu->close();
    });
    // Grid rows count from 1 and model rows from 0, hence the minus one. For row 0 the point lies
    // 5 px above the bottom edge, clear of the three short rows in a grid 300 px high.
    const QPoint at = row > 0 ? grid.visualRect(grid.model()->index(row - 1, 0)).center()
                              : QPoint(5, grid.viewport()->height() - 5);
    // The simulated click only presses and releases the button; the context menu event has to be
    // sent separately, at the same point.
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
    return entries;
  }

  CGrid grid;
  // Being alive is enough for it to receive the grid's choosers, messages and waits: no test hands
  // it to the grid.
  RecordingPrompt prompt;

 private:
  NumberSeparators m_separators;
};

TEST_F(GridCopyTest, CopyAllGivesTheShownRowsInTheShownOrderAsCells) {
  grid.SortByColumn(0, true);
  grid.SetRowHidden(2, true);  // after the sort: 2024-02-01
  grid.CopyAll();
  EXPECT_EQ(Clipboard(),
            "Fecha\tMonto\tObs\n"
            "2024-01-10\t-5,00\tPan\n"
            "2024-03-05\t1234,50\tAlquiler; marzo\n");
}

TEST_F(GridCopyTest, CtrlCCopiesTheSelectedRowOnly) {
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "antes");  // nothing selected

  grid.SelectRow(3);
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  // Pasted into a text file or a spreadsheet, the remark reads as the list shows it.
  EXPECT_EQ(Clipboard(), "2024-02-01\t12,00\tCafé \"solo\"\n");
}

TEST_F(GridCopyTest, ContextMenuCopiesTheRowUnderThePointerOrEverything) {
  EXPECT_EQ(ContextMenu(0), (QStringList{"Copiar (no)", "Copiar todo", "Exportar a CSV…"}));
  // The right click also selects the row it falls on, as the check of the selected row below
  // shows.
  EXPECT_EQ(ContextMenu(2, "Copiar"), (QStringList{"Copiar", "Copiar todo", "Exportar a CSV…"}));
  EXPECT_EQ(Clipboard(), "2024-01-10\t-5,00\tPan\n");
  EXPECT_EQ(grid.GetSelectedRow(), 2);
  ContextMenu(1, "Copiar todo");
  EXPECT_TRUE(Clipboard().startsWith("Fecha\tMonto\tObs\n2024-03-05\t1234,50\t"));
}

TEST_F(GridCopyTest, ExportWritesSpanishCsvWhereTheUserChose) {
  QTemporaryDir dir;
  const QString path = dir.filePath("transacciones.csv");
  grid.SetExportName("transacciones.csv");
  // Each export takes one path from this list. Once it is used up, the next chooser counts as
  // cancelled, which the second export below relies on.
  prompt.saveFiles = {path};
  ContextMenu(1, "Exportar a CSV…");
  ASSERT_EQ(prompt.saveChoosers.size(), 1u);
  EXPECT_EQ(prompt.saveChoosers[0].title, "Exportar a CSV");
  EXPECT_EQ(prompt.saveChoosers[0].suggestedName, "transacciones.csv");
  EXPECT_EQ(prompt.saveChoosers[0].defaultSuffix, "csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  // A byte-order mark first, for spreadsheets of a decimal-comma locale.
  EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF"));
  // The three bytes of the mark are skipped. Only texts holding a semicolon or a quote are put in
  // quotes, with inner quotes doubled, and amounts lose their padding and thousands dot: "
  // 1.234,50" becomes 1234,50.
  EXPECT_EQ(QString::fromUtf8(written.mid(3)),
            "Fecha;Monto;Obs\r\n"
            "2024-03-05;1234,50;\"Alquiler; marzo\"\r\n"
            "2024-01-10;-5,00;Pan\r\n"
            "2024-02-01;12,00;\"Café \"\"solo\"\"\"\r\n");
  EXPECT_TRUE(prompt.told.isEmpty());

  // Cancelled: nothing is written; a folder that is not there: the user is told.
  grid.ExportCsv();
  EXPECT_EQ(prompt.saveChoosers.size(), 2u);
  prompt.saveFiles = {dir.filePath("no/hay/carpeta.csv")};
  grid.ExportCsv();
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].startsWith("No se pudo guardar el archivo «")) << prompt.told[0].toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("no/hay/carpeta.csv")));
}

TEST_F(GridCopyTest, LongListsShowTheirProgressAndCanBeStopped) {
  // With redraw off the 25,000 rows reach the view as one reset instead of 25,000 insertions. With
  // the three from SetUp the list has 25,003.
  grid.SetRedraw(false);
  for (int i = 0; i < 25000; ++i)
    grid.AppendRow(std::vector<std::string>{"2024-04-01", "    1,00", "fila " + std::to_string(i), "9"});
  grid.SetRedraw(true);

  prompt.stopWaitsAfterChecks = 2;
  grid.CopyAll();
  EXPECT_EQ(Clipboard(), "antes");
  ASSERT_EQ(prompt.waits.size(), 1u);
  EXPECT_TRUE(prompt.waits[0]->texts.value(0).startsWith("Copiando 25")) << prompt.waits[0]->texts.value(0).toStdString();
  EXPECT_TRUE(prompt.waits[0]->ended);

  QTemporaryDir dir;
  const QString path = dir.filePath("lista.csv");
  {
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("antes");
  }
  // One path for the export that is stopped and one for the export that runs to its end.
  prompt.saveFiles = {path, path};
  grid.ExportCsv();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "antes");  // stopped: the earlier file stays whole
  // Closed so that the same object can open the path again below and read what the next export
  // wrote.
  file.close();

  // With -1 the waits are not stopped any more.
  prompt.stopWaitsAfterChecks = -1;
  grid.ExportCsv();
  ASSERT_EQ(prompt.waits.size(), 3u);
  // This is the third wait, after the stopped copy and the stopped export. The last report comes
  // at 24576, a multiple of 4096, with 427 rows still to go; none follows for the full 25003.
  EXPECT_EQ(prompt.waits[2]->progress.back(), (std::pair<qint64, qint64>{24576, 25003}));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // One line end for each of the 25,003 rows and one for the headers.
  EXPECT_EQ(file.readAll().count('\n'), 25004);
  EXPECT_TRUE(prompt.told.isEmpty());
}

TEST_F(GridCopyTest, AnotherModelIsCopiedFromItsDisplayTexts) {
  QStandardItemModel other(2, 2);
  other.setHorizontalHeaderLabels({"Nombre", "Conversión"});
  other.setItem(0, 0, new QStandardItem("Euro"));
  other.setItem(0, 1, new QStandardItem("1,0000"));
  other.setItem(1, 0, new QStandardItem("Dólar"));
  other.setItem(1, 1, new QStandardItem("0,9200"));
  grid.setModel(&other);
  // This is Qt's own method, which counts from 0, so it hides "Euro"; the grid's SetRowHidden
  // counts the header as row 0.
  grid.setRowHidden(0, true);
  grid.CopyAll();
  EXPECT_EQ(Clipboard(), "Nombre\tConversión\nDólar\t0,9200\n");
  // The grid belongs to the fixture and outlives this local model, so it must let go of it before
  // the test ends.
  grid.setModel(nullptr);
}

}  // namespace
