// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CppSQLite3DB;

// A name as the command line compares it: in upper case and without accents
// ("Dólar", "DOLAR" and "dolar" give "DOLAR"). ASCII and the Latin-1 letters.
std::string NameKey(std::string_view name);

// The account a command line names.
struct CliAccountChoice {
  std::int64_t id = 0;
  std::string name;
};

// The account `text` names: its exact name, else its name ignoring case and
// accents, else its path from the top of the tree ("Activos:Banco") or the end
// of it, ignoring case and accents. The first of these that fits any account
// decides. Throws CliError "cuenta desconocida: X", or "cuenta ambigua: X (puede
// ser: A:B, C:B)" when it fits several; throws CppSQLite3Exception.
CliAccountChoice ResolveAccount(CppSQLite3DB& db, std::string_view text);

// The name of the currency `text` names: its exact name, else its name or its
// abbreviation ignoring case and accents ("usd", "dolar"). Throws CliError
// "moneda desconocida: X" or "moneda ambigua: X (puede ser: ...)"; throws
// CppSQLite3Exception.
std::string ResolveCurrency(CppSQLite3DB& db, std::string_view text);
