// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CppSQLite3DB;

// The first line of every account-tree text; the label is fixed and no reader
// interprets it (the text itself is UTF-8 in memory).
inline constexpr const char* kAccountTreeDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>\n";

// Writes the account-tree text level by level: each branch runs its own query on
// ACCOUNTS and keeps it open while the branches below are written. An account's
// start tag is written with the placeholder "----" + ID as its element name,
// settled as "folder" or "item" once its branch shows whether it has children.
class CAccountTreeWriter {
 public:
  explicit CAccountTreeWriter(CppSQLite3DB& db) : m_db(db) {}

  // Returns the whole text. Throws CppSQLite3Exception on a database error.
  std::string Build();

  // Appends the elements of every account whose ID_PARENT is `parentId`, with
  // their branches, then the end tag of the parent, and settles the parent's
  // placeholder at `startTag` (npos for the top level, which has no start tag).
  void WriteAccountBranch(std::int64_t parentId, std::size_t startTag);

 private:
  CppSQLite3DB& m_db;
  std::string m_strText;
  // The accounts whose branch is being written; an account met again below itself
  // (only possible for ID 0, whose children are the top level) is skipped.
  std::vector<std::int64_t> m_path;
};

// Appends an account's start tag with the placeholder element name.
void AppendPlaceholderStartTag(std::string& text, std::int64_t id, const std::string& name);
// Overwrites the placeholder of the start tag at `startTag` and appends the
// matching end tag: "folder" when the account has children, else "item".
void SettleElement(std::string& text, std::size_t startTag, std::int64_t id, bool hasChildren);
