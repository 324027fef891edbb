// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "transactions/journal_entry.h"

class JournalStore;

// The changes made to the list while the rest of it is still being read, kept
// so that they can be made again on the rows read: the list then is what a full
// load followed by the same changes gives. Rows are named by their transaction
// ID, which a load does not change; an edit the read already saw is made again
// to the same effect.
class JournalEdits {
 public:
  // Row `row` of `store` has just been appended (`replacedId` none) or changed.
  void RecordPut(const JournalStore& store, std::size_t row, std::optional<std::int64_t> replacedId);
  void RecordRemove(std::int64_t id) { m_edits.push_back(Remove{id}); }
  void RecordHidden(std::int64_t id, bool hidden) { m_edits.push_back(Hidden{id, hidden}); }
  void RecordFilter(std::string needle, bool all) { m_edits.push_back(Filter{std::move(needle), all}); }
  void RecordSort(int column, bool ascending) { m_edits.push_back(Sort{column, ascending}); }
  void RecordResize(std::size_t rows) { m_edits.push_back(Resize{rows}); }
  // The row of transaction `id` was moved to its place in that order (SortedPlace).
  void RecordPlace(std::int64_t id, int column, bool ascending) { m_edits.push_back(Place{id, column, ascending}); }

  // Makes the changes again on `store`, in the order they were made.
  void Replay(JournalStore& store) const;
  bool empty() const { return m_edits.empty(); }

 private:
  struct Put {
    std::optional<std::int64_t> replacedId;
    std::array<std::string, kJournalColumnCount> texts;
    std::int64_t fromId = 0;
    std::int64_t toId = 0;
    std::uint8_t rightAligned = 0;
    bool hidden = false;
  };
  struct Remove {
    std::int64_t id;
  };
  struct Hidden {
    std::int64_t id;
    bool hidden;
  };
  struct Filter {
    std::string needle;
    bool all;
  };
  struct Sort {
    int column;
    bool ascending;
  };
  struct Resize {
    std::size_t rows;
  };
  struct Place {
    std::int64_t id;
    int column;
    bool ascending;
  };
  using Edit = std::variant<Put, Remove, Hidden, Filter, Sort, Resize, Place>;

  static void ReplayPut(JournalStore& store, const Put& put);

  std::vector<Edit> m_edits;
};
