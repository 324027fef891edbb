// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

// What `child`, run in a process of its own, writes on its standard output
// until it ends (by returning, exiting or exec'ing a program that ends). None
// when it is still running after `seconds`: it is then killed.
std::optional<std::string> ChildOutput(const std::function<void()>& child, int seconds);
