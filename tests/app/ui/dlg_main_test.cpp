// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/dlg_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

#include "app/ui/fake_pages.h"
#include "app/ui/tray_not.h"
#include "support/ui/recording_prompt.h"
#include "widgets/ui/page_list.h"

namespace {

// Drives CDlgMain over FakePages, which records the pages created and refreshed, so the window is
// tested apart from the real pages. A test builds a dialog from a command line, a
// notification-area flag and a file path, acts on it through its list, key events, OnSize, window
// states or the tray icon's signals, and reads back visibility, geometry or the recorded
// refreshes. That record belongs to the fixture and keeps growing, so tests that measure a single
// step clear it first.
constexpr const char* kPlainStart = "/opt/dunro/dunro";

class DlgMainTest : public ::testing::Test {
 protected:
  // The empty third option is the data file's path, which leaves the title without a file name;
  // the title test builds its dialogs directly to set it.
  std::unique_ptr<CDlgMain> Make(const std::string& commandLine = kPlainStart, bool tray = true) {
    return std::make_unique<CDlgMain>(m_pages, CDlgMain::Options{commandLine, tray, {}});
  }

  // Selects list item `index` as a click would.
  static void Select(CDlgMain& dialog, int index) { dialog.PageList()->setCurrentRow(index); }

  // Uses isVisibleTo, which tells whether a page would show if the dialog did, so the result also
  // holds for a dialog that was never shown.
  static std::vector<bool> VisiblePages(const CDlgMain& dialog) {
    std::vector<bool> visible;
    for (int i = 0; i < CMainPages::kPageCount; ++i) visible.push_back(dialog.Page(i)->isVisibleTo(&dialog));
    return visible;
  }

  // Outlives the dialogs, which are locals of the test bodies and work on it by way of Make.
  FakePages m_pages;
};

TEST_F(DlgMainTest, ListHoldsTheFourPagesInOrderWithTransaccionesSelected) {
  const auto dialog = Make();
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Aplicación para manejo de finanzas personales"));

  const CPageList& list = *dialog->PageList();
  const QStringList expected = {"Transacciones", "Cuentas", "Monedas", QString::fromUtf8("Estadísticas")};
  // Has to stop the test on a mismatch, because the loop uses the list's count to index expected.
  ASSERT_EQ(list.count(), expected.size());
  for (int i = 0; i < list.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.item(i)->text(), expected[i]);
    EXPECT_FALSE(list.item(i)->icon().isNull());
    // An icon can be non-null and still have no image to draw, so one is rendered as well.
    EXPECT_FALSE(list.item(i)->icon().pixmap(32, 32).isNull());
  }
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(m_pages.created, (std::vector<int>{0, 1, 2, 3}));
  for (int i = 0; i < CMainPages::kPageCount; ++i) EXPECT_EQ(dialog->Page(i)->parentWidget(), dialog.get());

  dialog->show();
  EXPECT_EQ(VisiblePages(*dialog), (std::vector<bool>{true, false, false, false}));
}

TEST_F(DlgMainTest, PageSwitchShowsTheSelectedPageAndRefreshesTheOneLeft) {
  const auto dialog = Make();
  // The first layout has no page to leave.
  EXPECT_EQ(m_pages.refreshed, std::vector<int>{-1});
  EXPECT_EQ(dialog->LastPage(), 0);

  const struct {
    int select;
    // Equals the previous step's select, starting from page 0: the walk is 0, 1, 3, 2, 0, 1.
    int left;
  } steps[] = {{1, 0}, {3, 1}, {2, 3}, {0, 2}, {1, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "select " << step.select);
    // Cleared so that the next check also proves there was exactly one refresh per switch.
    m_pages.refreshed.clear();
    Select(*dialog, step.select);
    EXPECT_EQ(m_pages.refreshed, std::vector<int>{step.left});
    EXPECT_EQ(dialog->LastPage(), step.select);
    std::vector<bool> expected(CMainPages::kPageCount, false);
    expected[static_cast<size_t>(step.select)] = true;
    EXPECT_EQ(VisiblePages(*dialog), expected);
  }
}

TEST_F(DlgMainTest, LayoutOnlyAboveTheThresholdsAndEndsWithARefreshOfTheShownPage) {
  const auto dialog = Make();
  // Moves off the start page, so the refresh expected below is 1 and cannot be confused with a
  // default of 0.
  Select(*dialog, 1);
  // These snapshots are valid only until a layout happens, so the sizes that must be ignored come
  // first in the table.
  const QRect listBefore = dialog->PageList()->geometry();
  const QRect pageBefore = dialog->Page(1)->geometry();
  const int listWidth = listBefore.width();

  const struct {
    int cx, cy;
    bool laysOut;
  } cases[] = {{400, 300, false}, {800, 200, false}, {400, 200, false}, {401, 201, true}, {900, 700, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
    m_pages.refreshed.clear();
    // Called directly, so the sizes tested do not depend on what the window system would allow.
    dialog->OnSize(c.cx, c.cy);
    if (!c.laysOut) {
      EXPECT_EQ(dialog->PageList()->geometry(), listBefore);
      EXPECT_EQ(dialog->Page(1)->geometry(), pageBefore);
      EXPECT_TRUE(m_pages.refreshed.empty());
      continue;
    }
    // For 401 x 201 and a list 129 wide, the list is 181 high and the pages start at x = 149 with
    // a width of 401 - 129 - 30 = 242.
    EXPECT_EQ(dialog->PageList()->geometry(), QRect(10, 10, listWidth, c.cy - 20));
    for (int i = 0; i < CMainPages::kPageCount; ++i)
      EXPECT_EQ(dialog->Page(i)->geometry(), QRect(listWidth + 20, 10, c.cx - listWidth - 30, c.cy - 20));
    // No page is left here, so the refresh names the page on show.
    EXPECT_EQ(m_pages.refreshed, std::vector<int>{1});
    EXPECT_EQ(VisiblePages(*dialog), (std::vector<bool>{false, true, false, false}));
  }
}

TEST_F(DlgMainTest, ResizingTheShownWindowLaysItOut) {
  const auto dialog = Make();
  dialog->show();
  dialog->resize(640, 480);
  // Lets the events of showing and of the first resize run out, so that the record cleared next
  // holds only the second resize.
  QApplication::processEvents();
  m_pages.refreshed.clear();
  dialog->resize(700, 500);
  QApplication::processEvents();
  // QRect's bottomRight is the last point inside the rectangle, hence the extra -1: a margin of 10
  // in 700 x 500 gives (689, 489).
  EXPECT_EQ(dialog->Page(0)->geometry().bottomRight(), QPoint(700 - 10 - 1, 500 - 10 - 1));
  EXPECT_EQ(m_pages.refreshed, std::vector<int>{0});
}

TEST_F(DlgMainTest, ADatabaseErrorInTheRefreshIsShownAndTheSwitchGoesOn) {
  // Created before the dialog, so it is in place for anything the constructor might report and is
  // still there when the dialog is destroyed.
  RecordingPrompt prompt;
  // Fails the refresh made on leaving page 1. The first switch leaves page 0 and passes; the
  // second leaves page 1 and fails, hence one message.
  m_pages.failRefreshAt = 1;
  const auto dialog = Make();
  Select(*dialog, 1);
  Select(*dialog, 2);
  ASSERT_EQ(prompt.told.size(), 1);
  EXPECT_TRUE(prompt.told[0].contains("database is locked")) << prompt.told[0].toStdString();
  EXPECT_EQ(dialog->LastPage(), 2);
  EXPECT_EQ(VisiblePages(*dialog), (std::vector<bool>{false, false, true, false}));
}

TEST_F(DlgMainTest, HiddenStartOnlyForATrailingMinAndOnlyWithANotificationArea) {
  const struct {
    std::string commandLine;
    bool tray;
    bool shown;
  } cases[] = {
      {std::string(kPlainStart) + " MIN", true, false},
      {std::string(kPlainStart) + " /MIN", true, false},
      {std::string(kPlainStart) + " --db /tmp/x/Dunro.db MIN", true, false},
      {std::string(kPlainStart) + " min", true, true},
      {std::string(kPlainStart) + " MIN ", true, true},
      {"MI", true, true},
      {"", true, true},
      {kPlainStart, true, true},
      // No way back from the tray, so no hidden start.
      {std::string(kPlainStart) + " MIN", false, true},
  };
  // The mark must be the very end of the line, in capitals: "min" and "MIN " with a space after it
  // both show the window. "MI" and the empty line are shorter than the mark itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.commandLine << "\" tray " << c.tray);
    const auto dialog = Make(c.commandLine, c.tray);
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->isVisible(), c.shown);
    EXPECT_EQ(dialog->MayShow(), c.shown);
    // A later show is refused too, until the tray restores it.
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->isVisible(), c.shown);
  }
}

TEST_F(DlgMainTest, MinimisingHidesToTheTrayOrStaysAnOrdinaryMinimise) {
  for (const bool tray : {true, false}) {
    SCOPED_TRACE(testing::Message() << "tray " << tray);
    const auto dialog = Make(kPlainStart, tray);
    dialog->show();
    QApplication::processEvents();
    dialog->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    // Qt counts a minimised window as visible, so without a tray this stays true and isMinimized
    // below tells the difference.
    EXPECT_EQ(dialog->isVisible(), !tray);
    // Unlike a hidden start, minimising does not forbid a later show.
    EXPECT_TRUE(dialog->MayShow());
    if (tray) {
      ASSERT_NE(dialog->Tray()->Icon(), nullptr);
      EXPECT_TRUE(dialog->Tray()->Icon()->isVisible());
      dialog->RestoreFromTray();
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_FALSE(dialog->isMinimized());
    } else {
      EXPECT_TRUE(dialog->isMinimized());
      EXPECT_EQ(dialog->Tray()->Icon(), nullptr);
    }
  }
}

TEST_F(DlgMainTest, TrayBringsAHiddenStartBackAboveOtherWindows) {
  const std::string hiddenStart = std::string(kPlainStart) + " MIN";
  const auto doubleClick = [](CDlgMain& dialog) {
    // Emits the icon's own signal in place of the desktop, so no real click in a notification area
    // is needed.
    emit dialog.Tray()->Icon()->activated(QSystemTrayIcon::DoubleClick);
  };
  const auto singleClick = [](CDlgMain& dialog) { emit dialog.Tray()->Icon()->activated(QSystemTrayIcon::Trigger); };
  // A failed ASSERT returns from this lambda only; the caller goes on and its visibility check
  // then fails too.
  const auto menuItem = [](CDlgMain& dialog) {
    ASSERT_EQ(dialog.Tray()->Icon()->contextMenu()->actions().size(), 1);
    EXPECT_EQ(dialog.Tray()->RestoreAction()->text(), "Restore Dunro");
    dialog.Tray()->RestoreAction()->trigger();
  };
  const struct {
    const char* name;
    std::function<void(CDlgMain&)> act;
  } ways[] = {{"double click", doubleClick}, {"single click", singleClick}, {"menu item", menuItem}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const auto dialog = Make(hiddenStart, true);
    dialog->show();
    ASSERT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Tray()->Icon()->toolTip(), QString::fromUtf8("Aplicación Pelisto"));
    way.act(*dialog);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->MayShow());
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Once restored, it stays free to show.
    dialog->hide();
    dialog->show();
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(DlgMainTest, OtherTrayClicksDoNothing) {
  const auto dialog = Make(std::string(kPlainStart) + " MIN", true);
  dialog->show();
  // The dialog starts hidden and is shared by the three reasons, so a restore by one of them would
  // show up at once.
  for (const auto reason : {QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Context, QSystemTrayIcon::Unknown}) {
    SCOPED_TRACE(reason);
    emit dialog->Tray()->Icon()->activated(reason);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->MayShow());
  }
}

// The run is the program's only event loop: hiding to the tray must not end it.
TEST_F(DlgMainTest, TheRunOutlivesHidingToTheTrayAndEndsOnClose) {
  const auto dialog = Make(kPlainStart, true);
  std::vector<std::string> seen;
  // The dialog is the timer's context object, so the callback is dropped if the dialog is
  // destroyed first. The timers fire only once Run is processing events, and their delays of 0, 50
  // and 100 ms set the order.
  QTimer::singleShot(0, dialog.get(), [&] {
    seen.push_back(dialog->isVisible() ? "shown" : "hidden");
    dialog->setWindowState(Qt::WindowMinimized);
  });
  QTimer::singleShot(50, dialog.get(), [&] {
    seen.push_back(dialog->isVisible() ? "shown" : "hidden");
    dialog->RestoreFromTray();
  });
  QTimer::singleShot(100, dialog.get(), [&] {
    seen.push_back(dialog->isVisible() ? "shown" : "hidden");
    dialog->close();
  });
  // Blocks until the close in the last timer. Had hiding ended the loop, seen would hold only the
  // first "shown". No test line calls show(), so that first entry also proves that Run shows the
  // window.
  dialog->Run();
  EXPECT_EQ(seen, (std::vector<std::string>{"shown", "hidden", "shown"}));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->Tray()->Icon()->isVisible());
}

// A stray Escape or Enter must not end the run and its undo history.
TEST_F(DlgMainTest, NeitherEscapeNorEnterClosesTheWindow) {
  const struct {
    Qt::Key key;
    bool onList;
  } cases[] = {{Qt::Key_Escape, true}, {Qt::Key_Return, true}, {Qt::Key_Enter, true},
               {Qt::Key_Escape, false}, {Qt::Key_Return, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.onList ? " on the list" : " in a page"));
    const auto dialog = Make(kPlainStart, false);
    // Owned by page 0 through Qt's parent link, so it needs no delete.
    auto* field = new QLineEdit(dialog->Page(0));
    dialog->show();
    QWidget* target = c.onList ? static_cast<QWidget*>(dialog->PageList()) : field;
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    // Delivered straight to the target, with no need for the window to be active. A key the target
    // ignores travels up through its parents to the dialog, where closing could happen.
    QApplication::sendEvent(target, &press);
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(DlgMainTest, CtrlAndADigitShowThatPage) {
  const auto dialog = Make(kPlainStart, false);
  auto* field = new QLineEdit(dialog->Page(0));
  dialog->show();
  field->setFocus();
  const struct {
    Qt::Key key;
    // One less than the digit: Ctrl+3 selects index 2. The table ends on page 0, which the Ctrl+5
    // check after the loop relies on.
    int page;
  } cases[] = {{Qt::Key_3, 2}, {Qt::Key_2, 1}, {Qt::Key_4, 3}, {Qt::Key_1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // Looked up on each pass, because a switch hides the page holding the focus. There may be no
    // focus widget at all, for instance when the window is not active, and then the dialog gets
    // the key.
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog.get();
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier);
    QApplication::sendEvent(focus, &press);
    EXPECT_EQ(dialog->PageList()->GetCurSel(), c.page);
    EXPECT_TRUE(dialog->Page(c.page)->isVisibleTo(dialog.get()));
  }
  // Ctrl+5 names no page.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::ControlModifier);
  QApplication::sendEvent(dialog.get(), &press);
  EXPECT_EQ(dialog->PageList()->GetCurSel(), 0);
}

TEST_F(DlgMainTest, TheTitleNamesTheDataFile) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/home/ana/.local/share/Dunro/Dunro.db", "Dunro.db — Aplicación para manejo de finanzas personales"},
      {"copia 2024.db", "copia 2024.db — Aplicación para manejo de finanzas personales"},
      {"", "Aplicación para manejo de finanzas personales"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Only the last part of the path goes into the title, and an empty path leaves out the dash as
    // well.
    CDlgMain dialog(m_pages, CDlgMain::Options{kPlainStart, false, c.path});
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
  }
}

TEST_F(DlgMainTest, ClosingTheWindowRemovesTheTrayIcon) {
  const auto dialog = Make(kPlainStart, true);
  dialog->show();
  // Without this, the final check would also pass for an icon that had never been shown.
  ASSERT_TRUE(dialog->Tray()->Icon()->isVisible());
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->Tray()->Icon()->isVisible());
}

}  // namespace
