// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class CMainSurface;

// The four pages of the main window, in list order. The main window only places,
// shows and hides them; what they are and what leaving one does is decided
// here, so the window does not depend on the page classes.
class CMainPages {
 public:
  static constexpr int kPageCount = 4;

  virtual ~CMainPages() = default;

  // Creates page `index` (0 to 3) as a child of `parent`, which owns it; called
  // once per page in index order. May throw CppSQLite3Exception.
  virtual QWidget* CreatePage(int index, QWidget* parent) = 0;

  // Tidies up after page `pageIndex`, which the user is leaving (at the end of
  // a layout: the page that stays shown); -1 before any page was shown. The
  // pages' data follows the change hub, not this. May throw CppSQLite3Exception.
  virtual void RefreshOnLeave(int pageIndex) = 0;

  // Called once the window has its pages and its tray icon; `surface` lives as
  // long as the pages do.
  virtual void Attach(CMainSurface& surface) { (void)surface; }
};
