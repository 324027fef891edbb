// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stops SQLite counting the memory it uses, which takes one lock shared by
// every connection at each allocation: the connections that read a long
// journal in parts at once waited for each other there. Nothing in the
// program asks SQLite for those counts. Called once, first thing in main(),
// before any connection; later it changes nothing.
void StopSqliteMemoryCounts();
