// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/list_menu_actions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// Marks actions with a dynamic property while adding them to a window, and later puts the marked
// ones into a list's menu. The window's own action list is the only register, so there is no
// second one to keep in step.
constexpr const char* kOffered = "offeredInListMenus";

}  // namespace

void OfferInListMenus(QWidget& window, QAction* action) {
  action->setProperty(kOffered, true);
  window.addAction(action);
}

void AddWindowListActions(QMenu& menu, const QWidget& list) {
  bool first = true;
  for (QAction* action : list.window()->actions()) {
    if (!action->property(kOffered).toBool()) continue;
    // The separator waits for the first marked action, so without one the menu stays untouched.
    if (first) menu.addSeparator();
    first = false;
    menu.addAction(action);
  }
}
