// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/number_separators.h"
#include "register/register_row.h"
#include "accounts/account_cache.h"

// The columns of a register, in the order shown.
enum RegisterColumn {
  kRegisterDate = 0,
  kRegisterOther,
  kRegisterRemark,
  kRegisterCharge,
  kRegisterCredit,
  kRegisterBalance,
  kRegisterState,
  kRegisterId,
  kRegisterColumnCount
};

// "Fecha", "Contrapartida", "Obs", "Cargo", "Abono", "Saldo", "Estado", "ID".
std::string_view RegisterHeader(RegisterColumn column);

// The texts a register shows for a row: the date as stored, the counter-
// account's name as the journal lists it, the amounts without leading blanks
// (the column that moved nothing empty), "—" for what a row left out does not
// count, and the state's letter.
std::array<std::string, kRegisterColumnCount> RegisterTexts(const RegisterRow& row, const CAccountCache& accounts,
                                                            const NumberSeparators& separators);

// An amount for a register's cell: without leading blanks, 0 never "-0,00".
std::string RegisterAmount(double value, const NumberSeparators& separators);
