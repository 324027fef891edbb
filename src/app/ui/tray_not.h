// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class QAction;
class QMenu;

// The icon in the notification area. A double click or its one menu item asks
// for the main window back (restoreRequested); a single click does nothing.
// Where no notification area exists the object does nothing at all.
class CTrayNot : public QObject {
  Q_OBJECT

 public:
  // Shows `icon` with its tip and menu when `enabled`.
  CTrayNot(const QIcon& icon, bool enabled, QObject* parent = nullptr);
  ~CTrayNot() override;

  // Takes the icon out of the notification area; nothing when already removed
  // or disabled.
  void Remove();

  bool IsEnabled() const { return m_bEnabled; }
  // Null when disabled; for tests and the window's own checks.
  QSystemTrayIcon* Icon() const { return m_icon.get(); }
  QAction* RestoreAction() const { return m_restoreAction; }
  // The icon's menu, to which others may add; null when disabled.
  QMenu* Menu() const { return m_menu.get(); }

 signals:
  void restoreRequested();

 private:
  void OnActivated(QSystemTrayIcon::ActivationReason reason);

  bool m_bEnabled;
  std::unique_ptr<QMenu> m_menu;
  QAction* m_restoreAction = nullptr;
  std::unique_ptr<QSystemTrayIcon> m_icon;
};
