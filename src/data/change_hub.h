// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/file_change.h"

class CppSQLite3DB;

// Hears every committed change of one connection's file. FileChanged must not
// throw: the change has already happened. It may read the file, and may even
// write (its own change is then told after this one, to everybody).
class ChangeListener {
 public:
  virtual ~ChangeListener() = default;
  virtual void FileChanged(const FileChange& change) = 0;
};

// Where every change of the file is told, once, after its commit: each
// RecordedWrite publishes its rows here, the undo history its undos and redos,
// and CheckOutside what another program committed. Owned by the connection
// (CppSQLite3DB::hub()); listeners hear in the order they subscribed, so a
// model that others read (the accounts) subscribes before them.
class ChangeHub {
 public:
  explicit ChangeHub(CppSQLite3DB& db) : m_db(db) {}
  ChangeHub(const ChangeHub&) = delete;
  ChangeHub& operator=(const ChangeHub&) = delete;

  void Subscribe(ChangeListener& listener);
  // A listener may leave while a change is being told; it hears no more.
  void Unsubscribe(ChangeListener& listener);
  // True while anyone listens: only then do writes read their rows' images.
  bool Listening() const { return !m_listeners.empty(); }

  // Tells every listener. A listener that throws does not keep the others from hearing.
  void Publish(const FileChange& change);
  // True while a change is being told: a listener still to hear it will.
  bool Telling() const { return m_telling > 0; }

  // Asks the file whether another program committed a change since the last
  // check (PRAGMA data_version, which this connection's own commits leave
  // alone) and publishes one ChangeOrigin::Outside change when it did; true
  // then. The first check only learns the version. Skipped (false) on a closed
  // connection, while a transaction is open on it (a write is under way and
  // must not be interrupted by a refresh) and inside SQLite's callback
  // (CppSQLite3DB::inCallback): the next check asks. Throws CppSQLite3Exception when the
  // file cannot be asked (another program holds it): whoever is about to show
  // figures says so.
  bool CheckOutside();
  // The same for a timer: it never waits for another program's lock, and a
  // file that cannot be asked now is asked next time.
  bool PollOutside() noexcept;
  // Forgets the version learned: the connection now reaches another file.
  void ForgetVersion() { m_version.reset(); }

 private:
  bool Subscribed(const ChangeListener* listener) const;

  CppSQLite3DB& m_db;
  std::vector<ChangeListener*> m_listeners;
  std::optional<std::int64_t> m_version;
  int m_telling = 0;
};

// Listens to a hub for as long as it lives.
class ChangeSubscription {
 public:
  ChangeSubscription(ChangeHub& hub, ChangeListener& listener) : m_hub(hub), m_listener(listener) {
    m_hub.Subscribe(m_listener);
  }
  ~ChangeSubscription() { m_hub.Unsubscribe(m_listener); }
  ChangeSubscription(const ChangeSubscription&) = delete;
  ChangeSubscription& operator=(const ChangeSubscription&) = delete;

 private:
  ChangeHub& m_hub;
  ChangeListener& m_listener;
};
