// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

#include "data/change_hub.h"

class QWidget;

// How a page stays in line with the file: it hears every change on the
// connection's change hub, the program's own and another program's, and when
// `concerns` says the change is one the page shows, `refresh` runs at once
// while the page is on screen, else once when it is next shown. Showing the
// page asks the hub first, so another program's change made while it was
// hidden is found then even when no timer asked. `refresh` runs inside a
// guarded action: a database error is shown and the program goes on.
class CPageRefresh : public QObject, private ChangeListener {
  Q_OBJECT

 public:
  using Concern = std::function<bool(const FileChange& change)>;

  // Owned by `page`. Another program's change always concerns the page (it
  // is told as touching every table).
  CPageRefresh(ChangeHub& hub, QWidget& page, Concern concerns, std::function<void()> refresh);

  // True while a change waits for the page's next showing.
  bool Pending() const { return m_pending; }
  // A change the hub could not tell (a row found stale by a write): the page
  // is behind the file.
  void MarkPending() { m_pending = true; }
  // Runs the refresh now when a change waits for it, shown or not: the page's
  // own action is about to select what it wrote.
  void BringUpToDate();

 signals:
  // The page was brought in line with the file.
  void refreshed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FileChanged(const FileChange& change) override;
  void RunRefresh();

  ChangeHub& m_hub;
  QWidget& m_page;
  Concern m_concerns;
  std::function<void()> m_refresh;
  ChangeSubscription m_listening;
  bool m_pending = false;
};
