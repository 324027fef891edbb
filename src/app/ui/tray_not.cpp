// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/tray_not.h"

#include <QAction>
#include <QMenu>

namespace {

// The tip and the menu item were always in these words, Spanish and English.
const char* const kTip = "Aplicación Pelisto";
const char* const kRestoreItem = "Restore Dunro";

}  // namespace

CTrayNot::CTrayNot(const QIcon& icon, bool enabled, QObject* parent) : QObject(parent), m_bEnabled(enabled) {
  if (!m_bEnabled) return;
  m_menu = std::make_unique<QMenu>();
  m_restoreAction = m_menu->addAction(QString::fromUtf8(kRestoreItem));
  connect(m_restoreAction, &QAction::triggered, this, &CTrayNot::restoreRequested);

  m_icon = std::make_unique<QSystemTrayIcon>(icon);
  m_icon->setToolTip(QString::fromUtf8(kTip));
  m_icon->setContextMenu(m_menu.get());
  connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CTrayNot::OnActivated);
  m_icon->show();
}

CTrayNot::~CTrayNot() { Remove(); }

void CTrayNot::Remove() {
  if (m_icon) m_icon->hide();
}

void CTrayNot::OnActivated(QSystemTrayIcon::ActivationReason reason) {
  // The context menu opens by itself on a right click. A single click restores
  // too: many desktops never report a double click on a tray icon.
  if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) emit restoreRequested();
}
