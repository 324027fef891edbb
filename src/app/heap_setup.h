// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes every allocation of 256 KiB or more a mapping of its own, given back
// to the system when freed. Without it the C library raises that bound after
// the first big frees, and each reload of a long journal leaves the heap
// larger than before. Called once, first thing in main().
void KeepLargeBlocksOutOfTheHeap();
