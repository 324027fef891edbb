// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/text_arena.h"

#include <algorithm>
#include <cstring>

namespace {

// Big enough that the blocks of a million rows are few, small enough that the
// last, partly used one wastes little.
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

}  // namespace

void TextArena::Reserve(std::size_t bytes) {
  if (!m_blocks.empty() && m_blocks.back().capacity - m_blocks.back().used >= bytes) return;
  Block_ block;
  block.capacity = std::max(kBlockBytes, bytes);
  block.data = std::make_unique_for_overwrite<char[]>(block.capacity);
  m_blocks.push_back(std::move(block));
}

TextArena::Position TextArena::Add(std::string_view text) {
  Reserve(text.size());
  Block_& block = m_blocks.back();
  if (!text.empty()) std::memcpy(block.data.get() + block.used, text.data(), text.size());
  const Position position = (static_cast<Position>(m_blocks.size() - 1) << 32) | block.used;
  block.used += text.size();
  return position;
}

std::size_t TextArena::Bytes() const {
  std::size_t bytes = 0;
  for (const Block_& block : m_blocks) bytes += block.used;
  return bytes;
}
