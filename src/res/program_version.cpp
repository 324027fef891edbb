// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/program_version.h"

#ifndef DUNRO_VERSION
// Fallback when the build defines no DUNRO_VERSION: ProgramVersion then returns "0".
#define DUNRO_VERSION "0"
#endif

const char* ProgramVersion() { return DUNRO_VERSION; }
