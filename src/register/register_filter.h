// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "accounts/account_cache.h"
#include "data/number_separators.h"
#include "register/account_register.h"

// The indexes of the register's rows that the journal's filter lets through
// for `filterText`, in order: a row passes when its date, counter-account,
// remark, Cargo, Abono or ID text contains the filter text (case and accents
// aside). An empty filter lets every row through.
std::vector<std::size_t> FilterRegister(const AccountRegister& accountRegister, const CAccountCache& accounts,
                                        const NumberSeparators& separators, std::string_view filterText);

// The same for any rows shown as a register's (the coming ones).
std::vector<std::size_t> FilterRows(const std::vector<RegisterRow>& rows, const CAccountCache& accounts,
                                    const NumberSeparators& separators, std::string_view filterText);
