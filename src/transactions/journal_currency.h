// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>

#include "data/change_hub.h"

class CppSQLite3DB;
class JournalStore;

// Whether a journal store still holds the file's transactions as they are.
// It hears every change of the file; when asked, it compares the rows this
// program changed since the store was read, in the store and in the file. The
// store's owner says when it starts and finishes reading it whole.
class JournalCurrency : private ChangeListener {
 public:
  // Listens to `db`'s hub for as long as it lives.
  explicit JournalCurrency(CppSQLite3DB& db);

  // A read of every transaction starts: what changed before, it reads.
  void ReadStarted();
  // That read's rows are now the store's.
  void ReadFinished() { m_read = true; }

  // True when `store` holds every transaction as the file holds it now: a
  // read has finished, no other program changed the file since it started
  // (which rows it changed is not known), and each row this program changed
  // since then is in the store as in the file, or in neither (those found so
  // are forgotten). Throws CppSQLite3Exception.
  bool Current(const JournalStore& store);

 private:
  void FileChanged(const FileChange& change) override;
  bool ChangedRowsMatch(const JournalStore& store);

  CppSQLite3DB& m_db;
  ChangeSubscription m_listening;
  bool m_read = false;
  bool m_unknownChange = false;
  std::unordered_set<std::int64_t> m_changed;  // transaction IDs
  // The file's transactions, counted at the first check after the read and
  // kept up from then on by the rows of each change, so that later checks
  // need not count a long journal again.
  std::optional<std::int64_t> m_fileRows;
};
