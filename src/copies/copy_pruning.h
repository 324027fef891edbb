// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "copies/copy_name.h"

inline constexpr size_t kNewestCopiesKept = 10;
inline constexpr int kMonthsWithACopyKept = 12;

// Which copies to remove, as indices into `copies`, in ascending order: all but
// the newest ten, and the newest copy of each of the last twelve calendar months
// (the month of `now` and the eleven before it).
std::vector<size_t> CopiesToPrune(const std::vector<CopyStamp>& copies, const CopyStamp& now);
