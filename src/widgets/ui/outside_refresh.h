// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

#include "data/change_hub.h"

class QWidget;

// A page's answer to another program's change of the file, heard on the
// connection's change hub: `refresh` runs at once while the page is on
// screen, else when it is next shown. Showing the page asks the hub first, so
// a change made while it was hidden is found then even when no timer asked.
// `refresh` runs inside a guarded action: a database error is shown and the
// program goes on.
class COutsideRefresh : public QObject, private ChangeListener {
  Q_OBJECT

 public:
  // Owned by `page`.
  COutsideRefresh(ChangeHub& hub, QWidget& page, std::function<void()> refresh);

  // True while a change waits for the page's next showing.
  bool Pending() const { return m_pending; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FileChanged(const FileChange& change) override;
  void RunRefresh();

  ChangeHub& m_hub;
  QWidget& m_page;
  std::function<void()> m_refresh;
  ChangeSubscription m_listening;
  bool m_pending = false;
};
