#include "import/import_preview.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "data/cppsqlite3_db.h"
#include "transactions/account_cache.h"
#include "transactions/upper_case.h"

namespace {

std::string DuplicateKey(std::string_view date, std::int64_t cents) {
  std::string key(date);
  key += '|';
  key += std::to_string(cents);
  return key;
}

// Upper case with runs of blanks made one and none at the ends.
void NormaliseInto(std::string_view text, std::string& folded, std::string& out) {
  folded.clear();
  AppendUpperCaseUtf8(text, folded);
  out.clear();
  bool blank = false;
  for (char c : folded) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
}

struct LatestUse {
  std::string date;
  std::int64_t id = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;
};

bool Later(const LatestUse& a, const std::string& date, std::int64_t id) {
  return date > a.date || (date == a.date && id > a.id);
}

}  // namespace

std::vector<bool> MarkDuplicates(CppSQLite3DB& db, const std::vector<StatementRow>& rows, std::int64_t bankAccount) {
  std::vector<bool> duplicate(rows.size(), false);
  if (bankAccount == 0 || rows.empty()) return duplicate;
  const auto [first, last] = std::minmax_element(rows.begin(), rows.end(), [](const StatementRow& a,
                                                                              const StatementRow& b) {
    return a.date < b.date;
  });
  const std::string bank = std::to_string(bankAccount);
  std::unordered_map<std::string, int> inJournal;
  CppSQLite3Query query = db.execQuery(
      "SELECT ID_DATE, ACCOUNT_FROM, AMOUNT FROM DUNRO WHERE (ACCOUNT_FROM = " + bank + " OR ACCOUNT_TO = " + bank +
          ") AND ID_DATE >= ? AND ID_DATE <= ?",
      {first->date, last->date});
  for (; !query.eof(); query.nextRow()) {
    const std::int64_t cents = std::llround(query.getFloatField(2) * 100.0);
    const bool leaves = query.getInt64Field(1) == bankAccount;
    ++inJournal[DuplicateKey(query.getStringField(0), leaves ? -cents : cents)];
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto found = inJournal.find(DuplicateKey(rows[i].date, rows[i].cents));
    if (found == inJournal.end() || found->second == 0) continue;
    --found->second;
    duplicate[i] = true;
  }
  return duplicate;
}

std::vector<std::int64_t> ProposeCounterAccounts(CppSQLite3DB& db, const CAccountCache& accounts,
                                                 const std::vector<StatementRow>& rows, std::int64_t bankAccount) {
  std::string folded;
  std::string key;
  std::unordered_map<std::string, LatestUse> latest;
  for (const StatementRow& row : rows) {
    NormaliseInto(row.description, folded, key);
    if (!key.empty()) latest.try_emplace(key);
  }
  std::vector<std::int64_t> proposals(rows.size(), 0);
  if (latest.empty()) return proposals;

  // Every transaction is looked at once; only remarks that some row shares are kept.
  CppSQLite3Query query = db.execQuery("SELECT OBS, ID_DATE, ID, ACCOUNT_FROM, ACCOUNT_TO FROM DUNRO");
  for (; !query.eof(); query.nextRow()) {
    NormaliseInto(query.getStringField(0), folded, key);
    const auto found = latest.find(key);
    if (found == latest.end()) continue;
    std::string date = query.getStringField(1);
    const std::int64_t id = query.getInt64Field(2);
    if (found->second.id != 0 && !Later(found->second, date, id)) continue;
    found->second = {std::move(date), id, query.getInt64Field(3), query.getInt64Field(4)};
  }

  const auto exists = [&](std::int64_t id) {
    return id != 0 && id != bankAccount && accounts.Find(id) != nullptr;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    NormaliseInto(rows[i].description, folded, key);
    const auto found = latest.find(key);
    if (found == latest.end() || found->second.id == 0) continue;
    const LatestUse& use = found->second;
    std::int64_t counter;
    if (use.from == bankAccount) counter = use.to;
    else if (use.to == bankAccount) counter = use.from;
    else counter = rows[i].cents < 0 ? use.to : use.from;
    if (exists(counter)) proposals[i] = counter;
  }
  return proposals;
}

std::vector<ImportCandidate> PreviewImport(CppSQLite3DB& db, const CAccountCache& accounts,
                                           const std::vector<StatementRow>& rows, std::int64_t bankAccount) {
  const std::vector<bool> duplicates = MarkDuplicates(db, rows, bankAccount);
  const std::vector<std::int64_t> proposals = ProposeCounterAccounts(db, accounts, rows, bankAccount);
  std::vector<ImportCandidate> candidates;
  candidates.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) candidates.push_back({rows[i], duplicates[i], proposals[i]});
  return candidates;
}
