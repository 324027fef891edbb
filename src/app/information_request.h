// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// Returns what `dunro --help` or `dunro --version` prints before the program
// ends, without a window or a data file; nothing when neither is asked for.
// `arguments` as the process got them, program path first. The value after
// --db is a file name, never an option.
std::optional<std::string> InformationRequest(const std::vector<std::string>& arguments);
