// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One movement of a bank statement, as every reader gives it.
struct StatementRow {
  int line = 0;             // line of the file where the movement starts, from 1
  std::string date;         // stored form, YYYY-MM-DD
  std::int64_t cents = 0;   // signed, in hundredths: negative leaves the bank account
  std::string description;  // UTF-8
  // The second text of an OFX movement (MEMO) or a QIF one (M) beside its
  // NAME or P, which `description` holds as read; empty when there is none
  // or no NAME (the description is then the memo).
  std::string memo;
};

// Why a file cannot be read. Nothing of such a file is imported.
struct StatementError {
  int line = 0;         // 0 when the fault is not on one line (size, kind of file)
  std::string message;  // Spanish; starts with "Línea N: " when `line` is set
};

// Builds an error on a line: "Línea 12: " followed by `what`.
StatementError LineError(int line, const std::string& what);

// A line of the file that gives no movement, and why: nothing is left out
// without being named.
struct SkippedLine {
  enum class Kind {
    Refused,       // should be a movement but cannot be read
    NotBooked,     // a pending, cancelled or declined movement
    BeforeHeader,  // the statement's own lines above its columns
    Section,       // a part of the file that holds no bank movements
  };
  int line = 0;
  Kind kind = Kind::Refused;
  std::string reason;  // Spanish, without the line: "el importe «x» no se puede leer."
};

// One account's statement in a file that holds several.
struct StatementAccount {
  std::string type;    // Spanish: "cuenta corriente", "tarjeta de crédito"…
  std::string number;  // as the file writes it
  int movements = 0;
  std::string firstDate;  // stored forms; empty without movements
  std::string lastDate;
};

// The balance a statement says the account had at its end: OFX's ledger
// balance, or a CSV's balance column after its last movement.
struct StatementBalance {
  std::string date;         // stored form, YYYY-MM-DD: the day it holds at
  std::int64_t cents = 0;   // signed as the movements: negative is owed to the bank

  bool operator==(const StatementBalance&) const = default;
};

// What a reader gives: the rows and the lines left out, or the fault that
// stops the whole file.
struct StatementRead {
  std::vector<StatementRow> rows;
  std::vector<SkippedLine> skipped;
  // The file's accounts when it holds more than one (OFX, QIF); one is read at a time.
  std::vector<StatementAccount> accounts;
  // Every date read both as day/month and as month/day: the order was chosen, not seen.
  bool ambiguousDates = false;
  // The ending balance, when the file gives one (the chosen account's).
  std::optional<StatementBalance> balance;
  std::optional<StatementError> error;

  bool ok() const { return !error.has_value(); }
  int Count(SkippedLine::Kind kind) const;
};

// "Línea 12: " followed by the reason.
std::string SkippedText(const SkippedLine& skipped);

// The accounts as a numbered list, one per line: "1. cuenta corriente 1234: 3
// movimientos, del 2024-03-01 al 2024-03-20".
std::string AccountListText(const std::vector<StatementAccount>& accounts);

// The error of a file of several accounts when none is chosen.
StatementError ChooseAccountError(const std::vector<StatementAccount>& accounts);

// The one refusal of every investment statement.
StatementError InvestmentError();
