// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Exercises the one-instance claim on real files in a temporary folder. InstanceKey reduces a
// database path to a key that is equal for every route to the same file, and InstanceLock claims a
// key within a folder for as long as the object lives. The lock tests use fixed keys, so they do
// not depend on how keys are made.
TEST(InstanceKeyTest, EveryPathToTheSameFileMeetsAndOtherFilesDoNot) {
  TempDir dir;
  fs::create_directory(dir.file("datos"));
  std::ofstream(dir.file("datos/Dunro.db")) << "x";
  fs::create_symlink(dir.file("datos/Dunro.db"), dir.file("enlace.db"));
  fs::create_directory_symlink(dir.file("datos"), dir.file("carpeta"));
  const std::string key = InstanceKey(dir.file("datos/Dunro.db"));

  const struct {
    const char* what;
    std::string path;
    bool same;
  } cases[] = {
      {"link to the file", dir.file("enlace.db"), true},
      {"through a linked folder", dir.file("carpeta/Dunro.db"), true},
      {"with ..", dir.file("datos/../datos/./Dunro.db"), true},
      {"another file in the folder", dir.file("datos/Otro.db"), false},
      {"same name elsewhere", dir.file("Dunro.db"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InstanceKey(c.path) == key, c.same);
  }
  // A file not made yet keeps its key once it is made.
  const std::string future = InstanceKey(dir.file("carpeta/Nuevo.db"));
  // The key above was taken through the linked folder before this file existed, so links in the
  // folder part must be resolved even when the last name is missing.
  std::ofstream(dir.file("datos/Nuevo.db")) << "x";
  EXPECT_EQ(InstanceKey(dir.file("datos/Nuevo.db")), future);
  EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << key;
}

TEST(InstanceLockTest, OneClaimPerKeyUntilItsHolderEnds) {
  TempDir dir;
  {
    const InstanceLock first(dir.path(), "dunro-a");
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(InstanceLock(dir.path(), "dunro-a").Held());
    EXPECT_TRUE(InstanceLock(dir.path(), "dunro-b").Held());
  }
  // The first holder ended with the block above, so the same key is free again.
  EXPECT_TRUE(InstanceLock(dir.path(), "dunro-a").Held());
}

// A start killed while it held the file leaves its lock file behind; the next
// start must still get the claim.
TEST(InstanceLockTest, TheClaimOfAKilledProcessDoesNotBlock) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const InstanceLock held(dir.path(), "dunro-a");
    const char byte = held.Held() ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    // The child must never leave this branch: returning would destroy the lock and run the
    // remaining tests twice.
    for (;;) ::pause();
  }
  char byte = 0;
  // Blocks until the child has tried its claim, so the check below cannot run too early.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_FALSE(InstanceLock(dir.path(), "dunro-a").Held());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(fs::exists(dir.file("dunro-a.lock")));
  EXPECT_TRUE(InstanceLock(dir.path(), "dunro-a").Held());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
