// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// A long wait shown to the user, with a "Detener" button, from the moment the
// prompter starts it until it is destroyed. It appears only once the wait has
// lasted a moment, so that short work never flashes a window. The one who waits
// calls StopRequested() regularly; that is also what keeps the windows painted.
class WaitIndicator {
 public:
  virtual ~WaitIndicator() = default;
  // Replaces the text that says what is being waited for.
  virtual void SetText(const QString& text) = 0;
  // `done` of `total` steps; a total of 0 or less shows a bar without an end.
  virtual void SetProgress(qint64 done, qint64 total) = 0;
  // Lets the windows repaint and the stop button work; true once the user has
  // asked to stop (the button, Escape or the close box), and from then on.
  virtual bool StopRequested() = 0;
};
