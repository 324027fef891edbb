// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/main_pages.h"
#include "app/ui/main_surface.h"

class CPageList;
class CTrayNot;
class QLabel;
class QTimer;

// The main window: the page list at the left, the selected page filling the
// rest, a line under the page for notices, and the tray icon. Run modally;
// closing it ends the program.
class CDlgMain : public QDialog, public CMainSurface {
  Q_OBJECT

 public:
  struct Options {
    std::string commandLine;     // the whole command line text; ending in "MIN" starts hidden
    bool trayAvailable = false;  // whether a notification area exists
    std::string dataFile;        // the data file's path, named in the title; may be empty
  };

  // Builds the window with its list, its four pages from `pages` and its tray
  // icon. `pages` must outlive the window. Throws CppSQLite3Exception when a
  // page cannot load.
  CDlgMain(CMainPages& pages, const Options& options, QWidget* parent = nullptr);
  ~CDlgMain() override;

  // Shows the window and runs until it is closed; returns the dialog's result.
  // Unlike exec(), hiding the window (to the tray) does not end the run.
  int Run();

  // Brings the window back from the tray: from now on it may show, and it stays
  // above other windows. Nothing before the tray icon exists.
  void RestoreFromTray();
  // Brings the window to the front for a second start on the same file: out of
  // the tray as a restore does, or raised and activated without a tray.
  void BringToFront();

  // Shows page `index` of the list: runs the refresh for the page being left and
  // remembers it.
  void OnPageSelected();

  // Lays out the list and pages for a client area of cx x cy; nothing unless
  // cx > 400 and cy > 200. Ends with a page switch.
  void OnSize(int cx, int cy);

  void ShowPage(int index) override;
  void ShowNotice(const QString& text) override;
  QMenu* TrayMenu() override;
  // The notice line; hidden when nothing is said.
  QLabel* Notice() const { return m_notice; }

  // Refuses to become visible while a hidden start holds.
  void setVisible(bool visible) override;

  CPageList* PageList() const { return m_pageList; }
  QWidget* Page(int index) const { return m_pages.at(static_cast<size_t>(index)); }
  CTrayNot* Tray() const { return m_pTray.get(); }
  int LastPage() const { return m_nLastPage; }
  bool MayShow() const { return m_bMayShow; }
  bool TrayReady() const { return m_bTrayReady; }

 public slots:
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillPageList();
  void CreatePages();
  void SetMinimumFromPages();
  void ShowOnlyPage(int index);
  void HideToTray();
  void HideNotice();
  bool PlaceChildren(int cx, int cy);

  CMainPages& m_pagesSource;
  bool m_bTrayAvailable;
  CPageList* m_pageList = nullptr;
  std::array<QWidget*, CMainPages::kPageCount> m_pages{};
  bool m_bPagesCreated = false;
  std::unique_ptr<CTrayNot> m_pTray;
  bool m_bTrayReady = false;
  int m_nLastPage = -1;
  bool m_bMayShow = true;
  QEventLoop* m_pRunLoop = nullptr;
  QLabel* m_notice = nullptr;
  QTimer* m_noticeTimer = nullptr;
  std::optional<QPoint> m_hiddenAt;  // where the window was when it went to the tray
};
