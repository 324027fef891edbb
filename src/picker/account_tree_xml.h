// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class CppSQLite3DB;

// The account-tree text that fills the account pickers: the XML declaration,
// "<root>", one "folder" (an account with sub-accounts) or "item" element per
// account with its name, nested as in ACCOUNTS and in ascending ID at every
// level, one end tag more ("</folder>" when any top-level account exists, else
// "</item>"), and "</root>". LF line ends, no indentation. Quotation mark, "<",
// ">" and "&" in names are written as entities; every other byte as stored.
// Throws CppSQLite3Exception when ACCOUNTS cannot be read.
std::string BuildAccountTreeXml(CppSQLite3DB& db);

// The same text, built with one query per tree level kept open while the branches
// below it are written (as many open queries as the tree is deep). Slow for big
// tables; kept as the reference the fast form is checked against.
std::string BuildAccountTreeXmlPerLevel(CppSQLite3DB& db);
