// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What the transaction editor's controls hold when the user presses "Aceptar".
struct TransactionForm {
  std::string date;        // the date field's text, "DD/MM/YYYY" when complete
  std::string amountText;  // the amount field's raw text, only tested for empty
  double amount = 0.0;     // the amount field's value
  std::string from;        // the source picker's text: an account name
  std::string to;          // the destination picker's text
  std::string remark;      // as typed, line breaks included
  // The "Recibido" field, shown when the two accounts' currencies differ:
  // its raw text (empty when hidden or left empty) and its value.
  std::string receivedText;
  std::optional<double> received;
};

// The editor's controls a refusal can send the focus to.
enum class FormField { None, Date, Amount, From, To, Received };
