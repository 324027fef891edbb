// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/copy_folder.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/database_file.h"
#include "data/path_key.h"

namespace fs = std::filesystem;

namespace {

bool Writable(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The folder itself when it can be written, or when it is missing and can be made.
bool Usable(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error)) return Writable(folder);
  return fs::create_directories(folder, error) && Writable(folder);
}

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
  return folders;
}

std::string MakeCopyFolder(const CopyFolders& folders) {
  if (Usable(folders.beside)) return folders.beside;
  if (Usable(folders.fallback)) return folders.fallback;
  return {};
}

std::vector<FoundCopy> FindCopies(const std::string& folder, const std::string& stem) {
  std::vector<FoundCopy> copies;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    if (const auto stamp = ParseCopyFileName(stem, it->path().filename().string()))
      copies.push_back({it->path().string(), *stamp});
  }
  std::sort(copies.begin(), copies.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.path < b.path;
  });
  return copies;
}

bool IsCopyFile(const std::string& dataPath) {
  const fs::path file = ResolvedPath(dataPath);
  const fs::path folder = file.parent_path();
  // Beside its file, or one level down in the fallback.
  if (folder.filename() != kCopyFolderName && folder.parent_path().filename() != kCopyFolderName) return false;
  const std::string name = file.filename().string();
  // The stem is whatever comes before the stamp.
  constexpr size_t kStampAndExtension = 23;  // "_2024-03-05_14-30-00.db"
  if (name.size() <= kStampAndExtension) return false;
  return ParseCopyFileName(name.substr(0, name.size() - kStampAndExtension), name).has_value();
}
