// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "copies/copy_name.h"

struct DatabaseLocation;

inline constexpr const char* kCopyFolderName = "copias";

// The two places the copies of one data file can be in, and how its copies
// are known there.
struct CopyFolders {
  // "copias" in the data file's own folder.
  std::string beside;
  // Under the user's data folder, for a data file whose folder cannot be written:
  // <data home>/copias/<file name>-<16 hex digits of its full path>, so the
  // copies of different files never mix.
  std::string fallback;
  // The data file's whole name, which its copies' names begin with.
  std::string fileName;
  // Its name without ".db", for the names copies had before.
  std::string stem;
  // Whether copies with the names of before count beside the file: only while
  // no other data file there could have made them ("Dunro" beside "Dunro.db"
  // made the same names). In the fallback folder, of this file alone, they do.
  bool oldNamesBeside = false;
};

// The copy folders of the data file at `dataPath` (links resolved, so one file
// always finds the same folders).
CopyFolders CopyFoldersFor(const std::string& dataPath, const DatabaseLocation& location);

// Returns the folder new copies go to, created when missing: the one beside the
// file when it exists and can be written or can be made there, else the fallback.
// Returns the empty text when neither can be made.
std::string MakeCopyFolder(const CopyFolders& folders);

// One copy found in a folder.
struct FoundCopy {
  std::string path;
  CopyStamp stamp;
};

// What a file named as a copy holds.
enum class CopyContent {
  Ours,        // an SQLite database with one of the program's three tables
  Unreadable,  // no database SQLite can read (a damaged copy, say)
  Foreign,     // an SQLite database without any of the three: another program's
};
CopyContent ContentOf(const std::string& path);

// The copies of the data file in both folders, oldest first; none in a folder
// that is missing. A copy is a regular file (no link) named as a copy of that
// file that begins as an SQLite database does and is no other program's
// database; other files are left out. Only those whose content is Ours may be
// removed.
std::vector<FoundCopy> FindCopies(const CopyFolders& folders);

// Removes what copies of this data file cut short left in both folders: the
// hidden partial copy (".<copy name>.part") and its SQLite journal. Returns how
// many files it removed.
int RemoveLeftovers(const CopyFolders& folders);

// The hidden name a copy has until it is complete.
std::string PartialCopyName(const std::string& copyName);

// True when the data file is itself a copy (a copy's name in a folder named
// "copias"): opening one to look at it makes no copy of the copy.
bool IsCopyFile(const std::string& dataPath);
