// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "data/text_encoding.h"
#include "data/text_kinds.h"

// The encoding of a file without our mark whose names are all well-formed
// UTF-8 (`namesNonAscii`: some not plain ASCII), as its remarks hold.
TextEncoding EncodingOfRemarks(bool namesNonAscii, const TextKinds& remarks);

// The text encoding of a file that holds no mark of ours and whose names are
// all well-formed UTF-8: its remarks decide, and on a long journal reading
// every one of them takes longer than the journal's first screenful, so they
// are read on connections of their own, later. Plain ASCII reads and is
// written the same in both encodings, and a text that is not well-formed
// UTF-8 can only be Windows-1252, which settles it at once: only another
// text needs the verdict (ForText), and waits for it, unless its thread
// reads provisionally (Guess).
class EncodingVerdict {
 public:
  // For the file at `path`; `namesNonAscii` tells that its names held a
  // well-formed text that is not plain ASCII. Judged from Begin() on, or
  // by the first text of any thread that needs it.
  EncodingVerdict(std::string path, bool namesNonAscii);
  // Waits for a judgement under way.
  ~EncodingVerdict();
  EncodingVerdict(const EncodingVerdict&) = delete;
  EncodingVerdict& operator=(const EncodingVerdict&) = delete;

  // Starts the judgement on a thread of its own, unless it is under way or
  // done; judged by the next text that needs it when no thread can start.
  void Begin();
  // The verdict, waiting for it as long as it takes; from any thread.
  TextEncoding Get();
  bool Known() const noexcept { return m_known.load(std::memory_order_acquire); }
  // The encoding to read `raw`, a text that is not plain ASCII, in: the
  // verdict, settled by the text itself when it is not well-formed UTF-8;
  // while the calling thread guesses, UTF-8 for a well-formed text (noted:
  // Guessed); else waited for.
  TextEncoding ForText(std::string_view raw);

  // From now on, until StopGuessing, the calling thread reads a well-formed
  // text as UTF-8 instead of waiting: the window's thread, which shows the
  // first rows meanwhile and reads them all again if the verdict is
  // Windows-1252 (Guessed and Get() disagree). Every other thread, and
  // every text written, waits.
  void Guess();
  void StopGuessing() noexcept { m_guessing.store(false, std::memory_order_release); }
  // True once a text was read as UTF-8 by guess.
  bool Guessed() const noexcept { return m_guessed.load(std::memory_order_acquire); }

 private:
  // Reads the remarks and keeps the verdict; run once.
  void Judge();
  // Keeps `encoding` as the verdict unless one is kept already.
  void Settle(TextEncoding encoding);

  const std::string m_path;
  const bool m_namesNonAscii;
  std::mutex m_mutex;
  std::condition_variable m_judged;
  bool m_started = false;
  TextEncoding m_encoding = TextEncoding::Windows1252;
  std::atomic<bool> m_known{false};
  std::atomic<bool> m_guessing{false};
  std::atomic<bool> m_guessed{false};
  std::thread::id m_guesser;
  std::thread m_thread;
};
