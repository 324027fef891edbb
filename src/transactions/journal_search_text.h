// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/text_arena.h"

// What the list's filter searches, SearchFolded, one segment per record: for
// a row its amount text, and an ID text of its own when it has one, each ended
// by '\0' (no stored text holds one, so a match never runs across two of
// them). Names, dates and remarks are not in it: they are searched once per
// distinct text; nor are the IDs, searched as their numbers. Segments lie one
// after the other, so that one search runs over the whole arena instead of a
// million short texts.
class JournalSearchText {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // Sets the segment of `record` from its texts (folded here); an earlier
  // segment of the record is left dead.
  void Set(std::uint32_t record, std::initializer_list<std::string_view> texts);
  // The segment of those texts, appended to `out`; touches nothing of the
  // object, so that many threads can form segments at once.
  static void FormSegment(std::initializer_list<std::string_view> texts, std::string& out);
  // Sets the segment of `record` formed by FormSegment.
  void SetFormed(std::uint32_t record, std::string_view segment);
  // Room for `records` segments, so that a load does not grow the tables by doubling.
  void Reserve(std::size_t records);
  // The record no longer exists.
  void Drop(std::uint32_t record);

  // Bytes held, tables included.
  std::size_t Bytes() const;

  // True when the segment of `record` contains `upperNeedle`.
  bool Contains(std::uint32_t record, std::string_view upperNeedle) const;

  // Sets found[r] to 1 for every record r whose segment contains `upperNeedle`
  // (`found` has a place for every record). Returns false, with `found`
  // incomplete, when `stop` was raised meanwhile.
  bool MarkAll(std::string_view upperNeedle, std::vector<std::uint8_t>& found,
               const std::atomic<bool>* stop) const;

 private:
  // The bytes of segment `segment`, its '\0' ends included.
  std::string_view Segment(std::uint32_t segment) const;
  // The arena block that holds segment `segment`.
  std::size_t BlockOfSegment(std::uint32_t segment) const;
  // Where in its block the segment after the block's `segment` starts: the
  // block's end for its last one.
  std::size_t NextStart(std::size_t block, std::uint32_t segment) const;
  // Marks the records of the segments in one arena block; false when stopped.
  bool MarkBlock(std::size_t block, std::string_view upperNeedle, std::vector<std::uint8_t>& found,
                 const std::atomic<bool>* stop) const;

  TextArena m_arena;
  // In arena order, the offset in its block: the block follows from
  // m_blockFirstSegment, so that a million starts take four bytes each.
  std::vector<std::uint32_t> m_segmentStart;
  std::vector<std::uint32_t> m_segmentOwner;         // its record, or kNone once dead
  std::vector<std::uint32_t> m_blockFirstSegment;    // per arena block
  std::vector<std::uint32_t> m_recordSegment;        // per record, or kNone
  std::string m_scratch;
};
