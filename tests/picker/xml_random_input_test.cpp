// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picker/xml_document.h"

namespace {

// Walks the whole tree, checking the parent links, so that a dangling element or
// a broken link shows under the sanitizers.
std::size_t CountAndCheck(const CXmlElement& root) {
  std::size_t count = 0;
  std::vector<const CXmlElement*> pending = {&root};
  while (!pending.empty()) {
    const CXmlElement* element = pending.back();
    pending.pop_back();
    ++count;
    for (std::size_t i = 0; i < element->ChildCount(); ++i) {
      EXPECT_EQ(element->Child(i).Parent(), element);
      pending.push_back(&element->Child(i));
    }
    element->GetAttribute("name");
  }
  return count;
}

// Random texts made mostly of the characters the scanner reacts to.
TEST(XmlRandomInputTest, AnyTextLoadsIntoSomeTree) {
  const std::string alphabet = "<>/!?= \"'&;\n\r\tabname-%";
  std::mt19937 random(20261222);
  CXmlDocument document;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) {
      text += (random() % 8 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    }
    SCOPED_TRACE(text);
    ASSERT_TRUE(document.Load(text));
    const std::size_t elements = CountAndCheck(document.Root());
    EXPECT_LE(elements, text.size() + 1);
    EXPECT_EQ(document.Root().Parent(), nullptr);
  }
}

}  // namespace
