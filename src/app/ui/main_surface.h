// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;
class QString;

// What the main window lets its pages do to it: show one of them, say a line
// at its bottom for a few seconds, and add to the tray menu.
class CMainSurface {
 public:
  virtual ~CMainSurface() = default;

  // Shows page `index` (0 to 3) as choosing it in the list does.
  virtual void ShowPage(int index) = 0;
  // Shows `text` at the bottom of the window for a few seconds, replacing any
  // line still shown.
  virtual void ShowNotice(const QString& text) = 0;
  // The tray icon's menu; null without a notification area.
  virtual QMenu* TrayMenu() = 0;
};
