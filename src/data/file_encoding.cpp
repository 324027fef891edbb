// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/file_encoding.h"

// Converts file text to UTF-8 and closes provisional reading, asking the shared verdict only when
// no cheaper test settles the encoding.
std::string FileEncoding::ToUtf8(std::string_view raw) const {
  if (SurelyUtf8() || IsAscii(raw)) return std::string(raw);
  const TextEncoding encoding = m_verdict ? m_verdict->ForText(raw) : m_known;
  return encoding == TextEncoding::Utf8 ? std::string(raw) : Windows1252ToUtf8(raw);
}

bool FileEncoding::EndProvisionalReading() const {
  if (!m_verdict) return false;
  m_verdict->StopGuessing();
  // No text was guessed, so nothing needs reading again and the judgement can begin without a wait
  // here.
  if (!m_verdict->Guessed()) {
    m_verdict->Begin();
    return false;
  }
  return m_verdict->Get() != TextEncoding::Utf8;
}
