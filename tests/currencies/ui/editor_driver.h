// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "currencies/ui/cdlg_cur_add.h"

// Acts on the currency editor once the page's modal run has started, since
// the page waits inside that run until the editor closes. An editor the action
// left open is cancelled, so a fault shows as a failed expectation, not a hang.
inline void WhenEditorOpens(QWidget* page, std::function<void(CDlgCurAdd&)> act) {
  QTimer::singleShot(0, page, [page, act = std::move(act)] {
    CDlgCurAdd* editor = page->findChild<CDlgCurAdd*>();
    if (editor == nullptr) {
      ADD_FAILURE() << "no currency editor open";
      return;
    }
    act(*editor);
    if (editor->isVisible()) editor->reject();
  });
}
