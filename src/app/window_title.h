// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Returns the main window's title: the data file's name (without its folder),
// an em dash and `title`, so that two windows on two files are told apart;
// `title` alone when there is no path. UTF-8 in and out.
std::string MainWindowTitle(std::string_view dataFilePath, std::string_view title);
