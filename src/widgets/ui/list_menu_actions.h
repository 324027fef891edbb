// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenu;
class QWidget;

// Makes `action` one that every list's context menu in `window` offers, after
// the list's own items; the window owns nothing more than it did.
void OfferInListMenus(QWidget& window, QAction* action);

// Adds to `menu`, under a separator, the actions offered to list menus by the
// window `list` sits in; nothing when it offers none.
void AddWindowListActions(QMenu& menu, const QWidget& list);
