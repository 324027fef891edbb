// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class JournalStore;

// Read access to the transactions a window already holds, for whoever can
// compute from them instead of reading the file again (the statistics).
class CurrentJournal {
 public:
  virtual ~CurrentJournal() = default;
  // The rows when they are every transaction exactly as the file holds them
  // now; nullptr while they are being read, after another program's change,
  // or while a change of this program is not in them yet. Valid until the
  // next change of the file or of the list. May read the file to check the
  // rows changed since they were read. Throws CppSQLite3Exception.
  virtual const JournalStore* CurrentStore() = 0;
};
