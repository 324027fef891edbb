// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "transactions/journal_search_text.h"
#include "transactions/text_arena.h"

// Texts of a journal list's column, each distinct text kept once: a row holds
// the number of its text. A household's million rows repeat a few thousand
// remarks ("Supermercado", "Nómina") and some seven thousand dates, so the
// texts, and what the filter searches in them, cost their distinct bytes
// only. A text is never freed (one no row uses any longer stays until the pool
// goes).
//
// Not thread-safe; const members only read and may run beside each other.
class TextPool {
 public:
  // Number 0 is the empty text.
  TextPool();

  // Returns the number of `text`, adding it when it is new.
  std::uint32_t Intern(std::string_view text);
  std::string_view View(std::uint32_t text) const {
    return m_texts.View(m_start[text], m_length[text]);
  }
  std::size_t size() const { return m_start.size(); }
  // Room for `texts` texts without growing the tables.
  void Reserve(std::size_t texts);

  // True when the SearchFolded text number `text` contains `upperNeedle`.
  bool Contains(std::uint32_t text, std::string_view upperNeedle) const {
    return m_search.Contains(text, upperNeedle);
  }
  // Sets found[t] to 1 for every text t whose folded form contains
  // `upperNeedle` (found is sized here). False when `stop` was raised meanwhile.
  bool MarkContaining(std::string_view upperNeedle, std::vector<std::uint8_t>& found,
                      const std::atomic<bool>* stop) const;

  // Per text, its place when the texts are ordered by their bytes.
  std::vector<std::uint32_t> Ranks() const;

  // Bytes held, tables included.
  std::size_t Bytes() const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  // The slot where `text` is, or the empty one where it would go.
  std::size_t SlotOf(std::string_view text) const;
  void Rehash(std::size_t slots);

  TextArena m_texts;
  std::vector<TextArena::Position> m_start;
  std::vector<std::uint32_t> m_length;
  // Open addressing over the text numbers: four bytes a text where a map
  // of strings would take some fifty.
  std::vector<std::uint32_t> m_slots;
  JournalSearchText m_search;  // one segment per text
  std::string m_folded;
};
