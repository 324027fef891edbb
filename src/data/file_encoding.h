// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/encoding_verdict.h"
#include "data/text_encoding.h"

// The encoding in which a connection reads and writes its file's text: known,
// or still being judged (EncodingVerdict). A copy shares the judgement, so a
// connection of another thread to the same file waits for the same verdict.
class FileEncoding {
 public:
  // Known; implicit, as every file made here and every test knows it.
  FileEncoding(TextEncoding known = TextEncoding::Utf8) noexcept : m_known(known) {}  // NOLINT
  explicit FileEncoding(std::shared_ptr<EncodingVerdict> verdict) noexcept
      : m_verdict(std::move(verdict)) {}

  // The encoding, waiting for the verdict when it is still being judged.
  TextEncoding Get() const { return m_verdict ? m_verdict->Get() : m_known; }
  // True when text reaches the program as the file holds it, whatever it is:
  // known to be UTF-8, so no text needs the verdict or a conversion.
  bool SurelyUtf8() const noexcept { return !m_verdict && m_known == TextEncoding::Utf8; }
  // From now on the calling thread reads the texts of an encoding not yet
  // known provisionally (EncodingVerdict::Guess) instead of waiting for it.
  void ReadProvisionally() const {
    if (m_verdict) m_verdict->Guess();
  }
  // Ends that: true when a text was read provisionally and the verdict is
  // otherwise, so that whatever was read must be read again; waits for the
  // verdict then. Else the judgement starts on a thread of its own, to be
  // ready, or nearer, when a text first needs it.
  bool EndProvisionalReading() const;
  // The UTF-8 form of bytes as the file holds them; plain ASCII never waits.
  std::string ToUtf8(std::string_view raw) const;

 private:
  TextEncoding m_known = TextEncoding::Utf8;
  std::shared_ptr<EncodingVerdict> m_verdict;
};
