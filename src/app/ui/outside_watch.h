// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class ChangeHub;
class QWidget;

// Asks the change hub about once a second, while `window` is the active
// window, and at once when it becomes active, whether another program changed
// the file; the hub tells the pages. Inactive, it asks nothing: the pages ask
// again when they are next shown, and activation asks first.
class COutsideWatch : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 1000;

  // Owned by `window`.
  COutsideWatch(ChangeHub& hub, QWidget& window);

  bool Running() const { return m_timer.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Check();

  ChangeHub& m_hub;
  QWidget& m_window;
  QTimer m_timer;
};
