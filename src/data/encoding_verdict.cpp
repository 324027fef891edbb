// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/encoding_verdict.h"

#include <system_error>
#include <utility>

#include "data/cppsqlite3_db.h"
#include "data/text_kinds.h"

TextEncoding EncodingOfRemarks(bool namesNonAscii, const TextKinds& remarks) {
  // A file of the Windows program holds Windows-1252 text; one whose text is all
  // well-formed UTF-8 with some non-ASCII character came from a UTF-8 tool; one
  // with only ASCII text is taken as the Windows program's, so what we write
  // stays readable there.
  const bool utf8 = !remarks.notUtf8 && (namesNonAscii || remarks.nonAscii);
  return utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

EncodingVerdict::EncodingVerdict(std::string path, bool namesNonAscii)
    : m_path(std::move(path)), m_namesNonAscii(namesNonAscii) {}

EncodingVerdict::~EncodingVerdict() {
  if (m_thread.joinable()) m_thread.join();
}

void EncodingVerdict::Begin() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (m_started || Known()) return;
  try {
    m_thread = std::thread(&EncodingVerdict::Judge, this);
    m_started = true;
  } catch (const std::system_error&) {
    // No thread to be had: the first text that needs the verdict judges.
  }
}

TextEncoding EncodingVerdict::Get() {
  if (Known()) return m_encoding;
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_started && !Known()) {
    m_started = true;
    lock.unlock();
    Judge();
    return m_encoding;
  }
  m_judged.wait(lock, [this] { return Known(); });
  return m_encoding;
}

TextEncoding EncodingVerdict::ForText(std::string_view raw) {
  if (Known()) return m_encoding;
  if (!IsValidUtf8(raw)) {
    Settle(TextEncoding::Windows1252);
    return TextEncoding::Windows1252;
  }
  if (m_guessing.load(std::memory_order_acquire) && std::this_thread::get_id() == m_guesser) {
    m_guessed.store(true, std::memory_order_release);
    return TextEncoding::Utf8;
  }
  return Get();
}

void EncodingVerdict::Guess() {
  m_guesser = std::this_thread::get_id();
  m_guessing.store(true, std::memory_order_release);
}

void EncodingVerdict::Judge() {
  TextKinds remarks;
  try {
    CppSQLite3DB db;
    db.openReadOnly(m_path);
    remarks = ScanRemarks(db);
  } catch (...) {
    // A file that cannot be read now holds no remark that could say otherwise;
    // and a verdict must come, or whoever waits for it would wait for ever.
  }
  Settle(EncodingOfRemarks(m_namesNonAscii, remarks));
}

void EncodingVerdict::Settle(TextEncoding encoding) {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (Known()) return;
    m_encoding = encoding;
    m_known.store(true, std::memory_order_release);
  }
  m_judged.notify_all();
}
