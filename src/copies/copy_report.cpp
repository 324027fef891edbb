// SPDX-License-Identifier: GPL-3.0-or-later
#include "copies/copy_report.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/cppsqlite3_db.h"
#include "data/dunro_sql.h"
#include "data/cppsqlite3_exception.h"
#include "data/database_file.h"

namespace {

// "ok", or the first finding with the number of the others.
std::string IntegrityOf(CppSQLite3DB& db) {
  std::vector<std::string> findings;
  for (CppSQLite3Query query = db.execQuery("PRAGMA integrity_check"); !query.eof(); query.nextRow())
    findings.push_back(query.getStringField(0));
  if (findings.empty()) return "ok";
  if (findings.size() == 1) return findings.front();
  // Three findings give the first one followed by "(y 2 más)".
  return findings.front() + " (y " + std::to_string(findings.size() - 1) + " más)";
}

// A copy that SQLite cannot open or read is still listed: the exception ends here, and the report
// keeps whatever was filled in before it.
CopyReport Report(const FoundCopy& copy) {
  CopyReport report;
  report.path = copy.path;
  report.stamp = copy.stamp;
  std::error_code error;
  report.size = std::filesystem::file_size(copy.path, error);
  try {
    CppSQLite3DB db;
    OpenDatabaseReadOnly(db, copy.path);
    report.integrity = IntegrityOf(db);
    report.transactions = db.execQuery(dunro_sql::kCount).getInt64Field(0);
  } catch (const CppSQLite3Exception& e) {
    // Text already present means the check ran and only the count failed, so the check's result
    // stays and transactions remains empty. Otherwise the error itself tells why there is no
    // result.
    if (report.integrity.empty()) report.integrity = e.detail();
  }
  return report;
}

}  // namespace

std::vector<CopyReport> ReportCopies(const CopyFolders& folders) {
  std::vector<FoundCopy> copies = FindCopies(folders);
  // Turns the oldest-first order of FindCopies round; copies with equal stamps stay in the order
  // it gave them.
  std::stable_sort(copies.begin(), copies.end(),
                   [](const FoundCopy& a, const FoundCopy& b) { return b.stamp < a.stamp; });
  std::vector<CopyReport> reports;
  for (const FoundCopy& copy : copies) reports.push_back(Report(copy));
  return reports;
}
