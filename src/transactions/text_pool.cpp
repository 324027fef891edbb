// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/text_pool.h"

#include <algorithm>
#include <functional>
#include <numeric>


// Interns texts: the bytes go into an arena, parallel tables keep start and length by text number,
// and an open-addressing table leads from a text's hash to its number. Intern also stores a folded
// segment under that number, which MarkContaining searches. The constructor interns the empty text
// first, so it gets number 0.
TextPool::TextPool() {
  m_slots.assign(16, kEmpty);
  Intern({});
}

// Probes linearly from the hash, wrapping through the mask, so the slot count must stay a power of
// two and at least one slot must be empty for a missing text to end the loop.
std::size_t TextPool::SlotOf(std::string_view text) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(text) & mask;; slot = (slot + 1) & mask)
    if (m_slots[slot] == kEmpty || View(m_slots[slot]) == text) return slot;
}

void TextPool::Rehash(std::size_t slots) {
  m_slots.assign(slots, kEmpty);
  for (std::uint32_t text = 0; text < m_start.size(); ++text) m_slots[SlotOf(View(text))] = text;
}

// Keeps the table at most half full: for 100 texts, 16 slots double to 256.
void TextPool::Reserve(std::size_t texts) {
  m_start.reserve(texts);
  m_length.reserve(texts);
  m_search.Reserve(texts);
  std::size_t slots = m_slots.size();
  while (slots < 2 * texts) slots *= 2;
  if (slots != m_slots.size()) Rehash(slots);
}

std::uint32_t TextPool::Intern(std::string_view text) {
  const std::size_t slot = SlotOf(text);
  if (m_slots[slot] != kEmpty) return m_slots[slot];
  const auto number = static_cast<std::uint32_t>(m_start.size());
  m_start.push_back(m_texts.Add(text));
  m_length.push_back(static_cast<std::uint32_t>(text.size()));
  // Start and length are already pushed, since a later probe or Rehash reads this number through
  // View.
  m_slots[slot] = number;
  m_folded.clear();
  JournalSearchText::FormSegment({text}, m_folded);
  m_search.SetFormed(number, m_folded);
  // At most half full, so that a search for a missing text stops soon.
  if (2 * m_start.size() > m_slots.size()) Rehash(2 * m_slots.size());
  return number;
}

bool TextPool::MarkContaining(std::string_view upperNeedle, std::vector<std::uint8_t>& found,
                                const std::atomic<bool>* stop) const {
  found.assign(m_start.size(), 0);
  return m_search.MarkAll(upperNeedle, found, stop);
}

std::vector<std::uint32_t> TextPool::Ranks() const {
  std::vector<std::uint32_t> byText(m_start.size());
  std::iota(byText.begin(), byText.end(), 0U);
  std::sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) { return View(a) < View(b); });
  std::vector<std::uint32_t> ranks(byText.size());
  // Inverts the sorted order: texts "", "c", "a", "b" sort as 0, 2, 3, 1 and get ranks 0, 3, 1, 2.
  for (std::uint32_t place = 0; place < byText.size(); ++place) ranks[byText[place]] = place;
  return ranks;
}

std::size_t TextPool::Bytes() const {
  return m_texts.Bytes() + m_start.capacity() * sizeof(TextArena::Position) +
         (m_length.capacity() + m_slots.capacity()) * sizeof(std::uint32_t) + m_search.Bytes() +
         m_folded.capacity();
}
