// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The system's string table, numbers 137 to 183, as UTF-8.
// Returns the text of a number; the empty text for a number not in the table.
const std::string& LoadString(int id);

// Numbers of the texts the code refers to by name.
namespace ids {
// Each value here must equal a key of the table in string_table.cpp. The compiler can't check
// that: a wrong number shows another text, or an empty one when it lies outside 137 to 183.
inline constexpr int kPageTransactions = 137;
inline constexpr int kPageAccounts = 138;
inline constexpr int kPageCurrencies = 139;
inline constexpr int kPageStatistics = 140;
inline constexpr int kMainTitle = 141;
inline constexpr int kColDate = 142;
// Same word as kColOutgoing (178), "Desde", but a separate entry, so either heading can be
// reworded without touching the other. kColTo and kColIncoming share "Hacia" in the same way.
inline constexpr int kColFrom = 143;
inline constexpr int kColTo = 144;
inline constexpr int kColAmount = 145;
inline constexpr int kColRemark = 146;
inline constexpr int kConfirmDeleteRow = 147;
inline constexpr int kNoRowSelected = 148;
inline constexpr int kAccountNameTaken = 149;
inline constexpr int kAccountNameEmpty = 150;
inline constexpr int kAccountShortcutTaken = 151;
// The text, "El nombre está vacío", doesn't mention currencies, unlike kAccountNameEmpty, which
// names the account.
inline constexpr int kCurrencyNameEmpty = 152;
inline constexpr int kCurrencyNameTaken = 153;
inline constexpr int kCurrencyAbrInvalid = 154;
inline constexpr int kCurrencyAbrTaken = 155;
inline constexpr int kConversionMissing = 156;
inline constexpr int kConversionZero = 157;
inline constexpr int kOnlyOneDefault = 158;
inline constexpr int kColName = 159;
inline constexpr int kColAbr = 160;
inline constexpr int kColDefault = 161;
inline constexpr int kColConv = 162;
inline constexpr int kYes = 163;
inline constexpr int kNo = 164;
inline constexpr int kDateInvalid = 165;
inline constexpr int kAmountMissing = 166;
inline constexpr int kAmountZero = 167;
inline constexpr int kFromAccountMissing = 168;
inline constexpr int kToAccountMissing = 169;
inline constexpr int kSameAccount = 170;
inline constexpr int kTitleModifyCurrency = 171;
inline constexpr int kTitleNewCurrency = 172;
inline constexpr int kNoAccountToModify = 173;
inline constexpr int kTitleModifyAccount = 174;
inline constexpr int kTitleNewAccount = 175;
// The question warns that child accounts and their transactions go too, so the wording must keep
// step with what the deletion removes.
inline constexpr int kConfirmDeleteAccount = 176;
inline constexpr int kColPeriod = 177;
inline constexpr int kColOutgoing = 178;
inline constexpr int kColIncoming = 179;
inline constexpr int kColTotal = 180;
// This and the next two are separate refusals about the kind of account chosen, each with its own
// text.
inline constexpr int kToCannotBeRPlus = 181;
inline constexpr int kFromCannotBeRMinus = 182;
inline constexpr int kToMustBeNormal = 183;
}  // namespace ids
