// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// 16 hex digits that stand for `path`: the same in every build and run (unlike
// std::hash), different for different paths as far as a name needs. A short
// name, not a secret: nothing rests on it being hard to guess.
std::string PathKey(const std::string& path);
