// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/ui/journal_loader.h"

#include <QPointer>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "transactions/journal_load.h"

CJournalLoader::CJournalLoader(std::string path, FileEncoding encoding, CAccountCache cache,
                               NumberSeparators separators, Loaded loaded, Failed failed, QObject* parent)
    : QObject(parent), m_loaded(std::move(loaded)), m_failed(std::move(failed)) {
  m_thread = std::thread(&CJournalLoader::Read, this, std::move(path), std::move(encoding), std::move(cache),
                         std::move(separators));
}

CJournalLoader::~CJournalLoader() { Stop(); }

void CJournalLoader::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

namespace {

// Ends this thread's waits for another program's lock once the load is
// stopped: Stop() waits for the thread, with the window's thread blocked.
class StopEndsWaits : public LockWaitListener {
 public:
  explicit StopEndsWaits(const std::atomic<bool>& stop) : m_stop(stop) {}
  bool KeepWaiting(std::chrono::milliseconds, std::chrono::milliseconds) override { return !m_stop; }
  void WaitOver() override {}

 private:
  const std::atomic<bool>& m_stop;
};

}  // namespace

void CJournalLoader::Read(std::string path, FileEncoding encoding, CAccountCache cache, NumberSeparators separators) {
  std::shared_ptr<JournalStore> store;
  bool ok = true;
  try {
    StopEndsWaits waits(m_stop);
    CppSQLite3DB db;
    db.openReadOnly(path);
    db.setEncoding(std::move(encoding));
    db.setLockWaitListener(&waits);
    store = LoadJournalStore(db, cache, separators, &m_stop);
  } catch (const std::exception&) {
    // Whatever stopped it (a database error, memory), the page reads on its own connection.
    ok = false;
  }
  if (m_stop) return;
  // Queued to this object: once it is gone, Qt drops the call.
  QMetaObject::invokeMethod(this, [this, store, ok] { Deliver(store, ok); }, Qt::QueuedConnection);
}

void CJournalLoader::Deliver(std::shared_ptr<JournalStore> store, bool ok) {
  if (m_thread.joinable()) m_thread.join();
  if (m_stop) return;
  // Copies: the receiver may let go of this loader from inside its callback,
  // which must not take the running callback with it.
  if (!ok || !store) {
    const Failed failed = m_failed;
    if (failed) failed();
    return;
  }
  // The store is handed over whole; nothing else holds it by now.
  auto owned = std::make_unique<JournalStore>(std::move(*store));
  const Loaded loaded = m_loaded;
  if (loaded) loaded(std::move(owned));
}
