// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "import/statement.h"

// The balance after the statement's last movement, from the balance a CSV
// writes beside each movement (`balances[i]` beside `rows[i]`, in file order;
// none where the cell is empty or unreadable). Banks list movements oldest or
// newest first: the balances themselves tell which (each one is the one
// before it plus the movement), else the dates of the first and last rows.
// When the latest movements have no balance of their own, the latest one
// given is carried forward by their amounts. Returns none without any balance
// or when the order cannot be told (several movements, all on one day, and
// balances that do not show it). The date is the latest movement's.
std::optional<StatementBalance> EndingBalance(const std::vector<StatementRow>& rows,
                                              const std::vector<std::optional<std::int64_t>>& balances);
