// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/change_hub.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "data/cppsqlite3_db.h"

void ChangeHub::Subscribe(ChangeListener& listener) {
  if (!Subscribed(&listener)) m_listeners.push_back(&listener);
}

void ChangeHub::Unsubscribe(ChangeListener& listener) { std::erase(m_listeners, &listener); }

bool ChangeHub::Subscribed(const ChangeListener* listener) const {
  return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void ChangeHub::Publish(const FileChange& change) {
  // A copy: a listener may subscribe or leave while it hears.
  const std::vector<ChangeListener*> listeners = m_listeners;
  struct Telling {
    int& depth;
    explicit Telling(int& d) : depth(d) { ++depth; }
    ~Telling() { --depth; }
  } telling{m_telling};
  for (ChangeListener* listener : listeners) {
    if (!Subscribed(listener)) continue;
    try {
      listener->FileChanged(change);
    } catch (const std::exception&) {
      // The listener's own failure; the change stands and the others must hear of it.
    }
  }
}

bool ChangeHub::PollOutside() noexcept {
  // A timer's question must not wait for another program's long write, nor
  // show the wait for it: a file held now is asked again next time.
  struct NoWait {
    CppSQLite3DB& db;
    int limit;
    ~NoWait() {
      try {
        db.setBusyTimeout(limit);
      } catch (...) {
      }
    }
  } noWait{m_db, m_db.busyTimeout()};
  try {
    m_db.setBusyTimeout(0);
    return CheckOutside();
  } catch (const std::exception&) {
    return false;
  }
}

bool ChangeHub::CheckOutside() {
  if (!m_db.isOpen() || m_db.inTransaction() || m_db.inCallback()) return false;
  const std::int64_t version = m_db.execScalar("PRAGMA data_version");
  const std::optional<std::int64_t> known = std::exchange(m_version, version);
  if (!known || *known == version) return false;
  FileChange change;
  change.origin = ChangeOrigin::Outside;
  Publish(change);
  return true;
}
