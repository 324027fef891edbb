// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker/account_tree_writer.h"

#include <algorithm>

#include "data/accounts_sql.h"
#include "data/cppsqlite3_db.h"
#include "picker/xml_element.h"

namespace {

// Turns the parent links of ACCOUNTS into nested text by recursion, all branches appending to one
// string. Whether an account is a folder is known only after its rows are read, so its start tag
// goes out under a provisional name and its offset is handed down, letting the end of the branch
// correct it in place.
std::string Placeholder(std::int64_t id) { return "----" + std::to_string(id); }

}  // namespace

void AppendPlaceholderStartTag(std::string& text, std::int64_t id, const std::string& name) {
  text += '<';
  text += Placeholder(id);
  text += " name=\"";
  text += EncodeEntities(name);
  text += "\">\n";
}

// The swap may change the length: for ID 7 the five characters "----7" become six or four. Only
// text after this tag shifts, so the offsets held for the enclosing accounts stay valid.
void SettleElement(std::string& text, std::size_t startTag, std::int64_t id, bool hasChildren) {
  const char* element = hasChildren ? "folder" : "item";
  // Only this one tag is touched; a name holding "----<id>" stays as it is.
  if (startTag != std::string::npos) text.replace(startTag + 1, Placeholder(id).size(), element);
  text += "</";
  text += element;
  text += ">\n";
}

std::string CAccountTreeWriter::Build() {
  m_strText = kAccountTreeDeclaration;
  m_strText += "<root>\n";
  m_path.clear();
  WriteAccountBranch(0, std::string::npos);
  m_strText += "</root>";
  return std::move(m_strText);
}

void CAccountTreeWriter::WriteAccountBranch(std::int64_t parentId, std::size_t startTag) {
  m_path.push_back(parentId);
  CppSQLite3Query query =
      m_db.execQuery(accounts_sql::ChildrenOf(parentId));
  bool hasChildren = false;
  while (!query.eof()) {
    const std::int64_t id = query.getInt64Field("ID");
    const std::string name = query.getStringField("NAME");
    query.nextRow();
    // Skipped before hasChildren is set, so such a row alone does not make its parent a folder.
    if (std::find(m_path.begin(), m_path.end(), id) != m_path.end()) continue;
    hasChildren = true;
    const std::size_t childTag = m_strText.size();
    AppendPlaceholderStartTag(m_strText, id, name);
    WriteAccountBranch(id, childTag);
  }
  m_path.pop_back();
  SettleElement(m_strText, startTag, parentId, hasChildren);
}
