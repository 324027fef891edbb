// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Texts stored one after the other in large blocks, so that a million short
// texts cost their bytes and not a million allocations. A text never spans two
// blocks; texts are never freed one by one (a replaced text stays as dead bytes
// until the arena goes).
class TextArena {
 public:
  // Where a text starts: block number in the high half, offset in the low half.
  using Position = std::uint64_t;

  // Copies `text` in and returns where it starts.
  Position Add(std::string_view text);
  const char* At(Position position) const {
    return m_blocks[position >> 32].data.get() + (position & 0xFFFFFFFFu);
  }
  std::string_view View(Position position, std::uint32_t length) const { return {At(position), length}; }

  std::size_t BlockCount() const { return m_blocks.size(); }
  // The used bytes of one block.
  std::string_view Block(std::size_t index) const {
    return {m_blocks[index].data.get(), m_blocks[index].used};
  }
  static std::size_t BlockOf(Position position) { return static_cast<std::size_t>(position >> 32); }
  static std::size_t OffsetOf(Position position) { return static_cast<std::size_t>(position & 0xFFFFFFFFu); }

  // Bytes written, dead ones included. A block's unwritten rest is a mapping
  // of its own (the program keeps large blocks out of the heap) never touched,
  // so it takes no memory until written.
  std::size_t Bytes() const;

 private:
  struct Block_ {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    std::size_t used = 0;
  };
  // Makes room for `bytes` more at the end of the last block.
  void Reserve(std::size_t bytes);

  std::vector<Block_> m_blocks;
};
