// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/copy_folder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"
#include "data/path_key.h"
#include "data/schema.h"

namespace fs = std::filesystem;

namespace {

// Finds where the copies of a data file go, lists those present and removes unfinished ones.
// CopyFoldersFor works out two places, one beside the file and a fallback in the data home, and
// its result is what MakeCopyFolder, FindCopies and RemoveLeftovers start from. The last two
// search both places, whichever would be chosen now, and let FolderNames decide which names belong
// to this data file. A folder that is missing or cannot be listed counts as empty there.
bool Writable(const fs::path& folder) {
  std::error_code error;
  // Creating a file in a folder takes both write and search permission.
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The folder itself when it can be written, or when it is missing and can be made.
bool Usable(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) return Writable(folder);
  return fs::create_directories(folder, error) && Writable(folder);
}

constexpr std::string_view kPartialEnd = ".part";
// SQLite names a rollback journal after its database with this ending, so an interrupted copy can
// leave one beside the partial file.
constexpr std::string_view kJournalEnd = "-journal";

// The entry itself, not what a link points to: a link is never taken for a copy.
bool IsRegularFile(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.symlink_status(error).type() == fs::file_type::regular;
}

// The first 16 bytes of every SQLite database.
bool BeginsAsDatabase(const fs::path& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its zero: 16 bytes
  // A file shorter than 16 bytes makes the read fail, and the answer is then false.
  std::array<char, 16> header{};
  std::ifstream file(path, std::ios::binary);
  return file.read(header.data(), header.size()) && std::equal(header.begin(), header.end(), kMagic);
}

// Which names in one of the two folders are this data file's copies.
struct FolderNames {
  // Held by reference, so a FolderNames must not outlive the CopyFolders it was made from.
  const CopyFolders& folders;
  bool oldNames;

  std::optional<CopyStamp> StampOf(std::string_view name) const {
    if (auto stamp = ParseCopyFileName(folders.fileName, name)) return stamp;
    // The old form is matched by the stem alone, which two data files in one folder can share;
    // oldNames is false where that leaves the owner in doubt.
    if (oldNames) return ParseOldCopyFileName(folders.stem, name);
    return std::nullopt;
  }
  // ".<copy name>.part", or its journal.
  bool IsLeftover(std::string_view name) const {
    // ".X.part-journal" loses its journal ending, then the dot and ".part", and what remains, X,
    // must itself parse as a copy's name. Other hidden or partial files are left alone.
    if (name.ends_with(kJournalEnd)) name.remove_suffix(kJournalEnd.size());
    if (!name.starts_with('.') || !name.ends_with(kPartialEnd)) return false;
    return StampOf(name.substr(1, name.size() - 1 - kPartialEnd.size())).has_value();
  }
};

// The fallback's own name carries a key of the data file's full path, so old names in it need no
// such doubt; beside the file they do.
FolderNames NamesIn(const CopyFolders& folders, bool beside) {
  return {folders, beside ? folders.oldNamesBeside : true};
}

// Resolves links, so a data file opened through a link gets the same folders as when opened
// directly. Parts of the path that do not exist are allowed; on an error the path is used as
// given.
fs::path ResolvedPath(const std::string& dataPath) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(dataPath, error), error);
  return error ? fs::path(dataPath) : resolved;
}

}  // namespace

CopyFolders CopyFoldersFor(const std::string& dataPath, const DatabaseLocation& location) {
  const fs::path file = ResolvedPath(dataPath);
  CopyFolders folders;
  folders.beside = (file.parent_path() / kCopyFolderName).string();
  folders.fallback =
      (fs::path(DataHomeFolder(location)) / kCopyFolderName / (file.filename().string() + "-" + PathKey(file.string())))
          .string();
  folders.fileName = file.filename().string();
  folders.stem = DataFileStem(folders.fileName);
  // The other data file whose copies had the same names.
  const std::string other = folders.stem == folders.fileName ? folders.stem + ".db" : folders.stem;
  std::error_code error;
  // For the stem "casa" the other file is "casa" when this one is "casa.db", and "casa.db" when
  // this one is "casa". symlink_status does not follow links, so even a dangling link counts as
  // the other file being there.
  folders.oldNamesBeside = !fs::exists(fs::symlink_status(file.parent_path() / other, error));
  return folders;
}

std::string MakeCopyFolder(const CopyFolders& folders) {
  if (Usable(folders.beside)) return folders.beside;
  if (Usable(folders.fallback)) return folders.fallback;
  return {};
}

std::vector<FoundCopy> FindCopies(const CopyFolders& folders) {
  std::vector<FoundCopy> copies;
  for (const bool beside : {true, false}) {
    const FolderNames names = NamesIn(folders, beside);
    std::error_code error;
    for (fs::directory_iterator it(beside ? folders.beside : folders.fallback, error), end; !error && it != end;
         it.increment(error)) {
      if (!IsRegularFile(*it)) continue;
      const auto stamp = names.StampOf(it->path().filename().string());
      // The name and the first bytes are tested before SQLite opens anything. A damaged copy that
      // SQLite cannot read stays in the list; only one that reads well and holds other content is
      // dropped.
      if (stamp && BeginsAsDatabase(it->path()) && ContentOf(it->path().string()) != CopyContent::Foreign)
        copies.push_back({it->path().string(), *stamp});
    }
  }
  // Oldest stamp first; the path settles ties, so equal stamps in the two folders still come out
  // in a fixed order.
  std::sort(copies.begin(), copies.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.path < b.path;
  });
  return copies;
}

// A count above zero is enough for Ours. Any SQLite error, whether from opening or from the query,
// becomes Unreadable and does not reach the caller.
CopyContent ContentOf(const std::string& path) {
  try {
    CppSQLite3DB db;
    db.openReadOnly(path);
    const bool ours = db.execScalar(kCountOfTheThree) > 0;
    return ours ? CopyContent::Ours : CopyContent::Foreign;
  } catch (const CppSQLite3Exception&) {
    return CopyContent::Unreadable;
  }
}

// Must keep the shape IsLeftover takes apart, or interrupted copies would stay behind for good.
std::string PartialCopyName(const std::string& copyName) { return "." + copyName + std::string(kPartialEnd); }

// Goes by name and file type and does not test whether a file is in use, so it must not run while
// a copy of this data file is being written.
int RemoveLeftovers(const CopyFolders& folders) {
  int removed = 0;
  for (const bool beside : {true, false}) {
    const FolderNames names = NamesIn(folders, beside);
    // Gathered first and removed afterwards, since it is unspecified whether a directory iterator
    // notices entries deleted during the walk.
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (fs::directory_iterator it(beside ? folders.beside : folders.fallback, error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (IsRegularFile(*it) && names.IsLeftover(name)) leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers)
      if (fs::remove(leftover, error)) ++removed;
  }
  return removed;
}

// Judges by place and name and does not open the file. Links are resolved first, so a link
// elsewhere that leads to a copy counts as one.
bool IsCopyFile(const std::string& dataPath) {
  const fs::path file = ResolvedPath(dataPath);
  const fs::path folder = file.parent_path();
  // Beside its file, or one level down in the fallback.
  if (folder.filename() != kCopyFolderName && folder.parent_path().filename() != kCopyFolderName) return false;
  return IsAnyCopyFileName(file.filename().string());
}
