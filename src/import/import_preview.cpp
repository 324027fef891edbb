// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/import_preview.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include <sqlite3.h>

#include "data/cppsqlite3_db.h"
#include "data/cppsqlite3_exception.h"
#include "data/cppsqlite3_query.h"
#include "data/dunro_sql.h"
#include "data/text_encoding.h"
#include "accounts/account_cache.h"
#include "transactions/upper_case.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends `text` with runs of blanks made one and none at the ends, ASCII
// letters in upper case; false, leaving `out` unfinished, at the first byte
// that is not ASCII.
bool NormaliseAscii(std::string_view text, std::string& out) {
  out.clear();
  bool blank = false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    if (IsBlank(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return true;
}

// Upper case with runs of blanks made one and none at the ends. Most remarks
// are ASCII, and a journal may hold a million of them: those take one pass.
void NormaliseInto(std::string_view text, std::string& folded, std::string& out) {
  if (NormaliseAscii(text, out)) return;
  folded.clear();
  AppendUpperCaseUtf8(text, folded);
  out.clear();
  bool blank = false;
  for (char c : folded) {
    if (IsBlank(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
}

// A plain cursor for the one pass over a journal that may hold a million rows:
// each column is asked for once, with no NULL test in front (a NULL reads as 0
// or the empty text all the same). BM_ImportReadAndPreviewCsv10000RowsMillionJournal
// takes 125 ms with it, 145 ms with CppSQLite3Query.
class JournalCursor {
 public:
  JournalCursor(CppSQLite3DB& db, std::string_view sql) : m_wait(db), m_db(db.handle()), m_encoding(db.fileEncoding()) {
    if (m_db == nullptr) throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Database not open");
    const int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
  }
  ~JournalCursor() { sqlite3_finalize(m_statement); }
  JournalCursor(const JournalCursor&) = delete;
  JournalCursor& operator=(const JournalCursor&) = delete;

  // Moves to the next row; false at the end. Throws CppSQLite3Exception.
  bool Next() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(rc);
    return false;
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
  double Real(int column) const { return sqlite3_column_double(m_statement, column); }
  // The text in UTF-8; `scratch` holds it when the file's encoding needs converting.
  std::string_view Text(int column, std::string& scratch) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (text == nullptr) return {};
    const std::string_view raw(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
    if (m_encoding.SurelyUtf8() || IsAscii(raw)) return raw;
    scratch = m_encoding.ToUtf8(raw);
    return scratch;
  }

 private:
  // A preview only reads: a busy file must say that nothing could be read, not
  // that nothing was saved.
  [[noreturn]] void Fail(int rc) {
    CppSQLite3Exception error(rc, sqlite3_errmsg(m_db));
    error.setDuringRead(m_statement == nullptr || StatementOnlyReads(m_statement));
    throw error;
  }

  const CppSQLite3DB::WaitScope m_wait;
  sqlite3* m_db;
  FileEncoding m_encoding;
  sqlite3_stmt* m_statement = nullptr;
};

struct LatestUse {
  std::string date;
  std::int64_t id = 0;
  std::int64_t from = 0;
  std::int64_t to = 0;
};

// What the journal holds for a statement, gathered in one pass over DUNRO: the
// bank account's transactions by date and signed amount, and for every
// description of the statement its latest transaction.
class JournalMatch {
 public:
  JournalMatch(const std::vector<StatementRow>& rows, std::int64_t bank, bool duplicates, bool proposals)
      : m_rows(rows), m_bank(bank), m_duplicates(duplicates && bank != 0 && !rows.empty()) {
    if (m_duplicates) {
      const auto [first, last] = std::minmax_element(
          rows.begin(), rows.end(), [](const StatementRow& a, const StatementRow& b) { return a.date < b.date; });
      m_firstDate = DuplicateMatcher::WindowStart(first->date);
      m_lastDate = DuplicateMatcher::WindowEnd(last->date);
    }
    if (proposals) {
      for (const StatementRow& row : rows) {
        NormaliseInto(row.description, m_folded, m_key);
        if (m_key.empty()) continue;
        m_latest.try_emplace(m_key);
        if (m_keyLengths.size() <= m_key.size()) m_keyLengths.resize(m_key.size() + 1, false);
        m_keyLengths[m_key.size()] = true;
      }
    }
  }

  // Throws CppSQLite3Exception.
  void Scan(CppSQLite3DB& db) {
    if (!m_duplicates && m_latest.empty()) return;
    JournalCursor cursor(db, dunro_sql::kImportScan);
    while (cursor.Next()) {
      const std::int64_t from = cursor.Int(0);
      const std::int64_t to = cursor.Int(1);
      if (m_duplicates && (from == m_bank || to == m_bank)) CountInBank(cursor, from);
      if (!m_latest.empty()) NoteRemark(cursor, from, to);
    }
  }

  std::vector<DuplicateMark> Duplicates() {
    if (!m_duplicates) return std::vector<DuplicateMark>(m_rows.size());
    return m_inBank.Match(m_rows);
  }

  std::vector<std::int64_t> Proposals(const CAccountCache& accounts) {
    std::vector<std::int64_t> proposals(m_rows.size(), 0);
    for (size_t i = 0; i < m_rows.size() && !m_latest.empty(); ++i) {
      NormaliseInto(m_rows[i].description, m_folded, m_key);
      const auto found = m_latest.find(m_key);
      if (found == m_latest.end() || found->second.id == 0) continue;
      const LatestUse& use = found->second;
      std::int64_t counter;
      if (use.from == m_bank) counter = use.to;
      else if (use.to == m_bank) counter = use.from;
      else counter = m_rows[i].cents < 0 ? use.to : use.from;
      if (counter != 0 && counter != m_bank && accounts.Find(counter) != nullptr) proposals[i] = counter;
    }
    return proposals;
  }

 private:
  void CountInBank(const JournalCursor& cursor, std::int64_t from) {
    const std::string_view date = cursor.Text(4, m_scratch);
    if (date < m_firstDate || date > m_lastDate) return;
    const std::int64_t cents = std::llround(cursor.Real(5) * 100.0);
    m_inBank.AddTransaction(date, from == m_bank ? -cents : cents);
  }

  void NoteRemark(const JournalCursor& cursor, std::int64_t from, std::int64_t to) {
    NormaliseInto(cursor.Text(2, m_scratch), m_folded, m_key);
    // Most remarks already differ in length from every description.
    if (m_key.size() >= m_keyLengths.size() || !m_keyLengths[m_key.size()]) return;
    const auto found = m_latest.find(m_key);
    if (found == m_latest.end()) return;
    std::string date(cursor.Text(4, m_scratch));
    const std::int64_t id = cursor.Int(3);
    LatestUse& use = found->second;
    if (use.id != 0 && (date < use.date || (date == use.date && id < use.id))) return;
    use = {std::move(date), id, from, to};
  }

  const std::vector<StatementRow>& m_rows;
  std::int64_t m_bank;
  bool m_duplicates;
  std::string m_firstDate;
  std::string m_lastDate;
  DuplicateMatcher m_inBank;
  std::unordered_map<std::string, LatestUse> m_latest;
  std::vector<bool> m_keyLengths;  // [n]: some description's key has n bytes
  std::string m_folded;
  std::string m_key;
  std::string m_scratch;
};

}  // namespace

std::vector<DuplicateMark> MarkDuplicates(CppSQLite3DB& db, const std::vector<StatementRow>& rows, std::int64_t bankAccount) {
  JournalMatch match(rows, bankAccount, true, false);
  match.Scan(db);
  return match.Duplicates();
}

std::vector<std::int64_t> ProposeCounterAccounts(CppSQLite3DB& db, const CAccountCache& accounts,
                                                 const std::vector<StatementRow>& rows, std::int64_t bankAccount) {
  JournalMatch match(rows, bankAccount, false, true);
  match.Scan(db);
  return match.Proposals(accounts);
}

std::vector<ImportCandidate> PreviewImport(CppSQLite3DB& db, const CAccountCache& accounts,
                                           const std::vector<StatementRow>& rows, std::int64_t bankAccount) {
  JournalMatch match(rows, bankAccount, true, true);
  match.Scan(db);
  std::vector<DuplicateMark> duplicates = match.Duplicates();
  const std::vector<std::int64_t> proposals = match.Proposals(accounts);
  std::vector<ImportCandidate> candidates;
  candidates.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) candidates.push_back({rows[i], std::move(duplicates[i]), proposals[i]});
  return candidates;
}
