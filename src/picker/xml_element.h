// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One element of a parsed text: its name, its raw attribute text (not split into
// pairs), its character data, and the children it owns in document order.
class CXmlElement {
 public:
  CXmlElement() = default;
  // Releases the children without recursion, so that a very deep tree cannot
  // exhaust the stack.
  virtual ~CXmlElement();
  CXmlElement(const CXmlElement&) = delete;
  CXmlElement& operator=(const CXmlElement&) = delete;

  // The value of the first `attribute="..."` found anywhere in the attribute text
  // (so "name" also matches inside "nickname="), up to the next quotation mark or
  // the end; "&quot;", "&lt;", "&gt;" and "&amp;" are decoded. Empty when absent.
  std::string GetAttribute(std::string_view attribute) const;

  // Appends a new last child and returns it; the element owns it.
  CXmlElement* AddChild(std::string name, std::string attributes);
  // Deletes every child (and their branches) and resets the child cursor.
  void DeleteChildren();

  // Child iteration: the first child (rewinding the cursor), then each next one,
  // then nullptr.
  CXmlElement* GetFirstChild();
  CXmlElement* GetNextChild();

  std::size_t ChildCount() const { return m_children.size(); }
  const CXmlElement& Child(std::size_t index) const { return *m_children[index]; }
  CXmlElement* Parent() const { return m_pParent; }

  std::string m_strName;
  std::string m_strAttributes;
  std::string m_strValue;

 private:
  friend class CXmlDocument;

  std::vector<std::unique_ptr<CXmlElement>> m_children;
  CXmlElement* m_pParent = nullptr;
  std::size_t m_nChildCursor = 0;
};

// Returns `text` with leading and trailing blanks, tabs, CR, LF, VT and FF removed.
std::string TrimWhiteSpace(std::string_view text);

// Returns `text` with the four entities "&quot;", "&lt;", "&gt;", "&amp;" decoded
// in one pass; anything else, other "&...;" forms included, is kept as it stands.
std::string DecodeEntities(std::string_view text);

// Returns `text` with quotation mark, "<", ">" and "&" written as those entities.
std::string EncodeEntities(std::string_view text);
