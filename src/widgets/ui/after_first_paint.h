// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Runs work that can wait once a widget has been painted for the first time
// (queued, so the painting is done and on screen first), or after `latestMs`
// when it is not painted by then (a window started hidden). Runs it once;
// destroying this object first cancels it.
class CAfterFirstPaint : public QObject {
  Q_OBJECT

 public:
  CAfterFirstPaint(QWidget& painted, std::function<void()> work, int latestMs);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run();

  QWidget& m_painted;
  std::function<void()> m_work;
  QTimer m_latest;
  bool m_due = true;
};
