// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/xml_document.h"

#include <utility>

namespace {

// Returns the name (before the first space) and the trimmed rest of a tag's
// inner text; without a space the whole inner text is the name.
std::pair<std::string, std::string> SplitNameAndAttributes(const std::string& inner) {
  const std::size_t space = inner.find(' ');
  if (space == std::string::npos) return {inner, std::string()};
  return {inner.substr(0, space), TrimWhiteSpace(std::string_view(inner).substr(space + 1))};
}

}  // namespace

bool CXmlDocument::Load(std::string_view text) {
  std::string copy;
  copy.reserve(text.size());
  for (const char c : text) {
    if (c != '\n' && c != '\r' && c != '\t') copy += c;
  }
  return Parse(copy);
}

void CXmlDocument::Clear() {
  m_root.DeleteChildren();
  m_root.m_strName.clear();
  m_root.m_strAttributes.clear();
  m_root.m_strValue.clear();
  m_root.m_pParent = nullptr;
  m_pCurrent = &m_root;
}

bool CXmlDocument::Parse(std::string_view text) {
  Clear();
  m_strSource = std::string(text);
  std::string tagBuffer;
  std::string characterData;
  bool inTag = false;
  for (const char c : m_strSource) {
    if (c == '<') {
      tagBuffer += c;
      OnTagOpen(characterData);
      inTag = true;
    } else if (c == '>') {
      tagBuffer += c;
      // A declaration or comment leaves the in-tag state on: whatever follows up
      // to the next "<" becomes part of the next tag.
      if (OnTagClose(tagBuffer)) inTag = false;
      tagBuffer.clear();
    } else if (inTag) {
      tagBuffer += c;
    } else {
      characterData += c;
    }
  }
  return true;
}

void CXmlDocument::OnTagOpen(std::string& characterData) {
  // Later character data replaces earlier data of the same element.
  m_pCurrent->m_strValue = TrimWhiteSpace(characterData);
  characterData.clear();
}

bool CXmlDocument::OnTagClose(const std::string& tagBuffer) {
  std::string inner;
  const TagKind kind = Classify(tagBuffer, inner);
  if (kind == TagKind::DeclarationOrComment) return false;
  if (kind == TagKind::Start || kind == TagKind::EmptyElement) {
    auto [name, attributes] = SplitNameAndAttributes(inner);
    if (m_root.m_strName.empty()) {
      m_root.m_strName = std::move(name);
      m_root.m_strAttributes = std::move(attributes);
    } else {
      m_pCurrent = m_pCurrent->AddChild(std::move(name), std::move(attributes));
    }
  }
  // The root stays current when there is nothing left to close.
  if ((kind == TagKind::End || kind == TagKind::EmptyElement) && m_pCurrent->m_pParent != nullptr) {
    m_pCurrent = m_pCurrent->m_pParent;
  }
  return true;
}

CXmlDocument::TagKind CXmlDocument::Classify(const std::string& tagBuffer, std::string& inner) {
  inner.clear();
  TagKind kind = TagKind::Start;
  char previous = '\0';
  bool hasPrevious = false;
  for (const char c : tagBuffer) {
    bool copy = true;
    if (hasPrevious && previous == '<') {
      if (c == '!' || c == '?') return TagKind::DeclarationOrComment;
      if (c == '/') {
        kind = TagKind::End;
        copy = false;
      }
    } else if (hasPrevious && previous == '/' && c == '>') {
      if (!inner.empty()) inner.pop_back();
      kind = TagKind::EmptyElement;
      copy = false;
    }
    if (copy && c != '<' && c != '>') inner += c;
    previous = c;
    hasPrevious = true;
  }
  return kind;
}
