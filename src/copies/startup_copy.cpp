// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/startup_copy.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "copies/copy_pruning.h"
#include "copies/same_content.h"
#include "data/cppsqlite3_db.h"
#include "data/schema.h"
#include "data/schema_code.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 60000;
constexpr int kBusyStepMs = 20;
// Pages per backup step: the stop flag is looked at between steps.
constexpr int kPagesPerStep = 1024;

// The copy speaks to SQLite directly, not through CppSQLite3DB: it runs on
// connections of its own in the copying thread, waits for locks with a handler
// that a stop cuts short, and copies with SQLite's backup API, which the
// wrapper does not offer (same_content compares on the same connections).
struct CloseConnection {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// A failure with SQLite's words for it.
class CopyError {
 public:
  explicit CopyError(std::string detail) : detail(std::move(detail)) {}
  std::string detail;
};

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw CopyError(sqlite3_errmsg(db));
}

// Waits for another program's lock as the program's own connection does, but
// gives up at once when the copy is to stop.
int BusyUnlessStopped(void* stop, int tries) {
  if (static_cast<const std::atomic<bool>*>(stop)->load() || tries * kBusyStepMs >= kBusyTimeoutMs) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
  return 1;
}

Connection OpenSource(const std::string& path, const std::atomic<bool>& stop) {
  sqlite3* raw = nullptr;
  // Read-write without create: a hot journal left by a crash must be rolled back
  // to read the file at all; nothing else is ever written through this.
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) throw CopyError(raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  if (!TurnOffSchemaCode(db.get())) throw CopyError(sqlite3_errmsg(db.get()));
  sqlite3_busy_handler(db.get(), BusyUnlessStopped, const_cast<std::atomic<bool>*>(&stop));
  return db;
}

// Holds a read lock on the file until the end of the object.
class ReadLock {
 public:
  explicit ReadLock(sqlite3* db) : m_db(db) {
    Exec(m_db, "BEGIN");
    Exec(m_db, kReadCatalogue.data());
  }
  ~ReadLock() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;

 private:
  sqlite3* m_db;
};

// True when the three tables are there and hold no row; such a file has nothing
// to lose. A file that cannot say so is copied.
bool HoldsNoRows(sqlite3* db) {
  sqlite3_stmt* query = nullptr;
  bool empty = false;
  if (sqlite3_prepare_v2(db, kAnyRow.data(), static_cast<int>(kAnyRow.size()), &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
    empty = sqlite3_column_int(query, 0) == 0;
  sqlite3_finalize(query);
  return empty;
}

const FoundCopy* Newest(const std::vector<FoundCopy>& copies) {
  const FoundCopy* newest = nullptr;
  for (const FoundCopy& copy : copies)
    if (newest == nullptr || newest->stamp < copy.stamp) newest = &copy;
  return newest;
}

CopyStamp OneSecondLater(const CopyStamp& s) {
  std::tm time{};
  time.tm_year = s.year - 1900;
  time.tm_mon = s.month - 1;
  time.tm_mday = s.day;
  time.tm_hour = s.hour;
  time.tm_min = s.minute;
  time.tm_sec = s.second + 1;
  time.tm_isdst = -1;
  std::mktime(&time);  // carries the second into minutes, hours, days
  return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec};
}

// A free name for the copy: the stamp's, or the next second's when a copy of
// that second is there already (two starts within one second).
fs::path FreeCopyPath(const fs::path& folder, const std::string& fileName, CopyStamp stamp) {
  std::error_code error;
  fs::path path = folder / CopyFileName(fileName, stamp);
  while (fs::exists(fs::symlink_status(path, error))) {
    stamp = OneSecondLater(stamp);
    path = folder / CopyFileName(fileName, stamp);
  }
  return path;
}

// Copies the open source database into a new file at `target`. Returns false
// when stopped; the file is then removed.
bool BackUp(sqlite3* source, const fs::path& target, const std::atomic<bool>& stop) {
  std::error_code error;
  fs::remove(target, error);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection copy(raw);
  if (rc != SQLITE_OK) throw CopyError(raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  if (!TurnOffSchemaCode(copy.get())) throw CopyError(sqlite3_errmsg(copy.get()));
  sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source, "main");
  if (backup == nullptr) throw CopyError(sqlite3_errmsg(copy.get()));
  int step = SQLITE_OK;
  while (!stop.load() && (step = sqlite3_backup_step(backup, kPagesPerStep)) == SQLITE_OK) {
  }
  const bool finished = step == SQLITE_DONE;
  sqlite3_backup_finish(backup);
  const std::string why = sqlite3_errmsg(copy.get());
  copy.reset();
  if (!finished) {
    fs::remove(target, error);
    fs::remove(target.string() + "-journal", error);
    if (stop.load()) return false;
    throw CopyError(why);
  }
  return true;
}

int Prune(const CopyFolders& folders, const CopyStamp& now) {
  // Only what the program can tell it wrote itself: a look-alike of a copy's
  // name is another program's file.
  std::vector<FoundCopy> copies = FindCopies(folders);
  std::erase_if(copies, [](const FoundCopy& copy) { return ContentOf(copy.path) != CopyContent::Ours; });
  std::vector<CopyStamp> stamps;
  for (const FoundCopy& copy : copies) stamps.push_back(copy.stamp);
  int pruned = 0;
  for (const size_t index : CopiesToPrune(stamps, now)) {
    std::error_code error;
    if (fs::remove(copies[index].path, error)) ++pruned;
  }
  return pruned;
}

std::string FailureText(const std::string& dataPath, const std::string& detail) {
  return "No se ha podido hacer la copia automática de " + dataPath + " al empezar: " + detail +
         ". El programa sigue; sus datos no han cambiado.";
}

}  // namespace

CopyOutcome MakeStartupCopy(const std::string& dataPath, const CopyFolders& folders, const CopyStamp& now,
                            const std::atomic<bool>& stop) {
  CopyOutcome outcome;
  if (IsCopyFile(dataPath)) return outcome;
  // A copy cut short by a killed program would stay for good, as big as the file.
  RemoveLeftovers(folders);
  try {
    const Connection source = OpenSource(dataPath, stop);
    {
      const ReadLock lock(source.get());
      if (HoldsNoRows(source.get())) return outcome;
      const std::string folder = MakeCopyFolder(folders);
      if (folder.empty())
        throw CopyError("no se puede crear la carpeta de copias ni en " + folders.beside + " ni en " +
                        folders.fallback);
      const std::vector<FoundCopy> copies = FindCopies(folders);
      const FoundCopy* newest = Newest(copies);
      if (newest != nullptr && SameContent(source.get(), newest->path, stop)) {
        outcome.result = CopyOutcome::Result::Unchanged;
        outcome.copyPath = newest->path;
      } else {
        const fs::path target = FreeCopyPath(folder, folders.fileName, now);
        // Hidden and of another name until complete, so a copy cut short is never taken for one.
        const fs::path partial = target.parent_path() / PartialCopyName(target.filename().string());
        if (!BackUp(source.get(), partial, stop)) {
          outcome.result = CopyOutcome::Result::Stopped;
          return outcome;
        }
        std::error_code error;
        fs::rename(partial, target, error);
        if (error) {
          fs::remove(partial, error);
          throw CopyError("no se puede dar nombre a la copia " + target.string());
        }
        outcome.result = CopyOutcome::Result::Made;
        outcome.copyPath = target.string();
      }
    }
    // Pruning only once the lock is given back: it never touches the data file.
    if (!stop.load()) outcome.pruned = Prune(folders, now);
  } catch (const CopyError& error) {
    // A wait for a lock that was given up is no failure to tell.
    outcome.result = stop.load() ? CopyOutcome::Result::Stopped : CopyOutcome::Result::Failed;
    if (!stop.load()) {
      outcome.message = FailureText(dataPath, error.detail);
      outcome.detail = error.detail;
    }
  }
  return outcome;
}

StartupCopy::StartupCopy(std::string dataPath, CopyFolders folders, CopyStamp now, Done done, CopyStart start)
    : m_job([this, path = std::move(dataPath), folders = std::move(folders), now, done = std::move(done)] {
        m_outcome = MakeStartupCopy(path, folders, now, m_stop);
        if (done) done(m_outcome);
        {
          const std::lock_guard lock(m_mutex);
          m_ended = true;
        }
        m_endedSignal.notify_all();
      }) {
  if (start == CopyStart::Now) Begin();
}

StartupCopy::~StartupCopy() {
  m_stop.store(true);
  if (m_started) Wait();
}

void StartupCopy::Begin() {
  std::call_once(m_begun, [this] {
    m_thread = std::thread(std::move(m_job));
    m_started = true;
  });
}

bool StartupCopy::WaitFor(std::chrono::milliseconds limit) {
  Begin();
  std::unique_lock lock(m_mutex);
  return m_endedSignal.wait_for(lock, limit, [this] { return m_ended; });
}

CopyOutcome StartupCopy::Wait() {
  Begin();
  std::call_once(m_joined, [this] {
    if (m_thread.joinable()) m_thread.join();
  });
  return m_outcome;
}

std::shared_ptr<StartupCopy> StartCopyBeforeFirstWrite(CppSQLite3DB& db, const DatabaseLocation& location,
                                                       StartupCopy::Done done,
                                                       std::function<void(StartupCopy&)> waitForCopy,
                                                       CopyStart start) {
  const char* file = db.isOpen() ? sqlite3_db_filename(db.handle(), "main") : nullptr;
  if (file == nullptr || *file == '\0') return nullptr;
  const std::string path = file;
  auto copy =
      std::make_shared<StartupCopy>(path, CopyFoldersFor(path, location), CopyStamp::Now(), std::move(done), start);
  db.setBeforeFirstWrite([weak = std::weak_ptr<StartupCopy>(copy), wait = std::move(waitForCopy)] {
    const std::shared_ptr<StartupCopy> running = weak.lock();
    if (!running) return;
    // The copy holds the file as it was before this write, however late it began.
    running->Begin();
    if (wait) wait(*running);
    running->Wait();
  });
  return copy;
}
