#pragma once

#include <cstdint>
#include <vector>

class CppSQLite3DB;

// Returns the account itself followed by every account below it, at every
// level, in the order found (the root first). Throws CppSQLite3Exception.
std::vector<std::int64_t> LoadBranchIds(CppSQLite3DB& db, std::int64_t rootId);

// Deletes the account, every account below it at every level, and every
// transaction that names any of them as source or destination, in one database
// transaction: on any failure nothing is deleted. Returns the number of
// accounts deleted. Throws CppSQLite3Exception.
int DeleteAccountBranch(CppSQLite3DB& db, std::int64_t rootId);
