// SPDX-License-Identifier: GPL-3.0-or-later
#include "transactions/journal_search_text.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "transactions/search_fold.h"

// Keeps the folded text of each record as a segment in an arena and finds the records whose
// segment contains a needle. A new text for a record is appended and the old bytes stay where they
// are; just the owner tables change. Segments are numbered in arena order, so the per-block and
// per-segment tables lead from the offset of a hit back to its segment and from there to its
// record. Contains looks at one record, while MarkAll shares the blocks among threads that run
// MarkBlock.
void JournalSearchText::FormSegment(std::initializer_list<std::string_view> texts, std::string& out) {
  for (const std::string_view text : texts) {
    AppendSearchFolded(text, out);
    out.push_back('\0');
  }
}

void JournalSearchText::Set(std::uint32_t record, std::initializer_list<std::string_view> texts) {
  m_scratch.clear();
  FormSegment(texts, m_scratch);
  SetFormed(record, m_scratch);
}

void JournalSearchText::SetFormed(std::uint32_t record, std::string_view segment) {
  Drop(record);
  const TextArena::Position start = m_arena.Add(segment);
  // When Add has opened a block, the segment about to be numbered is its first one. This must run
  // before m_segmentStart grows, since its size is that number.
  while (m_blockFirstSegment.size() < m_arena.BlockCount())
    m_blockFirstSegment.push_back(static_cast<std::uint32_t>(m_segmentStart.size()));
  if (m_recordSegment.size() <= record) m_recordSegment.resize(record + 1, kNone);
  m_recordSegment[record] = static_cast<std::uint32_t>(m_segmentStart.size());
  m_segmentStart.push_back(static_cast<std::uint32_t>(TextArena::OffsetOf(start)));
  m_segmentOwner.push_back(record);
}

void JournalSearchText::Reserve(std::size_t records) {
  m_segmentStart.reserve(records);
  m_segmentOwner.reserve(records);
  m_recordSegment.reserve(records);
}

// The bytes stay in the arena and can still be hit; MarkBlock passes over them because their owner
// is kNone. Dropping a record that has no segment does nothing.
void JournalSearchText::Drop(std::uint32_t record) {
  if (record >= m_recordSegment.size() || m_recordSegment[record] == kNone) return;
  m_segmentOwner[m_recordSegment[record]] = kNone;
  m_recordSegment[record] = kNone;
}

std::size_t JournalSearchText::Bytes() const {
  return m_arena.Bytes() +
         (m_segmentStart.capacity() + m_segmentOwner.capacity() + m_blockFirstSegment.capacity() +
          m_recordSegment.capacity()) *
             sizeof(std::uint32_t) +
         m_scratch.capacity();
}

std::size_t JournalSearchText::BlockOfSegment(std::uint32_t segment) const {
  // Finds the last block whose first segment is not above this one: with first segments {0, 3, 7},
  // segment 3 gives index 2, less 1 is block 1.
  const auto after = std::upper_bound(m_blockFirstSegment.begin(), m_blockFirstSegment.end(), segment);
  return static_cast<std::size_t>(after - m_blockFirstSegment.begin()) - 1;
}

// Starts are offsets within their own block, so the next segment's start counts just when it lies
// in the same block. With first segments {0, 3}, segment 2 ends at the end of block 0, not at the
// start of segment 3.
std::size_t JournalSearchText::NextStart(std::size_t block, std::uint32_t segment) const {
  const std::uint32_t next = segment + 1;
  const bool inBlock = next < m_segmentStart.size() &&
                       (block + 1 >= m_blockFirstSegment.size() || next < m_blockFirstSegment[block + 1]);
  return inBlock ? m_segmentStart[next] : m_arena.Block(block).size();
}

std::string_view JournalSearchText::Segment(std::uint32_t segment) const {
  const std::size_t block = BlockOfSegment(segment);
  const std::size_t start = m_segmentStart[segment];
  return m_arena.Block(block).substr(start, NextStart(block, segment) - start);
}

bool JournalSearchText::Contains(std::uint32_t record, std::string_view upperNeedle) const {
  if (record >= m_recordSegment.size() || m_recordSegment[record] == kNone) return false;
  const std::string_view segment = Segment(m_recordSegment[record]);
  if (upperNeedle.empty()) return true;
  return memmem(segment.data(), segment.size(), upperNeedle.data(), upperNeedle.size()) != nullptr;
}

bool JournalSearchText::MarkBlock(std::size_t block, std::string_view upperNeedle,
                                  std::vector<std::uint8_t>& found, const std::atomic<bool>* stop) const {
  const std::string_view bytes = m_arena.Block(block);
  // Hits come at rising offsets, so the segment number just moves forward and the block's segments
  // are walked once.
  std::uint32_t segment = m_blockFirstSegment[block];
  const auto nextStart = [&](std::uint32_t s) { return NextStart(block, s); };
  std::size_t at = 0;
  unsigned hits = 0;
  while (at < bytes.size()) {
    const void* hit = memmem(bytes.data() + at, bytes.size() - at, upperNeedle.data(), upperNeedle.size());
    if (hit == nullptr) break;
    const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
    while (nextStart(segment) <= offset) ++segment;
    if (const std::uint32_t owner = m_segmentOwner[segment]; owner != kNone) found[owner] = 1;
    // One hit is enough for a record, so the search resumes at the next segment. With starts 0, 9
    // and 20, a hit at 12 belongs to segment 1 and the search goes on at 20.
    at = nextStart(segment);
    // A needle found in nearly every row makes many short searches; look up now and then.
    if ((++hits & 0x3FFFu) == 0 && stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
  }
  return true;
}

bool JournalSearchText::MarkAll(std::string_view upperNeedle, std::vector<std::uint8_t>& found,
                                const std::atomic<bool>* stop) const {
  const std::size_t blocks = m_arena.BlockCount();
  // Each block's segments belong to records of their own, so blocks are
  // searched side by side: a million rows are some fifteen blocks.
  const std::size_t threads = std::min<std::size_t>({blocks, 4, std::max(1U, std::thread::hardware_concurrency())});
  // Hands out the blocks: each thread takes the next free number, so no block is searched twice.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  const auto work = [&] {
    for (std::size_t block = next++; block < blocks; block = next++) {
      if (stopped || (stop != nullptr && stop->load(std::memory_order_relaxed))) {
        // Makes the other threads give up before their next block and the whole call return false.
        stopped = true;
        return;
      }
      if (upperNeedle.empty()) {
        const std::size_t end = block + 1 < blocks ? m_blockFirstSegment[block + 1] : m_segmentStart.size();
        for (std::uint32_t s = m_blockFirstSegment[block]; s < end; ++s)
          if (m_segmentOwner[s] != kNone) found[m_segmentOwner[s]] = 1;
      } else if (!MarkBlock(block, upperNeedle, found, stop)) {
        stopped = true;
        return;
      }
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  // The calling thread works too, so `threads` counts it and one helper fewer is started.
  work();
  for (std::thread& helper : helpers) helper.join();
  return !stopped;
}
