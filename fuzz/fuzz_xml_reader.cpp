// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picker/xml_document.h"

// Any bytes must load into some tree; every element must be reachable with its
// parent link intact, and reading its attributes must stay inside its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CXmlDocument document;
  if (!document.Load(text)) __builtin_trap();
  std::vector<CXmlElement*> pending = {&document.Root()};
  while (!pending.empty()) {
    CXmlElement* element = pending.back();
    pending.pop_back();
    element->GetAttribute("name");
    element->GetAttribute("");
    for (CXmlElement* child = element->GetFirstChild(); child != nullptr; child = element->GetNextChild()) {
      if (child->Parent() != element) __builtin_trap();
      pending.push_back(child);
    }
  }
  // Parsing again on the same document must drop the first tree cleanly.
  document.Parse(text);
  return 0;
}
