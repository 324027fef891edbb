// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/path_key.h"

#include <gtest/gtest.h>

namespace {

// The key names folders and lock files that later versions must find again:
// it is pinned to the 64-bit FNV-1a of the path's bytes.
TEST(PathKeyTest, IsTheFnv1aOfThePathInSixteenHexDigits) {
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"", "cbf29ce484222325"},
      {"a", "af63dc4c8601ec8c"},
      {"foobar", "85944171f73967e8"},
      {"/home/ana/Dunro.db", "ca84d49f2078b119"},
      {"/home/ana/Dunro.db ", "986683642d1523db"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathKey(c.path), c.key);
  }
}

}  // namespace
