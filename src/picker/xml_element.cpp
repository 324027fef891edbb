// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/xml_element.h"

#include <utility>

// Builds, walks and frees trees of elements, and reads values out of their raw attribute text. A
// parent owns its children through the pointers AddChild stores, while each child keeps a plain
// pointer back up. GetAttribute searches the raw text again on every call and passes what it finds
// through DecodeEntities, which shares one entity table with EncodeEntities.
CXmlElement::~CXmlElement() { DeleteChildren(); }

void CXmlElement::DeleteChildren() {
  // Detach each branch before its node dies, so no destructor recurses.
  std::vector<std::unique_ptr<CXmlElement>> pending = std::move(m_children);
  m_children.clear();
  m_nChildCursor = 0;
  while (!pending.empty()) {
    std::unique_ptr<CXmlElement> element = std::move(pending.back());
    pending.pop_back();
    for (auto& child : element->m_children) pending.push_back(std::move(child));
    // Only emptied pointers remain here, so the element dies childless at the end of this pass.
    // With A holding B, A is popped, B joins the list, A dies, and B follows in the next pass.
    element->m_children.clear();
  }
}

CXmlElement* CXmlElement::AddChild(std::string name, std::string attributes) {
  auto child = std::make_unique<CXmlElement>();
  child->m_strName = std::move(name);
  child->m_strAttributes = std::move(attributes);
  child->m_pParent = this;
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

CXmlElement* CXmlElement::GetFirstChild() {
  m_nChildCursor = 0;
  return GetNextChild();
}

// The cursor belongs to the element, so two nested walks over the same element's children would
// disturb each other. Once past the end it keeps returning nullptr until GetFirstChild rewinds it.
CXmlElement* CXmlElement::GetNextChild() {
  if (m_nChildCursor >= m_children.size()) return nullptr;
  return m_children[m_nChildCursor++].get();
}

std::string CXmlElement::GetAttribute(std::string_view attribute) const {
  const std::string key = std::string(attribute) + "=";
  const std::size_t found = m_strAttributes.find(key);
  if (found == std::string::npos) return {};
  // Skip the "=" and the opening quotation mark, whatever that character is.
  const std::size_t start = found + key.size() + 1;
  // Text that ends right after the "=" puts the start one past the size, where substr would throw.
  if (start >= m_strAttributes.size()) return {};
  const std::size_t end = m_strAttributes.find('"', start);
  const std::string_view rest(m_strAttributes);
  return DecodeEntities(end == std::string::npos ? rest.substr(start) : rest.substr(start, end - start));
}

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

struct Entity {
  std::string_view text;
  char character;
};
constexpr Entity kEntities[] = {{"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};

}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsWhiteSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string DecodeEntities(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool matched = false;
    if (text[i] == '&') {
      for (const Entity& entity : kEntities) {
        if (text.substr(i, entity.text.size()) == entity.text) {
          decoded += entity.character;
          // Skipping the whole entity keeps the decoded character from being read again:
          // "&amp;lt;" becomes "&lt;", not "<".
          i += entity.text.size();
          matched = true;
          break;
        }
      }
    }
    if (!matched) decoded += text[i++];
  }
  return decoded;
}

std::string EncodeEntities(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    bool matched = false;
    for (const Entity& entity : kEntities) {
      if (c == entity.character) {
        encoded += entity.text;
        matched = true;
        break;
      }
    }
    if (!matched) encoded += c;
  }
  return encoded;
}
