// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "picker/xml_element.h"

// A forgiving reader for the account-tree text: it never fails, accepts any text
// and builds some tree of elements from it. End tags close the current element
// whatever their name, quotation marks mean nothing to the scanner, and "<?" and
// "<!" tags make no elements.
class CXmlDocument {
 public:
  CXmlDocument() = default;
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  // Removes every LF, CR and tab from a copy of `text` and parses it. Always true.
  bool Load(std::string_view text);
  // Clears the document, keeps `text` as the source text and scans it. Always true.
  bool Parse(std::string_view text);
  // Deletes every element but the root, empties the root and makes it current.
  // References to elements taken earlier dangle afterwards.
  void Clear();

  // The root: named by the first start tag; unnamed and childless when empty.
  CXmlElement& Root() { return m_root; }
  const CXmlElement& Root() const { return m_root; }
  const std::string& SourceText() const { return m_strSource; }

 private:
  enum class TagKind { Start, End, EmptyElement, DeclarationOrComment };

  void OnTagOpen(std::string& characterData);
  // Returns true when the tag ends the in-tag state (all kinds but "<?" / "<!").
  bool OnTagClose(const std::string& tagBuffer);
  static TagKind Classify(const std::string& tagBuffer, std::string& inner);

  std::string m_strSource;
  CXmlElement m_root;
  CXmlElement* m_pCurrent = &m_root;
};
