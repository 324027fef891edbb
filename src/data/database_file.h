// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/data_refusal.h"

class CppSQLite3DB;

inline constexpr const char* kDatabaseFileName = "Dunro.db";

// Where the program looks for its data.
struct DatabaseLocation {
  std::string programPath;              // full path of the program file
  std::optional<std::string> override;  // --db FILE from the command line
  std::string xdgDataHome;              // $XDG_DATA_HOME, may be empty
  std::string home;                     // $HOME, may be empty
};

// The full path of the running program file ("/proc/self/exe" resolved).
std::string ProgramFilePath();

// The location of the running process, with the given --db override.
DatabaseLocation CurrentDatabaseLocation(std::optional<std::string> override);

// The program's own folder under the user's data folder: $XDG_DATA_HOME/dunro
// when that is an absolute path, else ~/.local/share/dunro. Not created here.
std::string DataHomeFolder(const DatabaseLocation& location);

// Returns the database path: the --db file when given; else "Dunro.db" in the
// program's folder when it is there or the folder can be written, unless that
// folder is one of installed programs (/usr/bin, /usr/local/bin, ...); else
// $XDG_DATA_HOME/dunro/Dunro.db (default ~/.local/share/dunro/), whose folder
// it creates.
std::string GetDatabasePath(const DatabaseLocation& location);

// Told, with the file's path, when an existing file lacks some of the three
// tables, before any is added: the caller copies the file as it is. Throwing
// (a DataRefusal saying why) stops the opening with nothing written.
using BeforeCompleting = std::function<void(const std::string& path)>;

// Opens `db` on `path`, creating the file with the three tables when it does not
// exist or is empty (0 bytes), and creating any of the three tables an existing
// database lacks, after `beforeCompleting`. Decides the file's text encoding
// and keeps it in `db`; when only the remarks can decide it, they are read
// later (FileEncoding::BeginJudging, else when a text that is not plain
// ASCII is first read or written, which waits for the verdict). Throws CppSQLite3Exception, with the path in its
// message, when the file cannot be read or is not an SQLite database, and
// DataRefusal for another program's database (tables of its own, none of the
// three); such a file is never written to.
void OpenDatabase(CppSQLite3DB& db, const std::string& path, const BeforeCompleting& beforeCompleting = {});

// Why the program cannot save into the open file at `path`, as a Spanish
// sentence; empty when it can: the file is read-only (its permissions, a
// read-only disk), or its folder is, where every save needs room for its
// journal. OpenDatabase keeps it in the connection (readOnlyReason).
std::string ReadOnlyReason(CppSQLite3DB& db, const std::string& path);

// Thrown when a file cannot be read because a write to it was interrupted (a
// power cut, a program killed while writing) and its rollback journal still
// waits to undo that write, which a read-only connection cannot do.
class InterruptedWriteError : public DataRefusal {
 public:
  explicit InterruptedWriteError(const std::string& path);
};

// True when `path`-journal holds a journal SQLite would play back: it exists
// and begins with a journal header (a journal emptied or zeroed after a commit
// does not count).
bool HasHotJournal(const std::string& path);

// Opens an existing database for reading only (the command-line tool): never
// creates, completes or writes the file. Decides its text encoding as
// OpenDatabase does. Throws CppSQLite3Exception, with the path in its message,
// when the file does not exist, cannot be read or is not an SQLite database,
// InterruptedWriteError when an interrupted write keeps it from being read.
void OpenDatabaseReadOnly(CppSQLite3DB& db, const std::string& path);
