// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

struct CliCommandLine;
class CppSQLite3DB;

// dunro-cli import-preview: the movements of the statement named by the
// operand ("-" for standard input) as the import would propose them, with the
// dialog's reader and its settings as options. Lines left out go to `err`:
// refused rows make the status 2 with no rows printed unless --skip-bad is
// given; movements not booked and skipped sections are only named. The
// statement's ending balance, when it gives one, is said there too ("Saldo
// final del extracto: 2.380,00 el 2024-01-07."). Throws
// CliError (a wrong option, an unreadable statement, a file of several
// accounts without --statement) and CppSQLite3Exception.
int RunImportPreview(CppSQLite3DB& db, const CliCommandLine& line, std::ostream& out, std::ostream& err);
