// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_title.h"

std::string MainWindowTitle(std::string_view dataFilePath, std::string_view title) {
  // Both separators: a path given on the command line may be written either way.
  const std::size_t slash = dataFilePath.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? dataFilePath : dataFilePath.substr(slash + 1);
  if (name.empty()) return std::string(title);
  std::string text(name);
  text += " \xE2\x80\x94 ";
  text += title;
  return text;
}
