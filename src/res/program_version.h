// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The version of this build ("0.1"), the same for dunro and dunro-cli, taken
// from the build's project version.
const char* ProgramVersion();
