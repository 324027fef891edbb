// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ui/editor_window.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

Qt::WindowFlags EditorWindowFlags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void CenterOnWindow(QWidget* editor, const QWidget* over) {
  if (editor == nullptr || over == nullptr) return;
  const QWidget* main = over->window();
  // Inside the frames: before the editor is first shown its frame is not
  // known, and both frames are alike anyway.
  QRect target(QPoint(0, 0), editor->size());
  target.moveCenter(main->geometry().center());
  if (const QScreen* screen = main->screen()) {
    const QRect room = screen->availableGeometry();
    target.moveLeft(std::clamp(target.left(), room.left(), std::max(room.left(), room.right() - target.width())));
    target.moveTop(std::clamp(target.top(), room.top(), std::max(room.top(), room.bottom() - target.height())));
  }
  editor->move(target.topLeft() - (editor->geometry().topLeft() - editor->frameGeometry().topLeft()));
}
